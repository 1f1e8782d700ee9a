// A read-only connection on a folder that is not ours: its tables are read as SQL and dynasets read
// them, every write is refused naming the table, and nothing in the folder changes, not even what a
// process left half done there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/file_io.h"
#include "platform/dbase/journal.h"
#include "platform/dbase/tests/sql_fixture.h"
#include "platform/dbase/transaction.h"
#include "tests/support/temp_folder.h"

using namespace vestaro;
using namespace vestaro::dbase;
using vestaro::dbase::test::makeTable;

namespace {

// One layout for both tables, so that "insert into altra select * from movi" and its reverse match
// column for column and only the connection's mode can be the reason they are refused.
const FieldList kFields = {{"conto", FieldType::Character, 10, 0},
                           {"importo", FieldType::Numeric, 8, 0},
                           {"note", FieldType::Memo, 10, 0}};

// Every file of the folder with its bytes.
QMap<QString, QByteArray> contents(const QString& folder) {
    // Keyed by file name, so comparing two of these maps shows a file added, removed or changed.
    // Hidden files count too; subfolders are not entered, and a file that cannot be opened is left
    // out.
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly)) files.insert(info.fileName(), file.readAll());
    }
    return files;
}

// Each test gets a new folder with the same start: two rows in Movi, the second with a null memo,
// and none in altra.
class ReadOnly : public ::testing::Test {
protected:
    void SetUp() override {
        makeTable(folder, "Movi.dbf", kFields, {{"A1", 100.0, "prima"}, {"B2", 250.0, QVariant()}});
        makeTable(folder, "altra.dbf", kFields, {});
    }

    // Gives the text of the DbError that write throws. When nothing is thrown it gives a fixed
    // phrase, which matches no expected message, so a write let through fails the comparison.
    // Other exceptions pass on to the test.
    QString messageOf(const std::function<void()>& write) {
        try {
            write();
        } catch (const DbError& error) {
            return error.message();
        }
        return QStringLiteral("(nessun errore)");
    }

    vestaro::test::TempFolder folder;
};

TEST_F(ReadOnly, ReadsTablesThroughSqlAndDynasets) {
    // Every file is opened for reading only.
    QStringList opened;
    // A file asked for in another mode is noted but still opened, so the reads go on and the final
    // comparison lists the paths concerned.
    setFileOpener([&opened](const QString& path, OpenMode mode, QString* error) {
        if (mode != OpenMode::ReadOnly) opened << path;
        return openPosixFile(path, mode, error);
    });
    const auto db = Connection::open(folder.path(), Connection::Mode::ReadOnly);
    // Both amounts, 100 and 250, pass the limit of 50. Descending order puts B2 first, so the move
    // lands on A1, the row whose memo has text.
    auto rows =
        Dynaset::open(db, QStringLiteral("select * from movi where importo > ? order by conto desc"), {50.0});
    ASSERT_EQ(rows->recordCount(), 2);
    EXPECT_EQ(rows->value("conto").toString(), "B2");
    rows->moveNext();
    EXPECT_EQ(rows->value("note").toString(), "prima");
    EXPECT_FALSE(rows->updatable());
    auto whole = Dynaset::open(db, QStringLiteral("Movi"));
    EXPECT_EQ(whole->recordCount(), 2);
    EXPECT_FALSE(whole->updatable());
    setFileOpener({});
    EXPECT_EQ(opened, QStringList());
}

TEST_F(ReadOnly, RefusesEveryWriteNamingTheTableAndChangesNoFile) {
    // Taken before the connection opens, so that a file made or touched by the opening itself also
    // counts as a change.
    const QMap<QString, QByteArray> before = contents(folder.path());
    const auto db = Connection::open(folder.path(), Connection::Mode::ReadOnly);
    // The statements say "movi", but the message carries the name as the file spells it, "Movi".
    const QString refused =
        QStringLiteral("La tabella \"Movi\" è aperta in sola lettura: non può essere modificata.");

    EXPECT_EQ(messageOf([&] { db->execute(QStringLiteral("insert into movi (conto) values (?)"), {"C3"}); }),
              refused);
    EXPECT_EQ(messageOf([&] { db->execute(QStringLiteral("update movi set importo = 1")); }), refused);
    EXPECT_EQ(messageOf([&] { db->execute(QStringLiteral("delete from movi")); }), refused);
    // The source table is empty: the refusal comes even when there is no row to insert.
    EXPECT_EQ(messageOf([&] { db->execute(QStringLiteral("insert into movi select * from altra")); }),
              refused);
    // With two tables in the statement, the message names the one written to, not the one read.
    EXPECT_EQ(messageOf([&] { db->execute(QStringLiteral("insert into altra select * from movi")); }),
              "La tabella \"altra\" è aperta in sola lettura: non può essere modificata.");
    auto rows = Dynaset::open(db, QStringLiteral("select * from movi"));
    // Each call is refused by itself, before any value is set or update() is reached.
    EXPECT_EQ(messageOf([&] { rows->addNew(); }), refused);
    EXPECT_EQ(messageOf([&] { rows->edit(); }), refused);
    EXPECT_EQ(messageOf([&] { rows->deleteRecord(); }), refused);
    {
        // A transaction does not get round the refusal, and committing it with nothing written
        // must leave the folder as it was.
        Transaction transaction;
        EXPECT_EQ(messageOf([&] { db->execute(QStringLiteral("update movi set conto = 'X'")); }), refused);
        transaction.commit();
    }
    // Closed before the comparison, so that whatever closing might write is compared too.
    rows->close();
    db->close();

    EXPECT_EQ(contents(folder.path()), before);
}

TEST_F(ReadOnly, LeavesWhatAProcessLeftHalfDoneInTheFolder) {
    // A journal no process holds: a read-write open puts the folder right and removes it.
    folder.write(QLatin1String(journal::kJournalName), "incompleto");
    // The snapshot includes the journal, so the comparison below fails if it is removed or
    // rewritten.
    const QMap<QString, QByteArray> before = contents(folder.path());

    const auto db = Connection::open(folder.path(), Connection::Mode::ReadOnly);
    EXPECT_EQ(Dynaset::open(db, QStringLiteral("select * from movi"))->recordCount(), 2);
    db->close();
    EXPECT_EQ(contents(folder.path()), before);

    // The counterpart: the same folder opened in the default mode does lose the journal, which
    // shows that the read-only connection left alone a file the engine acts on.
    Connection::open(folder.path())->close();
    EXPECT_FALSE(QFile::exists(folder.file(QLatin1String(journal::kJournalName))));
}

// The reader's dynaset is open before the insert and stays open through it, so it must not hold
// the writer back. The reader's next select then counts 2 + 1 = 3 rows.
TEST_F(ReadOnly, ReadsWhatAReadWriteConnectionOfTheProcessWrites) {
    const auto reader = Connection::open(folder.path(), Connection::Mode::ReadOnly);
    const auto writer = Connection::open(folder.path());
    auto read = Dynaset::open(reader, QStringLiteral("select * from movi"));
    writer->execute(QStringLiteral("insert into movi (conto, importo) values (?, ?)"), {"C3", 7.0});
    EXPECT_EQ(Dynaset::open(reader, QStringLiteral("select * from movi"))->recordCount(), 3);
    // Being read-only belongs to the connection, not to the table: the writer's dynaset on the
    // same file is updatable while the reader still has its own open.
    auto written = Dynaset::open(writer, QStringLiteral("movi"));
    EXPECT_TRUE(written->updatable());
    read->close();
}

}  // namespace
