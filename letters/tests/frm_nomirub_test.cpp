/*
 * Drives the address dialog through the letter window, so each test covers the whole path from
 * stored contacts to the names in the list, the address block and the text of the letter. Contacts
 * are stored before the toolbar button opens the dialog, and the checks on the dialog run in a
 * callback while it is shown. What the dialog leaves behind, in the letter and on the clipboard,
 * is checked after the callback.
 */
#include "letters/frm_nomirub.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "letters/tests/letters_fixture.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

class Mailing : public Posta {
protected:
    // Work and home differ on purpose: home has no province and no country, so switching address
    // also changes how the block breaks its lines. Without casa the home street stays empty.
    static data::ContactCard card(const QString& titolo, const QString& nome, const QString& via,
                                  const QString& casa = {}) {
        data::ContactCard c;
        c.titolo = titolo;
        c.nome = nome;
        c.work = {via, "Milano", "MI", "Italia", "20100", "02-1234", "01", "02-99", "", "02-77"};
        c.home = {casa, "Pavia", "", "", "27100", "0382-5", "", "", "", ""};
        return c;
    }

    // Opens the dialog from the letter window's toolbar and runs step on it.
    void mailing(frm_editor& w, const std::function<void(frm_nomirub&)>& step) {
        // Expectations inside step are silently skipped if the dialog never appears; seen turns
        // that into a failure. The callback has to be registered before the button opens the
        // dialog.
        bool seen = false;
        whenShown<frm_nomirub>(step, &seen);
        w.Toolbar1_ButtonClick("Mail");
        EXPECT_TRUE(seen);
    }

    static QStringList names(const frm_nomirub& d) {
        QStringList out;
        for (int i = 0; i < d.lst_nome->count(); ++i) out << d.lst_nome->item(i)->text();
        return out;
    }
};

TEST_F(Mailing, ListsEveryNameAndShowsTheFirstWorkAddress) {
    // Stored in reverse alphabetical order, so the expected list can only come from sorting.
    contact(card("Sig.", "VERDI", "Via Po 2"));
    contact(card("Dott.", "D'ANGELO", "Via Dante 5", "Via Casa 1"));
    contact(card("", "BIANCHI", "Corso Como 1"));
    frm_editor& w = open();
    mailing(w, [](frm_nomirub& d) {
        EXPECT_EQ(d.windowTitle(), "Indirizzi ");
        EXPECT_EQ(names(d), (QStringList{"BIANCHI", "D'ANGELO", "VERDI"}));
        EXPECT_EQ(d.lst_nome->currentRow(), 0);
        EXPECT_TRUE(d.opt_indi[0]->isChecked());
        // The block itself uses CR LF, while toPlainText gives back the same lines separated by a
        // bare LF.
        EXPECT_EQ(d.blocco(), "BIANCHI\r\nCorso Como 1\r\n20100 Milano MI\r\nItalia  Tel. 02-1234");
        EXPECT_EQ(d.pnl_sel->toPlainText(), "BIANCHI\nCorso Como 1\n20100 Milano MI\nItalia  Tel. 02-1234");

        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the list widget.
        clickOn(d.lst_nome->viewport(), Qt::LeftButton,
                d.lst_nome->visualItemRect(d.lst_nome->item(1)).center());
        EXPECT_EQ(d.blocco(), "Dott.D'ANGELO\r\nVia Dante 5\r\n20100 Milano MI\r\nItalia  Tel. 02-1234");
        // The home address at once, for the same name: no province, so the phone stays on the town line.
        clickOn(d.opt_indi[1]);
        EXPECT_EQ(d.blocco(), "Dott.D'ANGELO\r\nVia Casa 1\r\n27100 Pavia  Tel. 0382-5");
        clickOn(d.opt_indi[0]);
        EXPECT_EQ(d.blocco(), "Dott.D'ANGELO\r\nVia Dante 5\r\n20100 Milano MI\r\nItalia  Tel. 02-1234");
        d.cmd_annulla->click();
    });
}

TEST_F(Mailing, InserisciPutsTheBlockAtTheSelectionThroughTheClipboard) {
    contact(card("", "ROSSI", "Via Po 2"));
    frm_editor& w = open();
    write(w, "Spett.le\nXX\nOggetto");
    // "Spett.le" and its line break take positions 0 to 8, so 9 to 11 selects exactly "XX", which
    // the block must replace.
    select(w, 9, 11);
    mailing(w, [](frm_nomirub& d) { clickOn(d.cmd_exp); });
    // The inserted text ends with its own line break and the one after "XX" is still there, hence
    // the empty line before "Oggetto".
    EXPECT_EQ(text(w), "Spett.le\nROSSI\nVia Po 2\n20100 Milano MI\nItalia  Tel. 02-1234\n\nOggetto");
    EXPECT_EQ(QApplication::clipboard()->text(),
              "ROSSI\r\nVia Po 2\r\n20100 Milano MI\r\nItalia  Tel. 02-1234\r\n");
    // The caret after the inserted line break.
    EXPECT_EQ(w.txt->textCursor().position(), text(w).indexOf("\nOggetto"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A double click on a name inserts too.
    w.mnuFileNuovo_Click();
    mailing(w, [](frm_nomirub& d) {
        const QPoint at = d.lst_nome->visualItemRect(d.lst_nome->item(0)).center();
        QTest::mouseClick(d.lst_nome->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(d.lst_nome->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    });
    EXPECT_EQ(text(w), "ROSSI\nVia Po 2\n20100 Milano MI\nItalia  Tel. 02-1234\n");
}

TEST_F(Mailing, AnnullaAndEscLeaveTheLetterAndTheClipboard) {
    contact(card("", "ROSSI", "Via Po 2"));
    frm_editor& w = open();
    write(w, "lettera");
    // With "let" selected, an unwanted insertion would replace it and show up in the final text;
    // the clipboard marker does the same for an unwanted copy.
    select(w, 0, 3);
    QApplication::clipboard()->setText("appunti");
    mailing(w, [](frm_nomirub& d) { clickOn(d.cmd_annulla); });
    mailing(w, [](frm_nomirub& d) {
        d.lst_nome->setFocus();
        press(Qt::Key_Escape);
    });
    // Enter presses no button.
    mailing(w, [](frm_nomirub& d) {
        d.lst_nome->setFocus();
        press(Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(text(w), "lettera");
    EXPECT_EQ(QApplication::clipboard()->text(), "appunti");
}

TEST_F(Mailing, TwoContactsOfOneNameKeepTheirOwnAddresses) {
    contact(card("", "NERI", "Via Vecchia 1"));
    contact(card("", "NERI", "Via Nuova 2"));
    frm_editor& w = open();
    mailing(w, [](frm_nomirub& d) {
        // ASSERT_EQ returns only from this callback, not from the test. It guards the steps below,
        // which need two rows.
        ASSERT_EQ(names(d), (QStringList{"NERI", "NERI"}));
        EXPECT_TRUE(d.blocco().contains("Via Vecchia 1"));
        d.lst_nome->setFocus();
        // Both rows show the same text, so only the row moved to, from 0 to 1, can tell the two
        // contacts apart. A lookup by name would give the first address again.
        press(Qt::Key_Down);
        EXPECT_TRUE(d.blocco().contains("Via Nuova 2")) << d.blocco().toStdString();
        d.cmd_annulla->click();
    });
}

TEST_F(Mailing, AnEmptyPhoneBookInsertsOnlyALineBreak) {
    frm_editor& w = open();
    write(w, "ab");
    // An empty selection is just a caret between "a" and "b". The block is empty, so the closing
    // line break is all that gets inserted.
    select(w, 1, 1);
    mailing(w, [](frm_nomirub& d) {
        EXPECT_EQ(d.lst_nome->count(), 0);
        EXPECT_EQ(d.blocco(), "");
        d.cmd_exp->click();
    });
    EXPECT_EQ(text(w), "a\nb");
    EXPECT_TRUE(messages.shown().empty());
}

}  // namespace
}  // namespace vestaro::test
