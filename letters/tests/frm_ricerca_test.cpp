/*
 * Searches a letter through the find dialog and through the repeat command of the menu, reading
 * the result from the selection in the editor. Both entry points work on the same caret and on the
 * state kept in w.ricerca, so the order of searches in a test matters: each search starts from
 * what the one before it left. The cases cover where a search begins, the match options, a search
 * that finds nothing and closing without searching.
 */
#include "letters/frm_ricerca.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "letters/tests/letters_fixture.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

class Ricerca : public Posta {
protected:
    // Opens the dialog as "Tro&va ..." does and runs step on it.
    void trova(frm_editor& w, const std::function<void(frm_ricerca&)>& step) {
        bool seen = false;
        whenShown<frm_ricerca>(step, &seen);
        w.menuItem("mnuModFind")->trigger();
        EXPECT_TRUE(seen);
    }
    // The selection of the letter: "start+length".
    static QString selezione(const frm_editor& w) {
        // selectionStart is the lower end whichever way the text was selected, so the length is
        // never negative. A bare caret at 5 gives "5+0".
        const QTextCursor c = w.txt->textCursor();
        return QString("%1+%2").arg(c.selectionStart()).arg(c.selectionEnd() - c.selectionStart());
    }
    static void cerca(frm_ricerca& d, const QString& what) {
        d.txt_ricerca->setText(what);
        clickOn(d.cmd_ricerca);
    }
};

TEST_F(Ricerca, FromTheStartThenTheSamePlaceThenTheNextOne) {
    frm_editor& w = open();
    write(w, "uno due uno tre uno");
    // The word stands at 0, 8 and 16. With the caret at 12, a first hit at 0 proves that the
    // search began at the start of the letter and not at the caret.
    select(w, 12, 12);
    trova(w, [&](frm_ricerca& d) {
        EXPECT_EQ(d.windowTitle(), "Ricerca Testo");
        EXPECT_TRUE(d.chk_inizio->isChecked());
        EXPECT_FALSE(d.chk_intera->isChecked());
        EXPECT_TRUE(d.txt_ricerca->text().isEmpty());
        // Centred on the letters window.
        const QRect editor(w.mapToGlobal(QPoint(0, 0)), w.size());
        EXPECT_LE((d.frameGeometry().center() - editor.center()).manhattanLength(), 2);
        cerca(d, "uno");
        EXPECT_EQ(selezione(w), "0+3");
        EXPECT_FALSE(d.chk_inizio->isChecked());
        // A hit from the start clears the box but leaves cercato false, so the next search begins
        // on the match itself and selects 0 again. Only the third one moves on to 8.
        EXPECT_FALSE(d.cercato());
        cerca(d, "uno");
        EXPECT_EQ(selezione(w), "0+3");
        cerca(d, "uno");
        EXPECT_EQ(selezione(w), "8+3");
        cerca(d, "uno");
        EXPECT_EQ(selezione(w), "16+3");
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_TRUE(w.menuItem("mnuModRipetiTrova")->isEnabled());
        // After the last one the search does not go round.
        sounds.played.clear();
        cerca(d, "uno");
        EXPECT_EQ(messages.last().text, "Testo non trovato");
        EXPECT_EQ(messages.last().title, "Ricerca testo");
        EXPECT_EQ(messages.last().style, msg::Information);
        EXPECT_EQ(soundNames(), QStringList{"MsgInfo"});
        EXPECT_EQ(selezione(w), "16+3");
        EXPECT_FALSE(w.menuItem("mnuModRipetiTrova")->isEnabled());
        d.cmd_annulla->click();
    });
    EXPECT_EQ(w.ricerca.find_text, "uno");
    // The last search began one past the start of the selected match, 16 + 1, and found nothing.
    // The failure keeps this start and the old selection.
    EXPECT_EQ(w.ricerca.find_start, 17);
    EXPECT_EQ(w.ricerca.find_options, 0);
}

TEST_F(Ricerca, WithoutTheStartTheCaretsOwnMatchIsFound) {
    frm_editor& w = open();
    write(w, "uno due uno tre uno");
    select(w, 8, 8);
    trova(w, [&](frm_ricerca& d) {
        // The box is checked when the dialog opens, so this click clears it and the search begins
        // at the caret, position 8, where a match already starts.
        clickOn(d.chk_inizio);
        cerca(d, "uno");
        EXPECT_EQ(selezione(w), "8+3");
        EXPECT_TRUE(d.cercato());
        cerca(d, "uno");
        EXPECT_EQ(selezione(w), "16+3");
        d.cmd_annulla->click();
    });
}

TEST_F(Ricerca, WholeWordAndMatchCase) {
    frm_editor& w = open();
    write(w, "Caro carosello, caro Amico");
    trova(w, [&](frm_ricerca& d) {
        clickOn(d.chk_maiuscole);
        cerca(d, "caro");
        // Case rules out "Caro" at 0, so the first hit is the beginning of "carosello" at 5.
        EXPECT_EQ(selezione(w), "5+4");
        EXPECT_EQ(w.ricerca.find_options, 4);
        // The search before cleared this box; it is set again so that the next one covers the
        // whole letter.
        d.chk_inizio->setChecked(true);
        clickOn(d.chk_intera);
        cerca(d, "caro");
        EXPECT_EQ(selezione(w), "16+4");
        // Whole word adds 2 to the 4 of match case, and the hit moves from 5 to the separate word
        // at 16.
        EXPECT_EQ(w.ricerca.find_options, 6);
        d.chk_inizio->setChecked(true);
        cerca(d, "carosell");
        EXPECT_EQ(messages.last().text, "Testo non trovato");
        d.cmd_annulla->click();
    });
}

TEST_F(Ricerca, EnterInTheTextBoxClosesWithoutSearching) {
    frm_editor& w = open();
    // Typed keys go to the widget with the focus, which needs an active window.
    ASSERT_TRUE(showActive(window.get()));
    write(w, "uno due");
    // The word is at 0, so a search would move this caret; "5+0" afterwards shows that none ran.
    select(w, 5, 5);
    trova(w, [&](frm_ricerca& d) {
        EXPECT_EQ(QApplication::focusWidget(), d.txt_ricerca);
        typeText("uno");
        press(Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(selezione(w), "5+0");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(w.menuItem("mnuModRipetiTrova")->isEnabled());
}

TEST_F(Ricerca, TrovaSuccessivoGoesOnPastPositionsOfALongLetter) {
    frm_editor& w = open();
    // The matches start at 40001 and at 40001 + 3 + 1 + 500 + 1 = 40506, both above 32767, the
    // largest signed 16-bit value.
    QString letter = QString(40000, 'x') + " ago " + QString(500, 'y') + " ago fine";
    write(w, letter);
    trova(w, [&](frm_ricerca& d) {
        cerca(d, "ago");
        d.cmd_annulla->click();
    });
    EXPECT_EQ(selezione(w), "40001+3");
    ASSERT_TRUE(w.menuItem("mnuModRipetiTrova")->isEnabled());
    w.menuItem("mnuModRipetiTrova")->trigger();
    EXPECT_EQ(selezione(w), "40506+3");
    // Holds where the repeated search began, one past the first match, and not where it ended.
    EXPECT_EQ(w.ricerca.find_start, 40002);
    w.mnuModRipetiTrova_Click();
    EXPECT_EQ(messages.last().text, "Testo non trovato");
    EXPECT_EQ(selezione(w), "40506+3");
    // A failed Trova successivo leaves the item as it was.
    EXPECT_TRUE(w.menuItem("mnuModRipetiTrova")->isEnabled());
}

}  // namespace
}  // namespace vestaro::test
