// The money-flows window's tabs, registry and conditions driven as a user drives them: keys to the
// focused widget, clicks where the pointer lies.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>

#include "flows/condizioni.h"
#include "flows/tests/entry_fixture.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

class AccountViews : public EntryWindow {
protected:
    void SetUp() override {
        EntryWindow::SetUp();
        window->resize(1280, 960);
        ASSERT_TRUE(showActive(window.get()));
    }
    // A field of the settings row, by position.
    void lastShown(int position, const QVariant& value) const {
        const auto t = dbase::DbfTable::open(table(data::kTr9figFile));
        t->update(1, {{position, value}});
        t->flush();
    }
    // The window opened on its account view, as the File menu and its own item do.
    assegni& open() {
        apri_banca();
        auto* w = qobject_cast<assegni*>(finestra_area(kBanca));
        EXPECT_NE(w, nullptr);
        w->banca_menu_Click();
        return *w;
    }
    static void tab(assegni& w, int index) {
        clickOn(w.SSTab1->tabBar(), Qt::LeftButton, w.SSTab1->tabBar()->tabRect(index).center());
        QCoreApplication::processEvents();
    }
    static QStringList balances(const assegni& w) {
        return {w.vista().sdoper_ver->text(), w.vista().sdoper_prel->text(), w.vista().sdoper->text(),
                w.vista().sdodat_ver->text(), w.vista().sdodat_prel->text(), w.vista().sdodat->text()};
    }
    static const QStringList& zero() {
        static const QStringList none(6, QStringLiteral("L. 0"));
        return none;
    }
    static Condizioni& conditions(assegni& w) {
        w.menuItem("Contratto_cmd")->trigger();
        QCoreApplication::processEvents();
        auto* panel = w.Pan_condiz->findChild<Condizioni*>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    static void replaceText(QWidget* box, const QString& text) {
        clickOn(box);
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(text);
    }
};

TEST_F(AccountViews, ACardTabWithoutItsCardListsNothingAndShowsNoOtherTabsBalances) {
    movement(QDate(2026, 12, 1), 500000, "A", "Versamento");
    movement(QDate(2026, 12, 2), 80000, "D", "BANCOMAT");
    lastShown(data::kTr9figNumcard, QString());
    assegni& w = openJournal();
    ASSERT_EQ(w.vista().giornale()->movimenti(), 2);

    // No debit card is registered.
    tab(w, 1);
    EXPECT_EQ(messages.last().text, "Selezionare una tessera BANCOMAT");
    EXPECT_EQ(w.vista().giornale()->movimenti(), 0);
    EXPECT_EQ(balances(w), zero());

    // A debit card on the account, then the credit-card tab with none chosen.
    append(data::kInfobanFile, {"B1", "IT001"});
    lastShown(data::kTr9figNumbanco, QStringLiteral("B1"));
    tab(w, 0);
    tab(w, 1);
    ASSERT_EQ(w.vista().giornale()->movimenti(), 1);
    ASSERT_EQ(w.vista().sdoper_prel->text(), "L. 80.000");
    tab(w, 2);
    EXPECT_EQ(messages.last().text, "Selezionare una Carta di Credito");
    EXPECT_EQ(w.vista().giornale()->movimenti(), 0);
    EXPECT_EQ(balances(w), zero());
}

TEST_F(AccountViews, LeavingTheConditionsGivesBackTheViewThatWasThereEnabled) {
    assegni& w = openJournal();
    // A new movement open: the tab strip waits for it.
    clickOn(entryOf(w).mov[RegistraMovimento::kRegistra]);
    ASSERT_FALSE(w.SSTab1->isEnabled());
    Condizioni& panel = conditions(w);
    ASSERT_FALSE(w.Pan_condiz->isHidden());
    // The conditions work on the account box: it answers while they are shown.
    EXPECT_TRUE(w.conto().numerocc->isEnabled());
    clickOn(panel.Funz_con[5]);
    EXPECT_TRUE(w.Pan_condiz->isHidden());
    EXPECT_FALSE(w.vista().Movimenti->isHidden());
    EXPECT_TRUE(w.SSTab1->isEnabled());
    EXPECT_EQ(w.modo_mov, ModoMov::Nessuno);

    // From the registry view, its buttons come back.
    clickOn(entryOf(w).mov[RegistraMovimento::kAnnulla]);
    ASSERT_TRUE(w.vista().Movimenti->isHidden());
    ASSERT_FALSE(w.apricc(0)->isHidden());
    conditions(w);
    clickOn(panel.Funz_con[5]);
    EXPECT_TRUE(w.vista().Movimenti->isHidden());
    EXPECT_FALSE(w.apricc(0)->isHidden());
    EXPECT_TRUE(w.SSTab1->isEnabled());
}

TEST_F(AccountViews, ARefusedAccountSaveKeepsThePanelWithWhatWasTyped) {
    assegni& w = open();
    clickOn(w.apricc(0));
    ASSERT_FALSE(w.conto().PanCC->isHidden());
    ASSERT_EQ(w.conto().titolcc->text(), "Rossi Mario");
    replaceText(w.conto().titolcc, "Rossi Anna");
    clickOn(w.conto().agenzcc);
    typeText(QString::fromUtf8("Őrség ✓"));
    clickOn(w.conto().out[0]);
    EXPECT_EQ(messages.last().text,
              QString::fromUtf8("I caratteri \"Ő\", \"✓\" non possono essere registrati"));
    EXPECT_FALSE(w.conto().PanCC->isHidden());
    EXPECT_EQ(w.conto().titolcc->text(), "Rossi Anna");
    EXPECT_EQ(w.conto().agenzcc->toPlainText(), QString::fromUtf8("Őrség ✓"));
    EXPECT_EQ(QApplication::focusWidget(), w.conto().agenzcc);
    EXPECT_EQ(w.conto().agenzcc->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(w.conto().agenzcc->viewport()->palette().color(QPalette::Base), QColor(0, 255, 255));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.conto().agenzcc->palette().color(QPalette::Base), QColor(0, 255, 255));
    // It gets its colour back when the focus leaves it.
    clickOn(w.conto().firmecc);
    EXPECT_NE(w.conto().agenzcc->viewport()->palette().color(QPalette::Base), QColor(0, 255, 255));
    clickOn(w.conto().agenzcc);
    EXPECT_EQ(rows("select titolare, agenzia from infocc"), QStringList{"Rossi Mario|-"});

    // A write the engine refuses keeps it open too.
    clickOn(w.conto().agenzcc);
    press(Qt::Key_A, Qt::ControlModifier);
    typeText("Centro");
    QFile file(table(data::kInfoccFile));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() - 10));
    file.close();
    clickOn(w.conto().out[0]);
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_FALSE(w.conto().PanCC->isHidden());
    EXPECT_EQ(w.conto().titolcc->text(), "Rossi Anna");
    EXPECT_EQ(w.conto().agenzcc->toPlainText(), "Centro");
}

TEST_F(AccountViews, ANewAccountWhoseNumberCannotBeLookedUpIsRefused) {
    lastShown(data::kTr9figNumerocc, QString());
    assegni& w = open();
    clickOn(w.apricc(0));
    ASSERT_TRUE(w.conto().numcc->isEnabled());
    // An account already registered under that number.
    for (const auto& [box, text] : {std::pair{w.conto().numcc, "it001"},
                                    {w.conto().titolcc, "Bianchi"},
                                    {w.conto().istitcc, "Banca Due"},
                                    {w.conto().ABIcc, "1"},
                                    {w.conto().CABcc, "2"}}) {
        clickOn(box);
        typeText(text);
    }
    clickOn(w.conto().out[0]);
    EXPECT_EQ(messages.last().text,
              QString::fromUtf8("Il Conto it001 è già registrato : registrazione non consentita"));
    EXPECT_EQ(QApplication::focusWidget(), w.conto().numcc);
    // A number free, but the registry cannot be read: nothing is added.
    replaceText(w.conto().numcc, "AB9");
    QFile file(table(data::kInfoccFile));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    ASSERT_TRUE(file.resize(size - 10));
    file.close();
    clickOn(w.conto().out[0]);
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_FALSE(w.conto().PanCC->isHidden());
    EXPECT_EQ(QFileInfo(table(data::kInfoccFile)).size(), size - 10);
}

TEST_F(AccountViews, TheConditionsEditorNeverMovesAConditionToAnotherAccount) {
    append(data::kInfoccFile, {"100", "Bianchi", "Banca Due", "1", "2", {}, {}, {}});
    append(data::kOpen1File, {"IT001", "d", QDate(2026, 1, 1), 1000000.0, 12.25, {}});
    append(data::kOpen1File, {"100", "d", QDate(2026, 2, 1), 2000000.0, 9.0, {}});
    assegni& w = open();
    Condizioni& panel = conditions(w);
    clickOn(panel.Funz_con[1]);
    ASSERT_EQ(panel.righe().size(), 1);
    clickOn(panel.Grid1->viewport(), Qt::LeftButton,
            panel.Grid1->visualItemRect(panel.Grid1->item(0, 0)).center());
    ASSERT_FALSE(panel.Fram_Tassi->isHidden());

    // Another account: the editor closes and the grid lists that account's rows.
    pick(w.conto().numerocc, "100");
    EXPECT_TRUE(panel.Fram_Tassi->isHidden());
    ASSERT_EQ(panel.righe().size(), 1);
    EXPECT_EQ(panel.righe()[0].massimo, 2000000);
    // A new row is the account's shown.
    clickOn(panel.reg[3]);
    replaceText(panel.max, "500000");
    replaceText(panel.tasso, "7,25");
    clickOn(panel.reg[0]);
    EXPECT_EQ(rows("select conto, massimo, tasso from open1 order by conto, massimo"),
              (QStringList{"100|500000|7", "100|2000000|9", "IT001|1000000|12"}));

    // Closed on one account and opened again on another: the grid is the new account's.
    clickOn(panel.Funz_con[5]);
    pick(w.conto().numerocc, "IT001");
    conditions(w);
    ASSERT_FALSE(panel.Pan_Grid_Condiz->isHidden());
    ASSERT_EQ(panel.righe().size(), 1);
    EXPECT_EQ(panel.righe()[0].massimo, 1000000);
}

}  // namespace
}  // namespace vestaro::test
