/*
 * Exercises the letters editor window as a user would: menus, toolbars, format lists, clipboard,
 * files, closing and printing. The fixture opens the window and stands in for dialogs, messages,
 * sounds and printer; answers are queued before the command that needs them, and what was shown or
 * printed is read afterwards. Button and menu states are turned into short strings so that a whole
 * row is compared at once. Tests that type, click or look at the focus call show first. Positions
 * are document positions, where a paragraph end counts as one character.
 */
#include "letters/frm_editor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QTextBlock>
#include <QToolBar>

#include "letters/pulsante_formato.h"
#include "letters/tests/letters_fixture.h"
#include "phonebook/Phone.h"
#include "platform/ui/rtf.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

using Editor = Posta;

// The state of a toolbar button or menu item: "key+" enabled, "key-" disabled, "*" pressed.
QString stato_di(const QAction* action) {
    // A checked, enabled "Sinistra" reads "Sinistra+*"; a disabled, unchecked "find" reads
    // "find-".
    return action->objectName() + (action->isEnabled() ? "+" : "-") + (action->isChecked() ? "*" : "");
}

QStringList stati(const frm_editor& w, std::initializer_list<const char*> names, bool items) {
    // The flag chooses where the names are looked up: menu items when true, toolbar buttons when
    // false.
    QStringList out;
    for (const char* name : names) out << stato_di(items ? w.menuItem(name) : w.button(name));
    return out;
}

QStringList formatButtons(const frm_editor& w) {
    // The order matters to callers: entries 0 to 2 are the styles and 3 to 5 the alignments, which
    // tests take with mid.
    return stati(w,
                 {"Grass", "Corsivo", "Sottolineato", "Sinistra", "Centrato", "Destra", "Taglia", "Copia",
                  "Incolla", "annulla", "find"},
                 false);
}

QStringList editItems(const frm_editor& w) {
    // Items of the Modifica menu in menu order, without separators.
    return stati(
        w,
        {"mnuModAnnulla", "mnuModTaglia", "mnuModCopia", "mnuModIncolla", "mnuModFind", "mnuModRipetiTrova"},
        true);
}

// A letter whose characters from..to take a format.
void formatta(frm_editor& w, int from, int to, const QTextCharFormat& format) {
    QTextCursor cursor(w.txt->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    // Merging changes just the properties set in the format, so a size applied this way leaves
    // bold or font alone.
    cursor.mergeCharFormat(format);
}

QTextCharFormat punti(double size) {
    // Holds a size and nothing else, ready to be merged by formatta.
    QTextCharFormat f;
    f.setFontPointSize(size);
    return f;
}

TEST_F(Editor, OpensOnAnUntitledLetterWithTheControlsOfAnEmptyOne) {
    // The paste controls depend on the clipboard, so text left there by something else would
    // change the states expected below.
    QApplication::clipboard()->clear();
    frm_editor& w = open();
    EXPECT_EQ(w.windowTitle(), "Posta : Lettere & Mailing");
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(w.titolo->text(), "Testo");
    EXPECT_EQ(w.lettera->text(), " senzanome");
    EXPECT_EQ(w.documento(), "senzanome");
    EXPECT_EQ(w.cmb_font_size->currentText(), "12");
    EXPECT_EQ(w.cmb_font_size->count(), 15);
    EXPECT_EQ(w.cmb_font_size->itemText(14), "36");
    EXPECT_EQ(w.cmb_font_name->currentText(), "Courier New");
    EXPECT_EQ(w.pagina, PaginaLettera{});
    // On an untouched letter the toolbar's "annulla" is disabled while the menu's mnuModAnnulla is
    // enabled; the two lists pin that difference.
    EXPECT_EQ(formatButtons(w),
              (QStringList{"Grass+", "Corsivo+", "Sottolineato+", "Sinistra+*", "Centrato+", "Destra+",
                           "Taglia-", "Copia-", "Incolla-", "annulla-", "find-"}));
    EXPECT_EQ(editItems(w), (QStringList{"mnuModAnnulla+", "mnuModTaglia-", "mnuModCopia-", "mnuModIncolla-",
                                         "mnuModFind-", "mnuModRipetiTrova-"}));
    // The letter is laid out at the printed line's width: the paper less both margins.
    EXPECT_EQ(w.txt->lineWrapMode(), QTextEdit::FixedPixelWidth);
    // (12240 - 2880) / 15 = 624 pixels, plus the document margin on both sides.
    EXPECT_EQ(w.txt->lineWrapColumnOrWidth(),
              qRound((12240 - 2880) / 15.0 + 2 * w.txt->document()->documentMargin()));
    // The entry of the area already open is checked and cannot be chosen.
    EXPECT_TRUE(w.menuItem("MMail")->isChecked());
    EXPECT_FALSE(w.menuItem("MMail")->isEnabled());
}

TEST_F(Editor, MenusHoldEveryCommandWithItsShortcut) {
    frm_editor& w = open();
    // Each visible menu becomes one line of text, so a missing, renamed or reordered command shows
    // up in a single comparison.
    QStringList table;
    for (QAction* top : w.body()->menuBar()->actions()) {
        if (!top->menu() || !top->isVisible()) continue;
        QStringList items;
        for (QAction* item : top->menu()->actions()) {
            if (!item->isVisible()) continue;
            // Separators have no name or text, so a dash marks their place.
            QString entry = item->isSeparator() ? "-" : item->objectName() + "=" + item->text();
            if (!item->shortcut().isEmpty()) entry += " [" + item->shortcut().toString() + "]";
            items << entry;
        }
        table << top->text() + ": " + items.join(", ");
    }
    // Only the first three menus are compared; those after them are left out.
    EXPECT_EQ(
        table.mid(0, 3),
        (QStringList{
            "&File: MPhone=&Rubrica Telefonica, MMail=&Posta, MAge=&Agenda, MBudget=&Budget, "
            "MBilaf=Bilancio &Familiare, MBank=Flussi di &Danaro, -, mnuFileEsci=&Esci",
            "&Posta: mnuFileNuovo=&Nuovo documento [Ctrl+N], mnuFileApri=&Apri documento ... [Ctrl+F12], "
            "mnuFileSalva=&Salva documento [Shift+F12], mnuFileSnome=Salva &con nome..., -, "
            "mnuFileIndirizzi=&Mailing ..., -, mnuFileanteprima=Anteprima &di stampa, "
            "mnuFileStampa=Stam&pa documento [Ctrl+Shift+F12]",
            "&Modifica: mnuModAnnulla=Annulla [Ctrl+Z], -, mnuModTaglia=&Taglia [Ctrl+X], "
            "mnuModCopia=&Copia [Ctrl+C], mnuModIncolla=&Incolla [Ctrl+V], -, mnuModFind=Tro&va ... "
            "[Ctrl+F], "
            "mnuModRipetiTrova=Tro&va successivo [F3]",
        }));
    QStringList tips;
    // Separators and unnamed actions carry no command and are passed over.
    for (QAction* b : w.toolbar()->actions())
        if (!b->objectName().isEmpty() && !b->isSeparator()) tips << b->objectName() + "=" + b->toolTip();
    EXPECT_EQ(tips,
              (QStringList{"Nuovo=Nuovo", "Apri=Apri File", "Salva=Salva", "Stampa=Stampa",
                           "anteprima=Anteprima di Stampa", "Mail=Destinatari", "esci=Esci dall'Editor"}));
}

TEST_F(Editor, SizeListShowsTheNearestEntryWithoutChangingTheLetter) {
    frm_editor& w = open();
    write(w, "aaaa bbbb cccc");
    struct Case {
        double points;
        const char* shown;
    };
    // The entry is points / 2 - 4 with halves to even: 9 gives 0.5, entry 0; 11 gives 1.5, entry
    // 2; 13 gives 2.5, again entry 2. Size 7 gives -0.5 and still shows "8", 5 falls below the
    // list, and 40 stops at the last entry.
    const Case cases[] = {{9, "8"},   {11, "12"}, {13, "12"}, {40, "36"},
                          {36, "36"}, {7, "8"},   {5, ""},    {24, "24"}};
    for (const Case& c : cases) {
        formatta(w, 0, 14, punti(c.points));
        select(w, 0, 4);
        // The list may show a size the text does not have, such as "8" for 9 points; comparing the
        // HTML proves that showing it did not apply it.
        const QString before = w.txt->toHtml();
        // Called directly because the range is the same in each round, and selecting it again need
        // not count as a change.
        w.txt_SelChange();
        EXPECT_EQ(w.cmb_font_size->currentText(), c.shown) << c.points;
        EXPECT_EQ(w.txt->toHtml(), before) << c.points;
    }
    // The last case left the letter at 24 points. With characters 5 to 9 at 20, the range 2 to 7
    // holds both sizes and shows none, while 5 to 7 holds one.
    formatta(w, 5, 9, punti(20));
    select(w, 2, 7);
    EXPECT_EQ(w.cmb_font_size->currentText(), "");
    select(w, 5, 7);
    EXPECT_EQ(w.cmb_font_size->currentText(), "20");
}

TEST_F(Editor, PartlyBoldSelectionIsMixedAndAClickMakesItWhole) {
    show();
    frm_editor& w = open();
    write(w, "Gentile signora Rossi");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // "Gentile" is bold and the selection runs on to the end of "signora", so it holds both
    // values.
    formatta(w, 0, 7, bold);
    select(w, 0, 15);
    EXPECT_TRUE(w.stile("Grass")->misto());
    EXPECT_FALSE(w.stile("Corsivo")->misto());

    // The unpressed button becomes pressed, and bold goes to the whole selection.
    clickOn(w.stile("Grass"));
    EXPECT_FALSE(w.stile("Grass")->misto());
    EXPECT_TRUE(w.button("Grass")->isChecked());
    EXPECT_EQ(w.txt->textCursor().selectionStart(), 0);
    // A cursor reports the format of the character before it, so 1, 10 and 15 look at the first
    // word, the second word and the selection's last character.
    for (int at : {1, 10, 15}) {
        QTextCursor c(w.txt->document());
        c.setPosition(at);
        EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold) << at;
    }
    // With the selection now bold throughout, a second click takes bold away, also from "Gentile",
    // which had it at the start.
    clickOn(w.stile("Grass"));
    QTextCursor c(w.txt->document());
    c.setPosition(3);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Normal);
    // Past the selection nothing changed.
    c.setPosition(18);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
    // The clicks on the toolbar leave the keyboard in the letter.
    EXPECT_EQ(QApplication::focusWidget(), w.txt);
}

TEST_F(Editor, AlignmentGroupFollowsTheParagraphsSelected) {
    frm_editor& w = open();
    write(w, "primo\nsecondo");
    // "primo" takes positions 0 to 5 and the second paragraph starts at 6, so a bare caret at 8
    // centres "secondo" alone.
    select(w, 8, 8);
    w.tb_ButtonClick("Centrato");
    EXPECT_EQ(w.txt->document()->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    select(w, 0, 2);
    EXPECT_EQ(formatButtons(w).mid(3, 3), (QStringList{"Sinistra+*", "Centrato+", "Destra+"}));
    // Across both paragraphs one is left and one centred, so no button of the group is pressed.
    select(w, 2, 9);
    EXPECT_EQ(formatButtons(w).mid(3, 3), (QStringList{"Sinistra+", "Centrato+", "Destra+"}));
    // The command reaches both paragraphs, including the parts outside the selection, since
    // alignment belongs to the paragraph.
    w.tb_ButtonClick("Destra");
    EXPECT_EQ(formatButtons(w).mid(3, 3), (QStringList{"Sinistra+", "Centrato+", "Destra+*"}));
    select(w, 9, 9);
    EXPECT_EQ(formatButtons(w).mid(3, 3), (QStringList{"Sinistra+", "Centrato+", "Destra+*"}));
    // A click on the pressed button keeps it pressed.
    w.tb_ButtonClick("Destra");
    EXPECT_TRUE(w.button("Destra")->isChecked());
}

TEST_F(Editor, FontListShowsTheSelectionsFontAndAChoiceSetsIt) {
    show();
    frm_editor& w = open();
    write(w, "uno due");
    // The fonts listed depend on the machine, so the test takes whichever of the first two entries
    // is not the current one.
    const QString other = w.cmb_font_name->itemText(0) == w.cmb_font_name->currentText()
                              ? w.cmb_font_name->itemText(1)
                              : w.cmb_font_name->itemText(0);
    select(w, 4, 7);
    pick(w.cmb_font_name, other);
    EXPECT_EQ(QApplication::focusWidget(), w.txt);
    QTextCursor c(w.txt->document());
    // Position 6 reads the character before it, inside "due", which was selected when the font was
    // picked.
    c.setPosition(6);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), other);
    // "uno" kept the old font, so the whole range has two and the list goes blank.
    select(w, 0, 7);
    EXPECT_EQ(w.cmb_font_name->currentText(), "");
    // A bare caret inside "due" shows the font that text typed there would take.
    select(w, 5, 5);
    EXPECT_EQ(w.cmb_font_name->currentText(), other);
    // A size typed and taken sets it.
    select(w, 0, 3);
    clickOn(w.cmb_font_size);
    // The text in the box is selected so that the typed digits replace it instead of joining it.
    w.cmb_font_size->lineEdit()->selectAll();
    typeText("18");
    press(Qt::Key_Return);
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontPointSize(), 18);
}

TEST_F(Editor, CutCopyAndPasteCarryPlainTextThroughTheClipboard) {
    QApplication::clipboard()->clear();
    show();
    frm_editor& w = open();
    write(w, "Caro amico");
    EXPECT_FALSE(w.button("Incolla")->isEnabled());
    select(w, 0, 5);
    EXPECT_TRUE(w.button("Taglia")->isEnabled());
    EXPECT_TRUE(w.menuItem("mnuModCopia")->isEnabled());

    w.tb_ButtonClick("Copia");
    // The five characters include the space after "Caro".
    EXPECT_EQ(QApplication::clipboard()->text(), "Caro ");
    EXPECT_TRUE(w.button("Incolla")->isEnabled());
    EXPECT_TRUE(w.menuItem("mnuModIncolla")->isEnabled());
    // Ctrl+X in the letter is the window's Taglia.
    w.txt->setFocus();
    // The selection survived the copy, so the key cuts the same "Caro ".
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(text(w), "amico");
    EXPECT_EQ(QApplication::clipboard()->text(), "Caro ");
    EXPECT_FALSE(w.button("Taglia")->isEnabled());
    w.txt->moveCursor(QTextCursor::End);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(w), "amicoCaro ");

    // A clipboard without text disables Incolla at the next check, and the key pastes nothing.
    QApplication::clipboard()->clear();
    // Copying one letter first gives the clipboard text again, so the clearing that follows is a
    // real change from enabled to disabled.
    select(w, 0, 1);
    w.mnuModCopia_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "a");
    QApplication::clipboard()->clear();
    // The states are worked out when stato_clip runs, so the test calls it after changing the
    // clipboard itself.
    w.stato_clip();
    EXPECT_FALSE(w.menuItem("mnuModIncolla")->isEnabled());
    // "amico" stays selected and in place, because a paste with nothing to insert must not delete
    // the selection.
    select(w, 0, 5);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(w), "amicoCaro ");
    // Rich text from another program arrives as plain text.
    auto* mime = new QMimeData;
    // Both forms are offered, so the plain result below shows that the editor chose the text over
    // the HTML.
    mime->setHtml("<b>grassetto</b>");
    mime->setText("grassetto");
    // The clipboard takes ownership of the QMimeData, which is why it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
    w.stato_clip();
    // The five characters selected earlier are still selected, so "grassetto" replaces "amico".
    w.mnuModIncolla_Click();
    EXPECT_EQ(text(w), "grassettoCaro ");
    QTextCursor c(w.txt->document());
    c.setPosition(3);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(Editor, TabTypesATabInTheLetterAndMovesBetweenTheListsElsewhere) {
    show();
    frm_editor& w = open();
    clickOn(w.txt);
    typeText("a");
    press(Qt::Key_Tab);
    typeText("b");
    EXPECT_EQ(text(w), "a\tb");
    EXPECT_EQ(QApplication::focusWidget(), w.txt);
    clickOn(w.cmb_font_name);
    // The click opens the list; Escape closes it and leaves the focus on the box, where Tab can be
    // tried.
    press(Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), w.cmb_font_name);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.cmb_font_size);
}

TEST_F(Editor, OpeningAMissingFileSaysSoAndKeepsTheLetter) {
    frm_editor& w = open();
    write(w, "bozza");
    const QString missing = root.file("manca.rtf");
    dialogs.open(missing);
    // Opening the window may have played sounds; after this the list holds those of the failed
    // read.
    sounds.played.clear();
    w.Toolbar1_ButtonClick("Apri");
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    // This filter has no space before "(*.*)", while the save dialog's has one; both strings are
    // compared exactly.
    EXPECT_EQ(dialogs.fileDialogs()[0].filter, "Testi RTF|*.rtf|Testi ASCII|*.txt|Tutti i file(*.*)|*.*");
    EXPECT_EQ(messages.last().text, "Errore nella lettura del file " + QDir::toNativeSeparators(missing));
    EXPECT_EQ(messages.last().title, kAppTitle);
    EXPECT_EQ(soundNames(), QStringList{"Soundba"});
    // The old text, name and label all survive, so a failed read must not touch the letter before
    // the file has been read.
    EXPECT_EQ(text(w), "bozza");
    EXPECT_EQ(w.documento(), "senzanome");
    EXPECT_EQ(w.lettera->text(), " senzanome");
}

TEST_F(Editor, SaveOfAnUntitledLetterAsksForANameAndOpenReadsItBack) {
    frm_editor& w = open();
    write(w, "Gentile signora,\nLe scrivo.");
    const QString file = root.file("lettera.txt");
    dialogs.save(file);
    // The letter has no file yet, so the plain save command has to go through the save dialog.
    w.menuItem("mnuFileSalva")->trigger();
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_TRUE(dialogs.fileDialogs()[0].save);
    EXPECT_EQ(dialogs.fileDialogs()[0].filter, "Testi RTF|*.rtf|Testi ASCII|*.txt|Tutti i file (*.*)|*.*");
    EXPECT_EQ(w.documento(), file);
    EXPECT_EQ(w.lettera->text(), " lettera.txt");
    // A ".txt" name holds rich text all the same.
    EXPECT_TRUE(root.read("lettera.txt").startsWith("{\\rtf"));

    // The next save goes into the same file without a dialog.
    w.txt->moveCursor(QTextCursor::End);
    w.txt->insertPlainText(" Saluti.");
    w.Toolbar1_ButtonClick("Salva");
    // Still the one dialog of the first save.
    EXPECT_EQ(dialogs.fileDialogs().size(), 1u);

    // The letter goes back to untitled and empty, which disables find and both undo controls until
    // a file is opened.
    w.mnuFileNuovo_Click();
    EXPECT_EQ(text(w), "");
    EXPECT_EQ(w.lettera->text(), " senzanome");
    EXPECT_FALSE(w.button("find")->isEnabled());
    EXPECT_FALSE(w.button("annulla")->isEnabled());
    EXPECT_FALSE(w.menuItem("mnuModAnnulla")->isEnabled());
    dialogs.open(file);
    w.mnuFileApri_Click();
    // " Saluti." was added after the first save, so its presence proves that the second one
    // reached the file.
    EXPECT_EQ(text(w), "Gentile signora,\nLe scrivo. Saluti.");
    EXPECT_EQ(w.documento(), file);
    EXPECT_EQ(w.lettera->text(), " lettera.txt");
    EXPECT_TRUE(w.button("find")->isEnabled());
    EXPECT_TRUE(w.menuItem("mnuModAnnulla")->isEnabled());
    // Saving, starting anew and opening went through without a question or an error.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Editor, NewLetterStartsPlainInTheFirstFont) {
    frm_editor& w = open();
    write(w, "testo");
    select(w, 0, 5);
    // The style and the alignment are changed first so that a new letter carrying them over would
    // be noticed.
    w.tb_ButtonClick("Grass");
    w.tb_ButtonClick("Destra");
    w.mnuFileNuovo_Click();
    EXPECT_EQ(formatButtons(w).mid(0, 6),
              (QStringList{"Grass+", "Corsivo+", "Sottolineato+", "Sinistra+*", "Centrato+", "Destra+"}));
    EXPECT_EQ(w.cmb_font_name->currentText(), "Courier New");
    EXPECT_EQ(w.cmb_font_size->currentText(), "12");
    // The text is typed into the new letter to check the format it really gets, not just what the
    // buttons show.
    w.txt->insertPlainText("nuovo");
    const rtf::Letter letter = rtf::fromDocument(*w.txt->document());
    ASSERT_EQ(letter.paragraphs.size(), 1u);
    // The size is in half points: 24 stands for 12 points.
    EXPECT_EQ(letter.paragraphs[0].runs[0].format, (rtf::Format{"Courier New", 24, false, false, false}));
    EXPECT_EQ(letter.paragraphs[0].alignment, rtf::Alignment::Left);
}

TEST_F(Editor, AFailedSaveSaysSoAndKeepsTheDocument) {
    frm_editor& w = open();
    write(w, "lettera");
    const QString readOnly = root.file("sola_lettura");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // Read and enter rights without write rights make creating a file in the folder fail for an
    // ordinary user.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString plain = root.write("semplice.txt", "testo");
    // The read-only folder last: whoever may write anywhere writes into it too.
    const QString targets[] = {root.file("non_esiste/lettera.rtf"), plain + "/lettera.rtf",
                               readOnly + "/lettera.rtf"};
    for (const QString& file : targets) {
        SCOPED_TRACE(file.toStdString());
        dialogs.save(file);
        messages.clear();
        sounds.played.clear();
        const bool saved = w.save_as();
        // An account that ignores permissions, such as root, saves there successfully; the failure
        // checks do not apply, and being last, the changed document name disturbs no later target.
        if (saved && file.startsWith(readOnly)) continue;
        EXPECT_FALSE(saved);
        EXPECT_EQ(messages.last().text, "Errore nella scrittura del file " + QDir::toNativeSeparators(file));
        EXPECT_EQ(soundNames(), QStringList{"Soundba"});
        EXPECT_EQ(w.documento(), "senzanome");
        EXPECT_EQ(w.lettera->text(), " senzanome");
        EXPECT_EQ(text(w), "lettera");
    }
    // Write permission is given back so that the temporary folder can be removed.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Editor, ReplacingAFileAsksFirst) {
    frm_editor& w = open();
    write(w, "nuova");
    const QString file = root.write("vecchia.rtf", "{\\rtf1 vecchia}");
    // Two answers are queued, the file and then a cancel. With No to replacing, save_as ends false
    // and the file keeps its old content.
    dialogs.save(file).cancelSave();
    messages.answer(msg::No);
    EXPECT_FALSE(w.save_as());
    EXPECT_EQ(messages.last().text, QDir::toNativeSeparators(file) + " esiste gi\u00E0.\nSostituirlo?");
    EXPECT_EQ(root.read("vecchia.rtf"), "{\\rtf1 vecchia}");
    // The same file again, this time with Yes: the new letter takes the old one's place.
    dialogs.save(file);
    messages.answer(msg::Yes);
    EXPECT_TRUE(w.save_as());
    EXPECT_TRUE(root.read("vecchia.rtf").contains("nuova"));
}

TEST_F(Editor, EsciAsksAboutALetterWithTextAndYesMeansSaved) {
    struct Case {
        const char* what;
        const char* letter;
        int answer;          // 0: no question expected
        const char* chosen;  // the file the save dialog gives (null: cancelled), in the test's folder
        bool saved;          // the file is written
        bool stays;          // the window is still open afterwards
    };
    // An empty letter closes without a question. After Yes the window closes only if the save
    // succeeded, so a cancelled or failed one keeps the text.
    const Case cases[] = {
        {"empty letter", "", 0, nullptr, false, false},
        {"No", "testo", msg::No, nullptr, false, false},
        {"Yes, save cancelled", "testo", msg::Yes, nullptr, false, true},
        {"Yes, save failed", "testo", msg::Yes, "manca/lettera.rtf", false, true},
        {"Yes, saved", "testo", msg::Yes, "lettera.rtf", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frm_editor& w = open();
        write(w, c.letter);
        messages.clear();
        const QString file = c.chosen ? root.file(c.chosen) : QString();
        // An answer is queued just where a question is expected, so none is left over for the next
        // case.
        if (c.answer) messages.answer(c.answer);
        if (c.answer == msg::Yes) c.chosen ? dialogs.save(file) : dialogs.cancelSave();
        w.menuItem("mnuFileEsci")->trigger();
        // Lets a close that was put off to the event loop finish before the window is looked for.
        QCoreApplication::processEvents();
        if (c.answer) {
            ASSERT_GE(messages.shown().size(), 1u);
            // The first message is taken, not the last, because a failed save adds its own error
            // after the question.
            EXPECT_EQ(messages.shown()[0].text, "Vuoi salvare questo file prima di uscire");
            EXPECT_EQ(messages.shown()[0].title, "Uscita Editor");
            EXPECT_EQ(messages.shown()[0].style, msg::YesNo | msg::Question);
        } else {
            EXPECT_TRUE(messages.shown().empty());
        }
        EXPECT_EQ(finestra_area(kPosta) != nullptr, c.stays);
        // Without a chosen file the left side is false, matching the cases that save nothing.
        EXPECT_EQ(c.chosen && QFileInfo::exists(file), c.saved);
        if (c.stays) {
            EXPECT_EQ(text(w), c.letter);
            // A window that stayed open is closed here, so the next case starts from a new one.
            w.close();
        }
    }
}

TEST_F(Editor, PrintedLetterStaysInsideTheMarginsPageAfterPage) {
    // A wide, low sheet: 7920 twips high less two margins of 1440 leaves 5040 for text, too little
    // for thirty paragraphs, so the letter needs a second page.
    printer.area = QSizeF(11520, 7200);
    frm_editor& w = open();
    QStringList paragraphs;
    for (int i = 1; i <= 30; ++i)
        paragraphs << QString("Paragrafo %1 della lettera da stampare su due fogli.").arg(i);
    write(w, paragraphs.join('\n'));
    // Part of the first paragraph is selected to prove that printing ignores the selection.
    select(w, 3, 9);
    // A left margin different from the others shows that the page's own value is used, not the
    // initial one.
    w.pagina.margin_left = 1800;
    // A cancelled printer dialog must send no job; the print after it finds the printer untouched.
    dialogs.cancelPrint();
    w.Toolbar1_ButtonClick("Stampa");
    EXPECT_TRUE(printer.jobs.empty());

    w.menuItem("mnuFileStampa")->trigger();
    ASSERT_EQ(printer.jobs.size(), 1u);
    const PrintJob& job = printer.jobs[0];
    ASSERT_EQ(job.pages.size(), 2u);
    QStringList printed;
    for (const PrintedPage& page : job.pages) {
        ASSERT_EQ(page.richText.size(), 1u);
        for (const PrintedTextLine& line : page.richText[0].lines) {
            // Lines are measured from the printable area, margins from the paper's edge; the
            // offset brings both to the same origin. Half a twip is allowed for rounding.
            const QRectF onPaper = line.rect.translated(printer.offset);
            EXPECT_GE(onPaper.left(), 1800 - 0.5) << line.text.toStdString();
            EXPECT_GE(onPaper.top(), 1440 - 0.5);
            EXPECT_LE(onPaper.right(), 12240 - 1440 + 0.5);
            EXPECT_LE(onPaper.bottom(), 7920 - 1440 + 0.5);
            printed << line.text;
        }
    }
    // The whole letter, whatever was selected.
    EXPECT_EQ(printed.join(' ').simplified(), paragraphs.join(' ').simplified());
}

TEST_F(Editor, ItsShortcutsBelongToItsWindowOnly) {
    show();
    frm_editor& w = open();
    clickOn(w.txt);
    typeText("abc");
    // In its own window the key starts a new letter, which empties the text.
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(text(w), "");
    // Fresh text is needed for the second half: if the key reached the editor from the phone book,
    // this would vanish.
    typeText("abc");
    // Another area's window: the phone book's, as the program registers it.
    registra_rubrica();
    apri_rubrica();
    ASSERT_NE(finestra_area(kRubrica), nullptr);
    // The editor stays open behind; with the focus in the other window, the same key must leave
    // the letter alone.
    finestra_area(kRubrica)->setFocus();
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(text(w), "abc");
}

}  // namespace
}  // namespace vestaro::test
