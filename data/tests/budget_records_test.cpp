/*
 * Checks how budget rows are stored, edited, deleted and filled in automatically, on a table file
 * made anew for each test. Rows come in either through the record functions, built by plan, or
 * straight into the file through row when a test needs a given starting state. Results are mostly
 * compared as text, one string per row in record order, so that values, missing values and
 * position are checked together.
 */
#include "data/budget_records.h"

#include <gtest/gtest.h>

#include "data/budget_tables.h"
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

class BudgetRecords : public ::testing::Test {
protected:
    // The table must be there before the connection opens on the folder.
    void SetUp() override {
        DbfTable::create(folder.file(QLatin1String(kBudgetFile)), budgetFields());
        db = Connection::open(folder.path());
    }
    void TearDown() override { db->close(); }

    void row(const QString& anno, const QString& mese, const QString& capitolo, const QString& segno,
             const QVariant& prevent = {}, const QVariant& consunt = {}) {
        // Goes past the record functions with its own table handle. The flush matters because the
        // connection is already open and has to find the row in the file. An amount left out stays
        // without value.
        const auto table = DbfTable::open(folder.file(QLatin1String(kBudgetFile)));
        table->append({anno, mese, capitolo, segno, prevent, consunt});
        table->flush();
    }

    // Every row in record order, its fields joined with "|" (Null as "-").
    QStringList rows() const { return test::righe_query(db, QStringLiteral("budget")); }

    // The month is fixed at March 1997, so tests change only what they are about. An amount of
    // nullopt means no value, which is not the same as zero.
    static BudgetRow plan(const QString& capitolo, std::optional<double> prevent,
                          std::optional<double> consunt, BudgetSide side = BudgetSide::Expenses) {
        BudgetRow r;
        r.anno = 1997;
        r.mese = 3;
        r.side = side;
        r.capitolo = capitolo;
        r.prevent = prevent;
        r.consunt = consunt;
        return r;
    }

    test::TempFolder folder;
    std::shared_ptr<Connection> db;
};

TEST_F(BudgetRecords, RowsStoreYearMonthAndSideAsTheMonthQueriesCompareThem) {
    addBudgetRow(db, plan("Casa", 1500000, std::nullopt));
    // Year, month and side all differ from the first row, so the query below has something to
    // leave out.
    BudgetRow income = plan("Stipendio", 2000000, 1950000, BudgetSide::Income);
    income.anno = 2003;
    income.mese = 11;
    addBudgetRow(db, income);
    EXPECT_EQ(rows(), (QStringList{"1997|3|Casa|D|1500000|-", "2003|11|Stipendio|A|2000000|1950000"}));
    // Year and month are compared as text, so March must be stored as "3"; a stored "03" would not
    // match and the count would be 0 instead of 1.
    const auto march = Dynaset::open(
        db, "select * from budget where segno = 'D' and anno = '1997' and mese = '3' order by capitolo");
    EXPECT_EQ(march->recordCount(), 1);
}

TEST_F(BudgetRecords, EditRewritesTheRowAndFindsNoRowThatIsGone) {
    const auto record = addBudgetRow(db, plan("Casa", 1500000, std::nullopt));
    addBudgetRow(db, plan("Auto", 300000, 280000));
    ASSERT_TRUE(editBudgetRow(db, record, plan("Casa", 1600000, 1700000)));
    // The edited row keeps its place before Auto: it is rewritten in its record, not deleted and
    // appended again.
    EXPECT_EQ(rows(), (QStringList{"1997|3|Casa|D|1600000|1700000", "1997|3|Auto|D|300000|280000"}));

    ASSERT_TRUE(deleteBudgetRow(db, record));
    EXPECT_EQ(rows(), QStringList{"1997|3|Auto|D|300000|280000"});
    // The number of a deleted record must not reach the row that is left.
    EXPECT_FALSE(editBudgetRow(db, record, plan("Casa", 1, std::nullopt)));
    EXPECT_FALSE(deleteBudgetRow(db, record));
    EXPECT_EQ(rows(), QStringList{"1997|3|Auto|D|300000|280000"});
}

TEST_F(BudgetRecords, TheLargestAmountFitsAndALargerOneIsRefusedWritingNothing) {
    addBudgetRow(db, plan("Casa", kMaxBudgetAmount, kMaxBudgetAmount));
    // The largest amount has 15 digits, 1e16 has 17. The refused row must not appear even without
    // its amount.
    EXPECT_THROW(addBudgetRow(db, plan("Auto", 1e16, std::nullopt)), dbase::DbError);
    EXPECT_EQ(rows(), QStringList{"1997|3|Casa|D|999999999999999|999999999999999"});
}

TEST_F(BudgetRecords, AutomaticChaptersAddOnlyWhatTheMonthsSideLacks) {
    // Each row misses the wanted month and side by one thing or none: casa matches apart from its
    // case, Auto is on the other side, and the two Svago rows belong to another month and another
    // year.
    row("1997", "3", "casa", "D", 1500000);
    row("1997", "3", "Auto", "A", 100);
    row("1997", "4", "Svago", "D", 100);
    row("1996", "3", "Svago", "D", 100);
    // "Casa" is held in another case; "AUTO" names the same chapter as "Auto".
    const int added = addMissingBudgetChapters(
        db, 1997, 3, BudgetSide::Expenses, {"Auto", "AUTO", "Casa", "", "Svago", QString::fromUtf8("Città")});
    // Auto, Svago and Città are added. AUTO repeats a name from the same list, Casa is already
    // there as casa, and the empty name is skipped: six names, three rows.
    EXPECT_EQ(added, 3);
    // New rows follow the old ones in the order of the list, spelled as given and without amounts.
    EXPECT_EQ(rows(), (QStringList{"1997|3|casa|D|1500000|-", "1997|3|Auto|A|100|-", "1997|4|Svago|D|100|-",
                                   "1996|3|Svago|D|100|-", "1997|3|Auto|D|-|-", "1997|3|Svago|D|-|-",
                                   QString::fromUtf8("1997|3|Città|D|-|-")}));
    // A second run on the same month adds nothing; the chart's accents aside, "Citta" is there.
    EXPECT_EQ(addMissingBudgetChapters(db, 1997, 3, BudgetSide::Expenses, {"Auto", "Citta", "Svago"}), 0);
    EXPECT_EQ(addMissingBudgetChapters(db, 1997, 3, BudgetSide::Income, {}), 0);
    // The four rows placed at the start plus the three added; the two later calls left the table
    // alone.
    EXPECT_EQ(rows().size(), 7);
}

TEST_F(BudgetRecords, IncomeIsTheSideMarkedAInEitherCase) {
    EXPECT_TRUE(isBudgetIncome(QStringLiteral("A")));
    EXPECT_TRUE(isBudgetIncome(QStringLiteral("a")));
    EXPECT_FALSE(isBudgetIncome(QStringLiteral("D")));
    EXPECT_FALSE(isBudgetIncome(QStringLiteral("X")));
    // A missing side is not income, and neither is an unknown letter such as "X".
    EXPECT_FALSE(isBudgetIncome(QVariant()));
}

}  // namespace
}  // namespace vestaro::data
