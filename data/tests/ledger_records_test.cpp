/*
 * Runs the ledger's record functions against real table files in a temporary folder and compares
 * what the tables then hold. The fixture creates four empty tables and opens one connection on
 * their folder. Rows are prepared either through the functions under test or by append, which goes
 * to the file without them. Results are read back by query as joined text, so a changed field, a
 * lost row or a different order shows as a text difference.
 */
#include "data/ledger_records.h"

#include <gtest/gtest.h>

#include <QFile>

#include "data/ledger_tables.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "tests/support/qt_printers.h"
#include "tests/support/table_rows.h"
#include "tests/support/temp_folder.h"

namespace vestaro::data {
namespace {

using dbase::Connection;
using dbase::DbfTable;
using dbase::Dynaset;

// The four ledger tables in a fresh folder, the settings row holding riten.
class LedgerRecords : public ::testing::Test {
protected:
    void SetUp() override {
        DbfTable::create(path(kHomebilFile), homebilFields());
        DbfTable::create(path(kPianoFile), pianoFields());
        DbfTable::create(path(kTitcostoFile), titcostoFields());
        DbfTable::create(path(kTr9figFile), tr9figFields());
        db = Connection::open(folder.path());
    }
    void TearDown() override { db->close(); }

    QString path(const char* file) const { return folder.file(QLatin1String(file)); }

    void settingsRow(double tit, double riten) {
        // Sized from the layout, so the fields not set here stay invalid variants and are stored
        // as Null.
        QList<QVariant> row(tr9figFields().size());
        row[kTr9figTit] = tit;
        row[kTr9figRiten] = riten;
        append(kTr9figFile, row);
    }
    void holder(double code, const QString& name) { append(kTitcostoFile, {code, name}); }
    void chart(const QString& vox, const QString& tipo) { append(kPianoFile, {vox, tipo}); }
    // Values go by field position, in the layout's order. The row is written through a table
    // handle of its own, not through db, and flush puts it in the file before the test's next
    // query reads it.
    void append(const char* file, const QList<QVariant>& values) {
        const auto table = DbfTable::open(path(file));
        table->append(values);
        table->flush();
    }

    // Every row of a query, its fields joined with "|" (Null as "-").
    QStringList rows(const QString& sql) const { return test::righe_query(db, sql); }

    // Declared before db, so it is destroyed after it: the connection goes first, then the folder
    // its files are in.
    test::TempFolder folder;
    std::shared_ptr<Connection> db;
};

TEST_F(LedgerRecords, NewHolderCodeFollowsTheLargerOfRitenAndTheTable) {
    struct Case {
        const char* what;
        double riten;
        QList<double> codes;
        double expected;
    };
    // The next code is the larger of riten and the highest code in the table, plus one: max(5, 2)
    // + 1 = 6 and max(2, 7) + 1 = 8. With riten 9998 the sum is 9999, the reserved code, so 10000
    // is issued.
    const Case cases[] = {
        {"first holder of an installation", 0, {}, 1},
        {"codes of deleted holders are not reused", 5, {1, 2}, 6},
        {"an import wrote codes beyond riten", 2, {1, 7}, 8},
        {"the reserved code is skipped", 9998, {}, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The connection is closed before its files are removed and created anew. The first pass
        // closes the one SetUp opened; the one left open by the last pass is closed by the
        // fixture's own TearDown.
        TearDown();
        for (const char* file : {kTitcostoFile, kTr9figFile}) QFile::remove(path(file));
        DbfTable::create(path(kTitcostoFile), titcostoFields());
        DbfTable::create(path(kTr9figFile), tr9figFields());
        settingsRow(0, c.riten);
        for (double code : c.codes) holder(code, QStringLiteral("T%1").arg(code));
        db = Connection::open(folder.path());

        // The holders and the settings row are in the same folder here, so one connection serves
        // for both arguments.
        EXPECT_EQ(addHolder(db, db, QStringLiteral("Nuovo")), c.expected);
        EXPECT_EQ(lastHolderCode(db), c.expected);
        EXPECT_EQ(currentHolder(db), c.expected);
        EXPECT_EQ(rows("select * from titcosto where nometit = 'Nuovo'"),
                  QStringList{QStringLiteral("%1|Nuovo").arg(c.expected)});
    }
}

TEST_F(LedgerRecords, DeletedHolderLeavesNoCurrentHolderAndItsCodeIsNeverIssuedAgain) {
    settingsRow(0, 0);
    addHolder(db, db, QStringLiteral("Anna"));
    const double bruno = addHolder(db, db, QStringLiteral("Bruno"));
    ASSERT_TRUE(deleteHolder(db, db, bruno));
    EXPECT_EQ(currentHolder(db), 0);
    EXPECT_FALSE(deleteHolder(db, db, bruno));

    // Anna had 1 and Bruno 2. With Bruno deleted the table's highest code is 1 again, so a code
    // taken from the table alone would be 2; the 3 shows that riten remembers the issued one.
    EXPECT_EQ(addHolder(db, db, QStringLiteral("Carla")), 3);
    EXPECT_EQ(rows("select * from titcosto order by tit"), (QStringList{"1|Anna", "3|Carla"}));
}

TEST_F(LedgerRecords, NewEntryWritesItsEightFieldsAndLeavesResiduoAndSaldaccNull) {
    const JournalEntry entry{QDate(1997, 3, 5), 1250000, false, "Casa", "Affitto", false, 2, ""};
    const auto mark = addJournalEntry(db, entry);
    EXPECT_EQ(mark, 1u);
    // The direction false is stored as "D" and the flag false as "0". The empty note is stored as
    // Null, so it shows as "-" like residuo and saldacc after it.
    EXPECT_EQ(rows("select * from homebil"), QStringList{"1997-03-05|1250000|D|Casa|Affitto|0|2|-|-|-"});
}

TEST_F(LedgerRecords, EditRewritesTheEightFieldsAndKeepsResiduoAndSaldacc) {
    // The last two values, 400 and "Y", are residuo and saldacc: an edit has no value for them and
    // must leave them as they are.
    append(kHomebilFile, {QDate(1997, 3, 5), 900, "A", "Casa", "Luce", "0", 1, "vecchia", 400, "Y"});
    const JournalEntry values{QDate(1997, 4, 1), 950, false, "Auto", "Bollo", true, 1, "nuova"};
    ASSERT_TRUE(editJournalEntry(db, 1, values));
    EXPECT_EQ(rows("select * from homebil"), QStringList{"1997-04-01|950|D|Auto|Bollo|1|1|nuova|400|Y"});
}

TEST_F(LedgerRecords, EditOfAnEntryThatNoLongerExistsWritesNothing) {
    append(kHomebilFile, {QDate(1997, 3, 5), 900, "A", "Casa", "Luce", "0", 1, "", {}, {}});
    db->execute("delete from homebil");
    EXPECT_FALSE(editJournalEntry(db, 1, JournalEntry{QDate(1997, 4, 1), 950, true, "A", "B", false, 1, ""}));
    // Record 1 existed and was deleted, record 7 was not there at all: both give false rather than
    // an error.
    EXPECT_FALSE(editJournalEntry(db, 7, JournalEntry{QDate(1997, 4, 1), 950, true, "A", "B", false, 1, ""}));
    EXPECT_TRUE(rows("select * from homebil").isEmpty());
}

TEST_F(LedgerRecords, DeleteRemovesOnlyThatEntryAndAGoneEntryIsDeletedNowhere) {
    append(kHomebilFile, {QDate(1997, 3, 5), 900, "A", "Casa", "Luce", "0", 1, "", {}, {}});
    append(kHomebilFile, {QDate(1997, 3, 6), 950, "D", "Casa", "Gas", "1", 1, "", {}, {}});
    EXPECT_TRUE(journalEntryExists(db, 1));
    EXPECT_TRUE(deleteJournalEntry(db, 1));
    EXPECT_FALSE(journalEntryExists(db, 1));
    EXPECT_FALSE(deleteJournalEntry(db, 1));
    EXPECT_FALSE(deleteJournalEntry(db, 9));
    // Record numbers start at 1, so 0 names no entry, just as 9 lies past the end of the table.
    EXPECT_FALSE(journalEntryExists(db, 0));
    EXPECT_EQ(rows("select voce from homebil"), QStringList{"Gas"});
}

TEST_F(LedgerRecords, AmountTooLargeForItsFieldIsRefusedAndWritesNothing) {
    const JournalEntry entry{QDate(1997, 3, 5), 1e17, true, "Casa", "Affitto", false, 1, ""};
    EXPECT_THROW(addJournalEntry(db, entry), dbase::DbError);
    EXPECT_TRUE(rows("select * from homebil").isEmpty());
}

TEST_F(LedgerRecords, RemovingANameDeletesOnlyTheFirstOfItsKindIgnoringCase) {
    chart("Casa", "v");
    chart("casa", "c");
    chart("CASA", "c");
    chart("Auto", "c");
    // "Casa" is passed over because its kind is "v". Of the two chapters that match in another
    // case, "casa" comes first and goes, while "CASA" stays.
    ASSERT_TRUE(removeChartName(db, QStringLiteral("cAsA"), ChartKind::Chapter));
    EXPECT_EQ(rows("select * from piano"), (QStringList{"Casa|v", "CASA|c", "Auto|c"}));
    EXPECT_FALSE(removeChartName(db, QStringLiteral("Mare"), ChartKind::Chapter));
    EXPECT_EQ(rows("select * from piano").size(), 3);
}

TEST_F(LedgerRecords, ChartNamesWithQuotesAreAddedAndRemovedAsTyped) {
    // Both kinds of quote are in the name, since either could end a text literal if the name were
    // pasted into a statement.
    const QString name = QStringLiteral("L'auto \"nuova\"");
    addChartName(db, name, ChartKind::Item);
    EXPECT_EQ(rows("select * from piano"), QStringList{name + "|v"});
    EXPECT_TRUE(removeChartName(db, name, ChartKind::Item));
    EXPECT_TRUE(rows("select * from piano").isEmpty());
}

TEST_F(LedgerRecords, OnlyTheMarkXHidesAnEntry) {
    EXPECT_TRUE(isHiddenEntry(QStringLiteral("X")));
    EXPECT_TRUE(isHiddenEntry(QStringLiteral("x")));
    EXPECT_FALSE(isHiddenEntry(QVariant()));
    EXPECT_FALSE(isHiddenEntry(QStringLiteral("Y")));
    EXPECT_FALSE(isHiddenEntry(QStringLiteral(" X")));

    // The SQL form agrees with the record test.
    append(kHomebilFile, {QDate(1997, 3, 5), 1, "A", "", "", "1", 1, "", {}, "X"});
    append(kHomebilFile, {QDate(1997, 3, 5), 2, "A", "", "", "1", 1, "", {}, "x"});
    append(kHomebilFile, {QDate(1997, 3, 5), 3, "A", "", "", "1", 1, "", {}, {}});
    append(kHomebilFile, {QDate(1997, 3, 5), 4, "A", "", "", "1", 1, "", {}, "Y"});
    // Row 3 has a Null mark and must still be listed: in SQL a plain comparison with Null is not
    // true and would drop it. Rows 1 and 2 show that the condition ignores case as isHiddenEntry
    // does.
    EXPECT_EQ(rows("select importo from homebil where " + kVisibleEntries), (QStringList{"3", "4"}));
}

}  // namespace
}  // namespace vestaro::data
