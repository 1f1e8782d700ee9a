// The statements' boxes driven from the keyboard, as a user drives them: keys to the focused widget.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "app/date_picker.h"
#include "app/families/visore_pagine.h"
#include "statements/PrtCassa.h"
#include "statements/graph1.h"
#include "statements/graph3.h"
#include "statements/prtmov1.h"
#include "statements/tests/estratti_fixture.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

// Drives the account chart, the cash chart and the account statement's reason box through
// simulated key presses and clicks, then checks the box texts and the figures behind them. Each
// test fills the tables and the settings row first, opens a statement through the fixture's menu
// path, and in the chart test reaches the chart from that statement. Widgets can take keys because
// the set-up shows and activates the main window before a test body runs.
class ChartKeys : public Estratti {
protected:
    void SetUp() override {
        Estratti::SetUp();
        window->resize(1280, 960);
        ASSERT_TRUE(showActive(window.get()));
    }
    template <class W>
    static W* shown() {
        // Searches the whole application because the chart is opened by the statement and no
        // pointer to it comes back. Hidden windows are skipped; with two visible ones of the same
        // type, whichever the list holds first is returned.
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* w = qobject_cast<W*>(widget); w && w->isVisible()) return w;
        return nullptr;
    }
    // A box's text replaced from the keyboard and Enter pressed.
    static void enter(QLineEdit* box, const QString& text) {
        clickOn(box);
        // Selecting the old text makes the typing replace it; otherwise "40000" would be added to
        // the year already there.
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(text);
        press(Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

// A year above 32767 ended the program from the boxes' correction.
TEST_F(ChartKeys, AYearNoWholeNumberHoldsIsCorrectedInBothCharts) {
    account("IT001");
    lastChoice(data::kTr9figNumerocc, "IT001");
    movement("IT001", QDate(2026, 2, 10), QDate(2026, 2, 10), "Assegno", 120000, "D");
    append(data::kTitcostoFile, {2.0, "Anna"});
    // The 2.0 matches the key in the holder's row and in the cash row.
    lastChoice(data::kTr9figTit, 2.0);
    append(data::kCassaFile, {2.0, QDate(2026, 3, 5), "Stipendio", "A", 300000.0, {}});

    prtmov1* statement = apri<prtmov1>("prtmov1");
    ASSERT_NE(statement, nullptr);
    statement->findChild<QAction*>("MGraph")->trigger();
    QPointer<graph3> account = shown<graph3>();
    ASSERT_TRUE(account);
    enter(account->dag_year, "40000");
    EXPECT_EQ(account->dag_year->text(), " 2026");
    // Months count from 0, so index 1 is February, holding the 120000 debit of 10 February.
    EXPECT_EQ(account->prelievi()->at(1), 120000);
    enter(account->dag_month, "99999");
    EXPECT_EQ(account->dag_month->text(), " 12");
    clickOn(account->quay1);
    // Deferred deletions are flushed explicitly, since processEvents alone may leave them pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    statement->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    PrtCassa* cash = apri<PrtCassa>("PrtCassa");
    ASSERT_NE(cash, nullptr);
    cash->visore().Comand(2)->click();
    QPointer<graph1> chart = shown<graph1>();
    ASSERT_TRUE(chart);
    enter(chart->dag_year, "40000");
    EXPECT_EQ(chart->dag_year->text(), " 2026");
    enter(chart->dag_month, "-40000");
    EXPECT_EQ(chart->dag_month->text(), " 1");
    // Index 2 is March: the 300000 entry of 5 March is still plotted after both corrections.
    EXPECT_EQ(chart->punti().punti[2], 300000);
    // The year buttons start from the corrected year and leave it as the working year.
    chart->dag_year->setText("40000");
    // setText sends no Enter, so the click itself has to deal with 40000.
    clickOn(chart->year_up);
    EXPECT_EQ(chart->dag_year->text(), " 2026");
    EXPECT_EQ(stato().anno_cor, 2026);
    chart->close();
}

TEST_F(ChartKeys, EnterInTheAccountStatementsReasonBoxFilters) {
    account("IT001");
    lastChoice(data::kTr9figNumerocc, "IT001");
    movement("IT001", QDate(2026, 3, 10), QDate(2026, 3, 10), "Versamento", 1000000, "A");
    movement("IT001", QDate(2026, 4, 10), QDate(2026, 4, 10), "Assegno", 300000, "D");
    prtmov1* statement = apri<prtmov1>("prtmov1");
    ASSERT_NE(statement, nullptr);
    statement->pnl_dadata->setDate(QDate(2026, 1, 1));
    statement->periodo_cambiato();
    // Both movements must be listed first, or the single one left below would not prove that the
    // filter worked.
    ASSERT_EQ(statement->estratto().movimenti.size(), 2);
    clickOn(statement->causale);
    typeText("Assegno");
    press(Qt::Key_Return);
    EXPECT_EQ(statement->estratto().movimenti.size(), 1);
}

}  // namespace
}  // namespace vestaro::test
