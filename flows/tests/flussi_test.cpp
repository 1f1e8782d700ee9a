/*
 * Runs one continuous story through the money-flows window: a value-days condition, a transfer to
 * a holder's cash, a card settlement, and then the journals and balances that result. Each step
 * works on what the previous one wrote, so the order can't be changed. The transfer and the
 * settlement open modal dialogs, which onDialog operates from a timer while the menu action is
 * still waiting.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "app/date_picker.h"
#include "flows/SaldaCarta.h"
#include "flows/condizioni.h"
#include "flows/giro.h"
#include "flows/tests/flows_fixture.h"

namespace vestaro::test {
namespace {

// The card, the settings row and the salary movement below all refer to this account.
const QString kConto = QStringLiteral("IT001");

// Runs work on the modal dialog of type D that trigger opens.
template <typename D>
void onDialog(QAction* trigger, const std::function<void(D&)>& work) {
    // The timer is set before the trigger because a modal dialog blocks there; its own event loop
    // then fires the timer. The work must end by closing the dialog, or trigger() would not
    // return. The flag shows that the work really ran, since the assertion inside the lambda
    // leaves only the lambda.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        work(*dialog);
    });
    trigger->trigger();
    EXPECT_TRUE(seen);
}

using MoneyFlows = Flows;

// A new user's round: the account's value days, a transfer to a holder's cash, a card settled, then
// the account's journal and balances and the holder's cash.
TEST_F(MoneyFlows, ConditionsTransferAndSettlementShowInTheJournalsAndBalances) {
    account(kConto);
    holder(1, QStringLiteral("Mario"));
    settings({{data::kTr9figNumerocc, kConto}, {data::kTr9figNumcard, QStringLiteral("4000")}});
    append(data::kInfocardFile, {"4000", kConto, QVariant(), QVariant(), QVariant()});
    append(data::kCardsFile, {"4000", QDate(2026, 12, 1), "Libri", 30000.0, 1000.0, "R1", QVariant()});
    append(data::kCardsFile, {"4000", QDate(2026, 12, 2), "Cena", 70000.0, 0.0, "R2", QVariant()});
    movement(kConto, QDate(2026, 12, 1), {}, QStringLiteral("Stipendio"), 900000, QStringLiteral("A"));

    assegni& w = open();
    w.menuItem("Contratto_cmd")->trigger();
    auto* conditions = w.Pan_condiz->findChild<Condizioni*>();
    ASSERT_NE(conditions, nullptr);
    // Table 3 holds the value days of withdrawals, the side on which the transfer leaves the
    // account.
    conditions->Funz_con_Click(3);
    conditions->reg_Click(3);
    conditions->pnl_datada->setDate(QDate(2026, 1, 1));
    type(conditions->Causale, QStringLiteral("Giroconto"));
    conditions->giorni->setText(QStringLiteral("0"));
    conditions->reg_Click(0);
    conditions->Funz_con_Click(5);
    EXPECT_TRUE(w.Pan_condiz->isHidden());

    w.Movim_cmd_Click();
    onDialog<giro>(w.menuItem("MGiro"), [](giro& d) {
        d.Check[0]->click();
        choose(d.Conto_cc[0], kConto);
        d.Check[3]->click();
        choose(d.Tit_cassa[1], QStringLiteral("Mario"));
        d.Daravere[0]->click();
        d.impo->setText(QStringLiteral("100.000"));
        d.Ok_Click(0);
    });
    EXPECT_EQ(messages.last().text, "L'operazione di giroconto è stata effettuata");

    onDialog<SaldaCarta>(w.menuItem("MSaldo_carta"), [](SaldaCarta& d) {
        // Both clicks go to index 0, yet both charges must be settled: the second counts on the
        // next charge having moved up.
        d.Carta_op_list_Click(0);
        d.Carta_op_list_Click(0);
        d.mov_Click(1);
    });
    EXPECT_TRUE(rows("select * from cards").isEmpty());

    // The journal is opened again so that it includes what the two dialogs wrote.
    w.Conti_Cmd_Click();
    w.Movim_cmd_Click();
    w.vista().ChkValuta->click();
    QStringList reasons;
    for (int row = 0; row < w.vista().giornale()->movimenti(); ++row)
        reasons << w.vista().giornale()->cella(row, 3) + "=" + w.vista().giornale()->cella(row, 2);
    // A blank deviation means the value date agrees with the condition; "?" appears for the
    // settlement reasons, which have no condition here.
    EXPECT_TRUE(reasons.contains("Giroconto=")) << "the transfer keeps to its 0 value days";
    EXPECT_TRUE(reasons.contains("Saldo Carta di Credito=?")) << reasons.join(' ').toStdString();
    EXPECT_TRUE(reasons.contains("Spese Carta di Credito=?")) << reasons.join(' ').toStdString();
    // 900.000 in; 100.000 transferred, 100.000 charged and 1.000 of fees out.
    EXPECT_EQ(w.vista().sdodat->text(), "L. 699.000");

    // The same 100.000 that left the account must be the whole balance of Mario's cash, which had
    // no movements before.
    w.MCassa_Click();
    choose(w.cassa().Tit_cassa, QStringLiteral("Mario"));
    w.Movim_cmd_Click();
    EXPECT_EQ(w.vista().sdodat->text(), "L. 100.000");
}

}  // namespace
}  // namespace vestaro::test
