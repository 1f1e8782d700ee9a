#include "budget/vista_mese.h"

#include <gtest/gtest.h>

#include "tests/support/qt_printers.h"

namespace vestaro {
namespace {

using std::nullopt;

TEST(BudgetGrid, CellsShowAmountsDeviationAndStarsForWhatTheirColumnCannotHold) {
    struct Case {
        const char* what;
        const char* capitolo;
        std::optional<double> prevent;
        std::optional<double> consunt;
        QStringList cells;
    };
    const Case cases[] = {
        {"planned only", "Casa", 1500000, nullopt, {"Casa", "1.500.000", "", ""}},
        {"actual below the plan", "Casa", 1500000, 1200000, {"Casa", "1.500.000", "1.200.000", "-20,"}},
        {"actual above the plan", "Auto", 300000, 345000, {"Auto", "300.000", "345.000", "15,"}},
        {"two decimals", "Luce", 3, 1, {"Luce", "3", "1", "-66,67"}},
        {"actual 0", "Gas", 300000, 0, {"Gas", "300.000", "", "-100,"}},
        {"plan 0", "Acqua", 0, 500, {"Acqua", "", "500", ","}},
        {"neither amount", "Svago", nullopt, nullopt, {"Svago", "", "", ""}},
        {"actual only", "Svago", nullopt, 500, {"Svago", "", "500", ""}},
        {"digits as the chapter", "2000", 1, 1, {"2000", "1", "1", ","}},
        {"widest amount", "Casa", 9999999999, nullopt, {"Casa", "9.999.999.999", "", ""}},
        {"amount too wide", "Casa", 10000000000, 1, {"Casa", "*************", "1", "-100,"}},
        {"widest deviation", "Casa", 1, 1000, {"Casa", "1", "1.000", "99900,"}},
        {"deviation too wide", "Casa", 1, 10000, {"Casa", "1", "10.000", "******"}},
    };
    for (const Case& c : cases) {
        const VoceBudget voce{1, QString::fromUtf8(c.capitolo), c.prevent, c.consunt};
        const auto cells = celle_budget(voce);
        EXPECT_EQ(QStringList(cells.begin(), cells.end()), c.cells) << c.what;
    }
}

TEST(BudgetGrid, DeviationNeedsBothAmountsAndIsZeroOnAZeroPlan) {
    EXPECT_EQ(scostamento(1500000, 1200000), -20);
    EXPECT_EQ(scostamento(0, 500), 0);
    EXPECT_EQ(scostamento(nullopt, 500), nullopt);
    EXPECT_EQ(scostamento(500, nullopt), nullopt);
}

TEST(BudgetGrid, ColumnsAreMeasuredByTextsAsWideAsTheFiguresTheyHold) {
    for (int column = 1; column < kColonneBudget; ++column)
        EXPECT_GE(campione_colonna_budget(column).trimmed().size(), capienza_colonna_budget(column))
            << column;
    EXPECT_EQ(intestazioni_budget()[3], "Sc. %");
}

TEST(BudgetTotals, IncomeIsSideAAndEveryOtherSideCountsAsExpenses) {
    TotaliBudget t;
    t.aggiungi("A", 2000000, 1900000);
    t.aggiungi("a", 100, {});
    t.aggiungi("D", 1500000, {});
    t.aggiungi("X", 10, 20);
    t.aggiungi("D", {}, 1700000);
    EXPECT_EQ(t.incassi_prev, 2000100);
    EXPECT_EQ(t.incassi, 1900000);
    EXPECT_EQ(t.spese_prev, 1500010);
    EXPECT_EQ(t.spese, 1700020);
    EXPECT_EQ(t.saldo_prev(), 500090);
    EXPECT_EQ(t.saldo(), 199980);
}

TEST(BudgetView, QueriesSelectTheMonthByItsStoredTextsAndTheTitleNamesIt) {
    const QueryBudget expenses = query_vista(data::BudgetSide::Expenses, 1997, 3);
    EXPECT_EQ(expenses.testo,
              "select * from budget where segno = 'D' and anno = ? and mese = ? order by capitolo");
    EXPECT_EQ(expenses.parametri, (QVariantList{"1997", "3"}));
    EXPECT_TRUE(query_vista(data::BudgetSide::Income, 1997, 3).testo.contains("segno = 'A'"));
    EXPECT_EQ(query_mese(2003, 11).parametri, (QVariantList{"2003", "11"}));
    EXPECT_EQ(titolo_vista(data::BudgetSide::Expenses, 1997, 3), "Spese del mese di Marzo 1997");
    EXPECT_EQ(titolo_vista(data::BudgetSide::Income, 2003, 12), "Incassi del mese di Dicembre 2003");
}

}  // namespace
}  // namespace vestaro
