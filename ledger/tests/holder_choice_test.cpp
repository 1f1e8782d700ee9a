// The holder choice of the ledger's report windows, driven as a user drives it: keys to the widget
// that has the focus, clicks where the pointer lies.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

#include "app/families/visore_pagine.h"
#include "ledger/graph2.h"
#include "ledger/prtbook1.h"
#include "ledger/prthome.h"
#include "ledger/registrazione.h"
#include "ledger/tests/ledger_fixture.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

// Gives the tests the same tables: one expense for Anna, an expense and an income for Bruno, and
// one expense under 9999. Amounts and holders differ enough for a wrong holder to show in a total
// or in a written row.
class HolderChoice : public Ledger {
protected:
    void SetUp() override {
        Ledger::SetUp();
        holder(1, "Anna");
        holder(2, "Bruno");
        settings(1, 2);
        chart("Casa", "c");
        chart("Affitto", "v");
        entry(QDate(2026, 11, 5), 100000, "D", "Casa", "Affitto", "1", 1);
        entry(QDate(2026, 12, 3), 70000, "D", "Casa", "Affitto", "1", 2);
        // Belongs to neither holder, so the family report must leave it out.
        entry(QDate(2026, 12, 4), 5000, "D", "Casa", "Affitto", "1", 9999);
        chart("Lavoro", "c");
        chart("Stipendio", "v");
        entry(QDate(2026, 12, 10), 900000, "A", "Lavoro", "Stipendio", "1", 2);
        // Room for the journal with its entry frame open, whatever the fonts.
        window->resize(1280, 960);
        ASSERT_TRUE(showActive(window.get()));
    }

    Home& journal() {
        Home& home = openJournal();
        QCoreApplication::processEvents();
        return home;
    }
    // A toolbar button pressed with the mouse.
    static void toolbar(Home& home, const char* key) {
        // The toolbar holds actions, so the widget that stands for the action has to be found
        // before the mouse can press it.
        clickOn(home.toolbar()->widgetForAction(home.toolbarButton(QString::fromUtf8(key))));
        QCoreApplication::processEvents();
    }
    template <class W>
    W* opened(const char* name) const {
        // A method that returns a value cannot use ASSERT, so a missing window is only noted here
        // and callers check for null before going on.
        auto* w = window->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The holder combo emptied and Enter pressed, from the keyboard.
    static void allHolders(QComboBox* combo) {
        // The click gives the combo the focus, without which the keys would go elsewhere.
        // Selecting the text first lets one Backspace remove the whole name.
        clickOn(combo);
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        press(Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Clicks the date cell of a journal row and types a new amount in its place.
    static void editAmount(Home& home, int row, const QString& amount) {
        QTableView* grid = home.vista().Grid1;
        // visualRect is measured in the viewport's coordinates, so the viewport is clicked and not
        // the table.
        clickOn(grid->viewport(), Qt::LeftButton,
                grid->visualRect(home.vista().griglia()->index(row, 0)).center());
        // Choosing a row must move the focus to the amount. If it did not, the typed digits would
        // land in another widget.
        ASSERT_EQ(QApplication::focusWidget(), home.registrazione()->importo);
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(amount);
        clickOn(home.registrazione()->shut[Registrazione::kSalva]);
        QCoreApplication::processEvents();
    }
};

TEST_F(HolderChoice, EnterOnAnEmptyHolderInEveryReportCoversTheWholeFamily) {
    Home& home = journal();
    toolbar(home, "anteprima");
    prthome* review = opened<prthome>("prthome");
    ASSERT_NE(review, nullptr);
    allHolders(review->Titolare);
    EXPECT_EQ(stato().consolidato, 1);
    EXPECT_EQ(review->visore().Prt_test1()->text(), " CONSOLIDATO FAMILIARE ");
    review->close();
    QCoreApplication::processEvents();

    toolbar(home, "bilancino");
    prtbook1* balance = opened<prtbook1>("prtbook1");
    ASSERT_NE(balance, nullptr);
    allHolders(balance->Titolare);
    EXPECT_EQ(stato().consolidato, 1);
    EXPECT_EQ(balance->visore().Prt_test1()->text(), " CONSOLIDATO FAMILIARE ");
    EXPECT_TRUE(balance->visore().testo(0).contains("70.000"));
    // The family's expenses are 100000 + 70000 = 170000. With the 9999 entry counted they would be
    // 175.000, which this text would also catch when a blank follows.
    EXPECT_FALSE(balance->visore().testo(0).contains("5.000 "));

    balance->MGraph->trigger();
    QCoreApplication::processEvents();
    graph2* chart = opened<graph2>("graph2");
    ASSERT_NE(chart, nullptr);
    // Picking Anna first puts consolidato back to 0. The trial balance left it at 1, and the check
    // after allHolders would pass even if the chart did nothing.
    pick(chart->Titolare, "Anna");
    ASSERT_EQ(stato().consolidato, 0);
    allHolders(chart->Titolare);
    EXPECT_EQ(stato().consolidato, 1);
    EXPECT_TRUE(chart->titolo().startsWith("Bilancio Familiare")) << chart->titolo().toStdString();
}

TEST_F(HolderChoice, AHolderPickedInAReportNeverChangesWhatTheLedgerWrites) {
    Home& home = journal();
    ASSERT_EQ(home.Titolare->currentText(), "Anna");
    toolbar(home, "bilancino");
    prtbook1* balance = opened<prtbook1>("prtbook1");
    ASSERT_NE(balance, nullptr);
    // Bruno is chosen in the report only; from here on the journal must still read and write for
    // Anna.
    pick(balance->Titolare, "Bruno");
    ASSERT_EQ(balance->visore().Prt_test1()->text(), " di Bruno ");
    balance->close();
    QCoreApplication::processEvents();
    ASSERT_FALSE(home.isHidden());

    // An edited entry keeps its holder, and the reloaded journal is still Anna's.
    editAmount(home, 0, "120000");
    // The row gives amount and holder joined by a bar: the new 120000, still under holder 1.
    EXPECT_EQ(rows("select importo, tit from homebil where datareg = datevalue('05-nov-2026')"),
              QStringList{"120000|1"});
    EXPECT_EQ(home.Titolare->currentText(), "Anna");
    // Anna's single entry is the only row; Bruno's in the list would mean the reload had taken the
    // report's holder.
    EXPECT_EQ(gridColumn(home, 1), QStringList{"120.000"});
    EXPECT_EQ(totals(home)[1], "L. 120.000");

    // A new entry takes the holder the ledger shows.
    clickOn(home.registrazione()->importo);
    typeText("120000");
    clickOn(home.registrazione()->shut[Registrazione::kSalva]);
    // Both the edited and the new entry now have this amount, so two rows are expected. A "2"
    // among them would mean the new one went to Bruno.
    EXPECT_EQ(rows("select tit from homebil where importo = 120000"), (QStringList{"1", "1"}));
}

TEST_F(HolderChoice, AVisitToTheChartLeavesTheLedgersHolderToo) {
    Home& home = journal();
    toolbar(home, "bilancino");
    prtbook1* balance = opened<prtbook1>("prtbook1");
    ASSERT_NE(balance, nullptr);
    balance->MGraph->trigger();
    QCoreApplication::processEvents();
    graph2* chart = opened<graph2>("graph2");
    ASSERT_NE(chart, nullptr);
    // The same rule one window deeper: the holder is chosen in the chart, and both windows are
    // closed before the journal is used.
    pick(chart->Titolare, "Bruno");
    chart->close();
    QCoreApplication::processEvents();
    balance->close();
    QCoreApplication::processEvents();
    editAmount(home, 0, "130000");
    // No other entry has 130000, so the query finds just the edited one.
    EXPECT_EQ(rows("select tit from homebil where importo = 130000"), QStringList{"1"});
    EXPECT_EQ(gridColumn(home, 1), QStringList{"130.000"});
    EXPECT_EQ(totals(home)[1], "L. 130.000");
}

}  // namespace
}  // namespace vestaro::test
