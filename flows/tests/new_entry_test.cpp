// New movements typed as a user types them: keys to the focused widget, clicks where the pointer
// lies.

#include <gtest/gtest.h>

#include <QAction>
#include <QTabBar>

#include "app/date_picker.h"
#include "flows/tests/entry_fixture.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

// The helpers click and type instead of calling the panel's methods, so these tests also depend on
// focus, on enabled state and on what lies under the pointer.
class NewEntry : public EntryWindow {
protected:
    void SetUp() override {
        EntryWindow::SetUp();
        window->resize(1280, 960);
        // Keys go to the focused widget, so the window must be active before a test types; a
        // failure here ends the test before its body runs.
        ASSERT_TRUE(showActive(window.get()));
    }
    static void tab(assegni& w, int index) {
        // tabRect answers in the tab bar's own coordinates, so the click is sent to the bar and
        // not to the tab widget around it.
        clickOn(w.SSTab1->tabBar(), Qt::LeftButton, w.SSTab1->tabBar()->tabRect(index).center());
        QCoreApplication::processEvents();
    }
    static void button(assegni& w, int index) {
        clickOn(entryOf(w).mov[size_t(index)]);
        QCoreApplication::processEvents();
    }
    // A box clicked and its text typed.
    static void fill(QWidget* box, const QString& text) {
        // Nothing is cleared first: the text joins whatever the box already holds, so a box in use
        // needs its content selected beforehand.
        clickOn(box);
        typeText(text);
    }
    static void reason(assegni& w, const QString& text) {
        QComboBox* box = entryOf(w).Cau_mov;
        clickOn(box);
        // The combo may open with a proposed reason such as BANCOMAT, which has to go before
        // typing or the two texts would run together.
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        typeText(text);
    }
};

TEST_F(NewEntry, AJournalClosedWithoutAnEntryLeavesTheToDateForTheNext) {
    assegni& w = openJournal();
    // No entry is open yet, so this button closes the journal itself; the menu then has to bring
    // it back with the same dates proposed.
    button(w, RegistraMovimento::kAnnulla);
    ASSERT_TRUE(w.vista().Movimenti->isHidden());
    w.menuItem("Movim_cmd")->trigger();
    ASSERT_FALSE(w.vista().Movimenti->isHidden());
    button(w, RegistraMovimento::kRegistra);
    RegistraMovimento& e = entryOf(w);
    EXPECT_EQ(e.pnl_datareg->date(), QDate(2026, 12, 21));
    EXPECT_EQ(e.pnl_dataval->date(), QDate(2026, 12, 21));
    fill(e.importo, "1.500");
    reason(w, "Versamento");
    button(w, RegistraMovimento::kRegistra);
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    EXPECT_EQ(accountRows(), QStringList{"IT001|2026-12-21|2026-12-21|Versamento|1500|A|-|-|-"});
}

TEST_F(NewEntry, ANewEntryStartsWithoutTheReasonOfTheEntryBefore) {
    append(data::kInfobanFile, {"B1", "IT001"});
    const auto settings = dbase::DbfTable::open(table(data::kTr9figFile));
    settings->update(1, {{data::kTr9figNumbanco, QStringLiteral("B1")}});
    settings->flush();
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);

    tab(w, 1);
    button(w, RegistraMovimento::kRegistra);
    ASSERT_EQ(e.Cau_mov->currentText(), "BANCOMAT");
    fill(e.importo, "20000");
    button(w, RegistraMovimento::kRegistra);
    // A saved entry stays open and keeps the tabs disabled, so it must be closed before the next
    // tab can be clicked.
    button(w, RegistraMovimento::kAnnulla);

    tab(w, 2);
    button(w, RegistraMovimento::kRegistra);
    EXPECT_EQ(e.Cau_mov->currentText(), "");
    fill(e.importo, "30000");
    reason(w, "Libri");
    fill(e.estremi, "R1");
    button(w, RegistraMovimento::kRegistra);
    button(w, RegistraMovimento::kAnnulla);

    tab(w, 3);
    button(w, RegistraMovimento::kRegistra);
    EXPECT_EQ(e.Cau_mov->currentText(), "");
    // Saved as it stands, it is refused for its empty reason rather than recorded with another's.
    fill(e.importo, "1000");
    button(w, RegistraMovimento::kRegistra);
    EXPECT_EQ(messages.last().text, "Causale nulla o caratteri iniziali nulli");
    EXPECT_TRUE(rows("select * from cassa").isEmpty());
}

// The fee follows a looser rule than the amount: 0 is stored as a fee, while -5 is refused with
// the message used for a missing amount.
TEST_F(NewEntry, ACardFeeOfZeroIsAFeeAndANegativeOneIsRefused) {
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);
    tab(w, 2);
    button(w, RegistraMovimento::kRegistra);
    fill(e.importo, "50000");
    reason(w, "Libri");
    fill(e.estremi, "R1");
    fill(e.spese, "-5");
    button(w, RegistraMovimento::kRegistra);
    EXPECT_EQ(messages.last().text, "inserire l'importo dell'operazione");
    EXPECT_EQ(QApplication::focusWidget(), e.spese);
    EXPECT_TRUE(rows("select * from cards").isEmpty());
    // Emptied so that the check after the second save sees that save's messages alone.
    messages.clear();
    clickOn(e.spese);
    // The refused -5 may still stand in the box; selecting it makes the typed 0 replace it.
    press(Qt::Key_A, Qt::ControlModifier);
    typeText("0");
    button(w, RegistraMovimento::kRegistra);
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    EXPECT_EQ(rows("select numcard, importo, spese, desc, rif from cards"),
              QStringList{"4000|50000|0|Libri|R1"});
}

// The filter sat on the combo's box, which never sees the focus leave: the combo has it.
TEST_F(NewEntry, ARefusedReasonGetsItsColourBackWhenTheFocusLeavesIt) {
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);
    button(w, RegistraMovimento::kRegistra);
    fill(e.importo, "1000");
    button(w, RegistraMovimento::kRegistra);
    ASSERT_EQ(messages.last().text, "Causale nulla o caratteri iniziali nulli");
    ASSERT_EQ(e.Cau_mov->palette().color(QPalette::Base), QColor(0, 255, 255));
    // The colour is restored when the focus leaves, so the combo must hold the focus before the
    // click on another field can prove anything.
    ASSERT_TRUE(e.Cau_mov->hasFocus());
    clickOn(e.estremi);
    EXPECT_NE(e.Cau_mov->palette().color(QPalette::Base), QColor(0, 255, 255));
}

}  // namespace
}  // namespace vestaro::test
