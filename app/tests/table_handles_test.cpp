#include "app/table_handles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/db_utils.h"
#include "app/shared_state.h"
#include "data/ledger_tables.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

using dbase::DbfTable;

class Tables : public ::testing::Test {
protected:
    void SetUp() override {
        azzera_stato();
        QDir(temp.path()).mkpath("inst/dbase");
        stato().dir_root = temp.file("inst");
        stato().dir_dbase = temp.file("inst/dbase");
    }
    void TearDown() override {
        chiudi_db();
        azzera_stato();
    }
    QString dbase(const QString &name = {}) const { return temp.file("inst/dbase/" + name); }
    QByteArray bytes(const QString &path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A journal of five entries with notes of growing length, the second and fourth marked deleted.
    void journal() {
        DbfTable::create(dbase("Homebil.dbf"), data::homebilFields());
        auto table = DbfTable::open(dbase("Homebil.dbf"));
        for (int i = 1; i <= 5; ++i) {
            QList<QVariant> row(table->fields().size());
            row[table->fieldIndex("voce")] = QString("voce %1").arg(i);
            row[table->fieldIndex("importo")] = 1000.0 * i;
            row[table->fieldIndex("note")] = QString("nota %1;").arg(i).repeated(100 * i);
            table->append(row);
        }
        table->markDeleted(2);
        table->markDeleted(4);
        table->flush();
    }

    test::TempFolder temp;
};

TEST_F(Tables, ClosingEndsEveryHandleAndCanRunAgain) {
    journal();
    tabelle().db_homebil = dbase::Connection::open(dbase());
    tabelle().rs_homebil = dbase::Dynaset::open(tabelle().db_homebil, "select * from homebil");
    tabelle().rs_homebil_elab = dbase::Dynaset::open(tabelle().db_homebil, "homebil");
    const auto connection = tabelle().db_homebil;

    chiudi_db();
    EXPECT_FALSE(tabelle().rs_homebil);
    EXPECT_FALSE(tabelle().rs_homebil_elab);
    EXPECT_FALSE(tabelle().db_homebil);
    EXPECT_FALSE(connection->isOpen());
    chiudi_db();
}

TEST_F(Tables, PackKeepsEveryLiveRowAndItsMemoAndLeavesNoWorkFile) {
    journal();
    compatta_dbf(stato().dir_dbase + "/", "homebil", stato().dir_root);

    const QStringList files = QDir(dbase()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    EXPECT_EQ(files[0], "Homebil.dbf");
    EXPECT_EQ(files[1].toLower(), "homebil.dbt");
    auto table = DbfTable::open(dbase("Homebil.dbf"));
    ASSERT_EQ(table->recordCount(), 3u);
    const int live[] = {1, 3, 5};
    for (quint32 r = 1; r <= 3; ++r) {
        const int i = live[r - 1];
        EXPECT_FALSE(table->isDeleted(r));
        EXPECT_EQ(table->value(r, table->fieldIndex("voce")).toString(), QString("voce %1").arg(i));
        EXPECT_EQ(table->value(r, table->fieldIndex("importo")).toDouble(), 1000.0 * i);
        EXPECT_EQ(table->value(r, table->fieldIndex("note")).toString(),
                  QString("nota %1;").arg(i).repeated(100 * i));
    }
}

TEST_F(Tables, FailedPackLeavesTheTableAsItWas) {
    journal();
    const QByteArray table = bytes(dbase("Homebil.dbf"));
    // Another connection keeps the table: the exclusive append is refused.
    tabelle().db_homebil = dbase::Connection::open(dbase());
    tabelle().rs_homebil = dbase::Dynaset::open(tabelle().db_homebil, "homebil");

    EXPECT_THROW(compatta_dbf(dbase(), "homebil", stato().dir_root), dbase::DbError);
    EXPECT_EQ(bytes(dbase("Homebil.dbf")), table);
    EXPECT_EQ(QDir(dbase()).entryList(QDir::Files).size(), 2);
}

TEST_F(Tables, MemoFileWithoutAMemoFieldStopsThePackBeforeAnyChange) {
    DbfTable::create(dbase("piano.dbf"), data::pianoFields());
    auto piano = DbfTable::open(dbase("piano.dbf"));
    piano->append({QString("Casa"), QString("c")});
    piano->append({QString("Luce"), QString("v")});
    piano->markDeleted(1);
    piano->flush();
    piano.reset();
    QFile memo(dbase("Piano.DBT"));
    ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
    memo.write(QByteArray(512, 'm'));
    memo.close();
    const QByteArray table = bytes(dbase("piano.dbf"));

    EXPECT_THROW(compatta_dbf(dbase(), "piano", stato().dir_root), dbase::DbError);
    EXPECT_EQ(bytes(dbase("piano.dbf")), table);
    EXPECT_EQ(bytes(dbase("Piano.DBT")), QByteArray(512, 'm'));
    EXPECT_EQ(QDir(dbase()).entryList(QDir::Files, QDir::Name), QStringList({"Piano.DBT", "piano.dbf"}));
}

}  // namespace
}  // namespace vestaro
