// Table names become file paths: only plain names of the connection's folder may.

#include "platform/dbase/table_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QMap>

#include "platform/dbase/dynaset.h"
#include "platform/dbase/tests/dynaset_fixture.h"
#include "platform/dbase/tests/sql_fixture.h"

using namespace vestaro::dbase;
using vestaro::dbase::test::makeTable;
using vestaro::dbase::testing::errorOf;

namespace {

const FieldList kLayout = {{"tit", FieldType::Numeric, 5, 0}, {"nometit", FieldType::Character, 32, 0}};

// A folder holding the connection's folder "db", with a table beside it (x) and one in a subfolder
// of it (a/b), both of the layout of db's own table titcosto.
class OutsideTheFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(outer.file("db/a")));
        makeTable(outer, "x.dbf", kLayout, {{7, "fuori"}});
        makeTable(outer, "db/a/b.dbf", kLayout, {{8, "sotto"}});
        makeTable(outer, "db/titcosto.dbf", kLayout, {{1, "Anna"}, {2, "Mario"}});
        before = files();
    }

    // Every file under the outer folder with its bytes.
    QMap<QString, QByteArray> files() const {
        QMap<QString, QByteArray> found;
        QDirIterator it(outer.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            found.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
        }
        return found;
    }

    vestaro::test::TempFolder outer;
    QMap<QString, QByteArray> before;
};

struct Refusal {
    const char* source;
    const char* named;  // what the message must hold
};

}  // namespace

TEST(TableFiles, AreFoundIgnoringCaseInTheirFolder) {
    vestaro::test::TempFolder folder;
    makeTable(folder, "Budget.dbf", kLayout, {});
    EXPECT_EQ(findTableFile(folder.path(), "budget"), folder.file("Budget.dbf"));
    EXPECT_EQ(findTableFile(folder.path(), "BUDGET"), folder.file("Budget.dbf"));
    EXPECT_EQ(findTableFile(folder.path(), "manca"), QString());
}

TEST(TableFiles, ANameThatIsNoPlainFileNameIsRefusedNamingIt) {
    vestaro::test::TempFolder folder;
    const QString names[] = {"",     "../x",        "a/b",  "..\\x", "a\\b", "..",
                             "x..y", "/etc/passwd", "x/..", "/",     "\\",   QString::fromUtf8("x\0y", 3)};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString message = errorOf([&] { findTableFile(folder.path(), name); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Nome di tabella non valido: \"%1\"").arg(name)))
            << message.toStdString();
    }
}

// Regression: "[../x]" reached the table beside the folder, read and appended to.
TEST_F(OutsideTheFolder, ExecuteRefusesNamesLeavingTheFolder) {
    const Refusal cases[] = {
        {"insert into [../x] select * from titcosto", "Nome di tabella non valido: \"../x\""},
        {"insert into titcosto select * from [../x]", "Nome di tabella non valido: \"../x\""},
        {"insert into [a/b] select * from titcosto", "Nome di tabella non valido: \"a/b\""},
        {"insert into titcosto select * from [..\\x]", "Nome di tabella non valido: \"..\\x\""},
        {"insert into [../x] (tit) values (9)", "Nome di tabella non valido: \"../x\""},
        {"update [a/b] set tit = 9", "Nome di tabella non valido: \"a/b\""},
        {"delete from [../x]", "Nome di tabella non valido: \"../x\""},
        {"insert into titcosto select * from ..\\x", "carattere non valido \"\\\""},
    };
    auto db = Connection::open(outer.file("db"));
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.source);
        const QString message = errorOf([&] { db->execute(QString::fromUtf8(c.source)); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.named))) << message.toStdString();
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(db->execute("delete from titcosto where tit = 2"), 1);
}

TEST_F(OutsideTheFolder, DynasetRefusesNamesLeavingTheFolderBareOrInASelect) {
    const Refusal cases[] = {
        {"[../x]", "Nome di tabella non valido: \"../x\""},
        {"[a/b]", "Nome di tabella non valido: \"a/b\""},
        {"[..\\x]", "Nome di tabella non valido: \"..\\x\""},
        {"..\\x", "carattere non valido \"\\\""},
        {"select * from [../x]", "Nome di tabella non valido: \"../x\""},
        {"select * from [a/b] where tit = 8", "Nome di tabella non valido: \"a/b\""},
        {"select * from titcosto where tit in (select tit from [../x])",
         "Nome di tabella non valido: \"../x\""},
    };
    auto db = Connection::open(outer.file("db"));
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.source);
        const QString message = errorOf([&] { Dynaset::open(db, QString::fromUtf8(c.source)); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.named))) << message.toStdString();
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(Dynaset::open(db, "[TitCosto]")->recordCount(), 2);
}
