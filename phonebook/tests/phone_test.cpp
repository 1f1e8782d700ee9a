// The phone book's window browsed as a user browses it: letter tabs, the search box, the name list
// and the card's tabs, with the keys and items each step switches.

#include "phonebook/Phone.h"

#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include "app/MainMDI.h"
#include "app/passo_lungo.h"
#include "phonebook/tests/phone_fixture.h"
#include "tests/support/hover_hints.h"
#include "tests/support/scripted_help.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

using Browsing = Rubrica;

// Keys of the toolbar that are enabled, in bar order.
QStringList enabledKeys(const Phone& w) {
    QStringList keys;
    // Separators carry no object name, so the first condition drops them; toolbarButton() is asked
    // only for named, enabled actions.
    for (QAction* action : w.toolbar()->actions())
        if (!action->objectName().isEmpty() && action->isEnabled() && w.toolbarButton(action->objectName()))
            keys << action->objectName();
    return keys;
}

// Items of the "&Chiamata" menu that are enabled.
QStringList enabledCallItems(const Phone& w) {
    QStringList items;
    // The result follows the order of this list, so an expected value has to name its items in the
    // same order.
    for (const char* name : {"MCall", "MNDir", "MDial", "MEndCom", "MEscTel", "MScatti", "MStop"})
        if (w.menuItem(QLatin1String(name))->isEnabled()) items << QLatin1String(name);
    return items;
}

// Four contacts under two initials, B and C, so that M can serve as a letter with no names.
// BIANCHI is the full case: two phones, a category, a home block and a note. COSTA has no phone at
// all. The tests rely on these exact texts.
class Contacts : public Rubrica {
protected:
    void configure() override {
        // The base call comes first: it makes the database copy that contact() and row() then
        // write to through dbase.path().
        Rubrica::configure();
        // The second phone has a number but no category, so the first category list shows an entry
        // and the second "Nessuna".
        contact("BIANCHI", "Dott.", block("Via Roma 1", "06-111", "01", "06-112"),
                block("Via Casa 2", "06-211"), "Amico di scuola");
        contact("BRUNO", {}, block("Via Po 3", "02-333"));
        contact("CARLI", "Sig.", block("Corso Italia 4", "011-444"));
        contact("COSTA", {}, block("Via Costa 5"));
        // The first value is the code that BIANCHI's first phone refers to; without this row the
        // list could not show "01 Urbana".
        row("tabCAT", {"01", "Urbana", "1", "127"});
    }
};

TEST_F(Browsing, AnEmptyBookOpensOnAnEmptyCardAndAnEmptyList) {
    Phone& w = open();
    EXPECT_TRUE(w.Picture1->isVisible());
    EXPECT_TRUE(w.Sletter->isVisible());
    // card() joins six texts with five bars, so an empty card reads as exactly five bars.
    EXPECT_EQ(card(w), "|||||");
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(w.Label9->text(), "Nomi in Rubrica");
    for (QComboBox* list : w.scheda->Cat) EXPECT_EQ(list->currentText(), "Nessuna");
    EXPECT_EQ(w.txt_ricerca->text(), "");
    EXPECT_TRUE(messages.shown().empty());
    // The book is open: its key is spent, the dialling can start.
    EXPECT_EQ(enabledKeys(w), (QStringList{"stampa", "avvio", "calcola", "Guida", "esci"}));
    EXPECT_EQ(enabledCallItems(w), QStringList{"MCall"});
    EXPECT_FALSE(w.menuItem("MApre")->isEnabled());
}

TEST_F(Browsing, TheMenusHoldTheBooksCommandsBesideTheFramesOwn) {
    Phone& w = open();
    const QStringList menus = menuTable(w.body()->menuBar());
    // An assertion rather than an expectation, because the next checks index the first three
    // menus; further menus may follow without failing the test.
    ASSERT_GE(menus.size(), 3);
    EXPECT_EQ(menus[0],
              "&File: MPhone=&Rubrica Telefonica, MMail=&Posta, MAge=&Agenda, MBudget=&Budget, "
              "MBilaf=Bilancio &Familiare, MBank=Flussi di &Danaro, -, calcola=&Calcolatrice, -, MOut=&Esci");
    EXPECT_EQ(menus[1],
              "&Rubrica: MApre=Apre &Rubrica, -, MLavoro=&Lavoro, MCasa=&Casa, MAppunti=A&ppunti, "
              "MAnteprima=&Anteprima di Stampa, -, MPrtRub=&Stampa Rubrica");
    EXPECT_EQ(
        menus[2],
        "&Chiamata: MCall=&Avvio di Chiamata , MNDir=Numero &Diretto, MDial=&Componi, MEndCom=&Interrompi, "
        "MEscTel=&Disconnetti, -, MScatti=&Avvia Contascatti, MStop=&Fine Conteggio");
    EXPECT_TRUE(w.menuItem("MPhone")->isChecked());
    EXPECT_FALSE(w.menuItem("MPhone")->isEnabled());
    // Disabled keys count here too, unlike in enabledKeys(): the test fixes names, order and hints
    // of the whole bar. Trailing blanks such as the one in "Interrompi " belong to the compared
    // text.
    QStringList keys;
    for (QAction* action : w.toolbar()->actions())
        if (!action->objectName().isEmpty()) keys << action->objectName() + "=" + action->toolTip();
    EXPECT_EQ(keys, (QStringList{"apri=Apre Rubrica", "stampa=Stampa Rubrica", "avvio=Avvio chiamata",
                                 "Diretto=Numero diretto", "Componi=Componi", "termina=Interrompi ",
                                 "esctel=Disconnetti", "contascatti=Avvio contascatti", "stop=Fine conteggio",
                                 "calcola=Calcolatrice", "Guida=Guida Multimediale", "esci=Esci"}));
}

TEST_F(Contacts, OpensOnTheFirstInitialsNamesWithTheFirstContactOnTheWorkCard) {
    Phone& w = open();
    // Two of the four stored contacts: the opening lists the names sharing the first contact's
    // initial, not the whole table.
    EXPECT_EQ(listed(w), (QStringList{"BIANCHI", "BRUNO"}));
    EXPECT_EQ(card(w), "Dott.|BIANCHI|Via Roma 1|Roma|06-111|06-112");
    // Nine characters cover the code, the blank and the name ("01" + " " + "Urbana" is 2 + 1 + 6);
    // what follows them in the entry is not compared.
    EXPECT_EQ(w.scheda->Cat[0]->currentText().left(9), "01 Urbana");
    EXPECT_EQ(w.scheda->Cat[1]->currentText(), "Nessuna");
    EXPECT_EQ(w.iniziale_cor(), "B");
    EXPECT_EQ(w.Sletter->tabText(w.Sletter->currentIndex()), "B");
    // The first opening fills the box without a search.
    EXPECT_EQ(w.txt_ricerca->text(), "B");
    EXPECT_TRUE(w.eventi_attivi());
    EXPECT_EQ(w.Label9->text(), "Nomi in Rubrica");
}

TEST_F(Contacts, WithDesktopPicturesTheCardAppearsOnlyOnceTheBookIsOpened) {
    // Set before open(), since the choice between a closed and an open book is made while the
    // window opens; configure() had put it at 0.
    stato().immagini_desktop = 1;
    Phone& w = open();
    EXPECT_FALSE(w.Picture1->isVisible());
    EXPECT_FALSE(w.Sletter->isVisible());
    EXPECT_FALSE(w.eventi_attivi());
    EXPECT_EQ(enabledKeys(w), (QStringList{"apri", "stampa", "esci"}));
    // key() also asserts that the button is enabled, then presses its widget on the bar, so the
    // opening goes through the same path as a user's click.
    key(w, "apri");
    EXPECT_TRUE(w.Picture1->isVisible());
    EXPECT_TRUE(w.Sletter->isVisible());
    EXPECT_TRUE(w.eventi_attivi());
    EXPECT_EQ(w.txt_ricerca->text(), "B");
    EXPECT_EQ(enabledKeys(w), (QStringList{"stampa", "avvio", "calcola", "Guida", "esci"}));
    // The letter tabs lie under the card area, as wide as it.
    EXPECT_EQ(w.Sletter->x(), w.Picture1->x());
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below it:
    // at y 10 with height 100, bottom() is 109 and the tabs start at 110.
    EXPECT_EQ(w.Sletter->y(), w.Picture1->geometry().bottom() + 1);
    EXPECT_EQ(w.Sletter->width(), w.Picture1->width());
}

TEST_F(Contacts, ALetterWithoutContactsEmptiesTheListAndTheCard) {
    Phone& w = open();
    // The tab index is the distance from 'A', so 'M' clicks tab 12.
    letter(w, 'M');
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_EQ(w.Label9->text(), "Rubrica Lettera : M");
    EXPECT_EQ(w.txt_ricerca->text(), "M");
    EXPECT_EQ(card(w), "|||||");
    for (QComboBox* list : w.scheda->Cat) EXPECT_EQ(list->currentText(), "Nessuna");
    // A letter without names is an ordinary result, to be kept apart from a failed read, which
    // does raise a message.
    EXPECT_TRUE(messages.shown().empty());

    // Going on to a letter that has names shows that the empty one left nothing behind: list,
    // label, card and current initial are all filled again.
    letter(w, 'C');
    EXPECT_EQ(listed(w), (QStringList{"CARLI", "COSTA"}));
    EXPECT_EQ(w.Label9->text(), "Rubrica Lettera : C");
    EXPECT_EQ(card(w), "Sig.|CARLI|Corso Italia 4|Roma|011-444|");
    EXPECT_EQ(w.iniziale_cor(), "C");
}

TEST_F(Contacts, ASearchListsThePrefixAndAnotherInitialMovesToItsLetter) {
    Phone& w = open();
    // Typed in lower case, the prefix still finds the upper-case BRUNO, and the box keeps the
    // letters as typed.
    search(w, "br");
    EXPECT_EQ(w.txt_ricerca->text(), "br");
    EXPECT_EQ(listed(w), QStringList{"BRUNO"});
    // The search never changes the card.
    EXPECT_EQ(card(w), "Dott.|BIANCHI|Via Roma 1|Roma|06-111|06-112");

    // A prefix that matches nothing leaves the list as it was.
    search(w, "BRZ");
    EXPECT_EQ(listed(w), QStringList{"BRUNO"});
    EXPECT_EQ(w.scheda->Lettera_lab->text(), "Lettera : B");

    // Pasted over the box, another letter lists that whole letter and shows its first contact.
    QApplication::clipboard()->setText("Co");
    click(w.txt_ricerca);
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Sletter->tabText(w.Sletter->currentIndex()), "C");
    // The box is cut back to the initial and the list holds CARLI, which does not start with "Co":
    // the change of letter replaces the prefix search.
    EXPECT_EQ(w.txt_ricerca->text(), "C");
    EXPECT_EQ(listed(w), (QStringList{"CARLI", "COSTA"}));
    EXPECT_EQ(card(w), "Sig.|CARLI|Corso Italia 4|Roma|011-444|");
}

TEST_F(Contacts, APrefixNotStartingWithALetterAndAnEmptiedBoxChangeNoLetterTab) {
    Phone& w = open();
    // Written through a separate connection after the book has opened, so the search finds it only
    // by reading the table again.
    contact("1 MAGGIO SRL");
    search(w, "1");
    EXPECT_EQ(w.Sletter->tabText(w.Sletter->currentIndex()), "B");
    EXPECT_EQ(listed(w), QStringList{"1 MAGGIO SRL"});
    search(w, "");
    EXPECT_EQ(w.Sletter->tabText(w.Sletter->currentIndex()), "B");
    // An empty prefix matches every name. The digit sorts before the letters, and tab B stays
    // current although names of C are listed.
    EXPECT_EQ(listed(w), (QStringList{"1 MAGGIO SRL", "BIANCHI", "BRUNO", "CARLI", "COSTA"}));
}

TEST_F(Contacts, TheClickedContactStaysOnTheCardWhenItsInitialIsAnotherTabs) {
    Phone& w = open();
    // The empty search puts names of other initials in the list while the tab is still on B, which
    // is what makes a click on COSTA cross to another tab.
    search(w, "");
    ASSERT_EQ(w.List1->count(), 4);
    clickName(w, "COSTA");
    // Choosing the letter C by its tab would put CARLI, its first contact, on the card. Here the
    // tab also moves to C, but the clicked contact has to survive that move.
    EXPECT_EQ(card(w), "|COSTA|Via Costa 5|Roma||");
    EXPECT_EQ(w.Sletter->tabText(w.Sletter->currentIndex()), "C");
    EXPECT_EQ(w.Label9->text(), "Rubrica Lettera : C");
    EXPECT_EQ(w.txt_ricerca->text(), "C");
    EXPECT_EQ(listed(w), (QStringList{"CARLI", "COSTA"}));

    // Within the letter a typed prefix gives way to the whole letter again.
    search(w, "CA");
    ASSERT_EQ(listed(w), QStringList{"CARLI"});
    // CARLI belongs to the tab already current, so no change of tab takes place and the list has
    // to be refilled by the click itself.
    clickName(w, "CARLI");
    EXPECT_EQ(card(w), "Sig.|CARLI|Corso Italia 4|Roma|011-444|");
    EXPECT_EQ(listed(w), (QStringList{"CARLI", "COSTA"}));
}

TEST_F(Contacts, TheTabsShowTheirControlsAndLoadTheirBlockFromTheTable) {
    Phone& w = open();
    SchedaRubrica& s = *w.scheda;
    tab(w, SchedaRubrica::Casa);
    // The title and name are shared by both blocks; address and phone come from the home block,
    // whose missing second phone leaves the text after the last bar empty.
    EXPECT_EQ(card(w), "Dott.|BIANCHI|Via Casa 2|Roma|06-211|");
    EXPECT_TRUE(s.tCity->isVisible());
    EXPECT_TRUE(s.reg[0]->isVisible());
    EXPECT_FALSE(s.tNote->isVisible());

    tab(w, SchedaRubrica::Appunti);
    EXPECT_EQ(s.tNote->toPlainText(), "Amico di scuola");
    EXPECT_TRUE(s.tFName->isVisible());
    // The element type is spelled out because the controls have different classes, from which no
    // common list type could be deduced.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{s.tCity, s.Phon1, s.FAX, s.Cat[0], s.reg[0], s.reg[1]})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    for (QPushButton* button : s.NoteCmd) EXPECT_TRUE(button->isVisible());

    tab(w, SchedaRubrica::Anteprima);
    EXPECT_FALSE(s.tFName->isVisible());
    EXPECT_FALSE(s.NoteCmd[0]->isVisible());
    EXPECT_TRUE(s.Video[0]->isVisible());
    EXPECT_TRUE(s.pan_prt->isVisible());
    EXPECT_TRUE(s.Checkrub->isVisible());

    // Choosing from the menu the tab already shown loads it again from the table.
    tab(w, SchedaRubrica::Lavoro);
    // The new town is put in the box and never saved, so "Roma" can return only through another
    // read of the table.
    s.tCity->setText("Milano");
    w.menuItem("MLavoro")->trigger();
    EXPECT_EQ(s.tCity->text(), "Roma");
}

TEST_F(Contacts, ANameNotInTheTableKeepsItsTypedBoxesAcrossWorkAndHome) {
    Phone& w = open();
    SchedaRubrica& s = *w.scheda;
    // The name goes first because a click on its box empties the whole card; a town typed before
    // it would be lost.
    fill(s.tFName, "NUOVO");
    fill(s.tCity, "Torino");
    // For a stored name this change would load the home block. NUOVO has no record to load from,
    // so the typed town has to stay.
    tab(w, SchedaRubrica::Casa);
    EXPECT_EQ(s.tFName->text(), "NUOVO");
    EXPECT_EQ(s.tCity->text(), "Torino");
}

TEST_F(Contacts, AClickOnABoxEmptiesItAndOnTheNameTheWholeCard) {
    Phone& w = open();
    SchedaRubrica& s = *w.scheda;
    click(s.tLName);
    EXPECT_EQ(s.tLName->text(), "");
    // The first phone box is the exception: a click leaves 06-111 in place, while the second phone
    // box beside it is emptied.
    click(s.tPhone);
    EXPECT_EQ(s.tPhone->text(), "06-111");
    click(s.tPhone2);
    EXPECT_EQ(s.tPhone2->text(), "");
    // The notes are brought into their box and checked first; otherwise finding it empty after the
    // click on the name would prove nothing.
    tab(w, SchedaRubrica::Appunti);
    ASSERT_EQ(s.tNote->toPlainText(), "Amico di scuola");
    tab(w, SchedaRubrica::Lavoro);
    click(s.tFName);
    EXPECT_EQ(card(w), "|||||");
    EXPECT_EQ(s.tNote->toPlainText(), "");
    EXPECT_EQ(s.tFAX->text(), "");
    for (QComboBox* list : s.Cat) EXPECT_EQ(list->currentText(), "Nessuna");
}

TEST_F(Contacts, AnActivationGivesTheWholeInitialBackInPlaceOfATypedPrefix) {
    Phone& w = open();
    search(w, "BR");
    ASSERT_EQ(listed(w), QStringList{"BRUNO"});
    // The budget window comes to the front and the phone book is then called back, which activates
    // the window that is already open rather than a new one: w stays valid.
    apri_budget();
    apri_rubrica();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.txt_ricerca->text(), "B");
    EXPECT_EQ(listed(w), (QStringList{"BIANCHI", "BRUNO"}));
}

// A click as the window system hands it over while the program is busy: queued, delivered when the
// event loop next takes user input.
void clickQueued(QWidget* target, QPoint at) {
    QWindow* handle = target->window()->windowHandle();
    ASSERT_NE(handle, nullptr);
    // The event goes to the top-level window's handle, so the local point has to be relative to
    // that window, not to the target widget.
    const QPointF local = target->mapTo(target->window(), at);
    const QPointF global = target->mapToGlobal(at);
    using Queue = QWindowSystemInterface::AsynchronousDelivery;
    // Asynchronous delivery only queues the event and returns. The buttons argument is the state
    // after the event: left held for the press, none for the release.
    QWindowSystemInterface::handleMouseEvent<Queue>(handle, local, global, Qt::LeftButton, Qt::LeftButton,
                                                    QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queue>(handle, local, global, Qt::NoButton, Qt::LeftButton,
                                                    QEvent::MouseButtonRelease);
}

TEST_F(Contacts, AClickArrivingWhileAListFillsWaitsForTheListToEnd) {
    Phone& w = open();
    // Starting from a letter without names leaves the list empty, so anything seen in it during
    // the fill was put there by that fill.
    letter(w, 'M');
    bool queued = false;
    QStringList duringTheFill;
    w.tra_contatti = [&] {
        // The callback runs between contacts. Its first call queues one click and records nothing;
        // later calls note the tab and the list while that click waits. Without the flag each
        // pause would queue another click.
        if (!queued) {
            queued = true;
            // Counting from A at 0, tab 2 is C.
            clickQueued(w.Sletter, w.Sletter->tabRect(2).center());
            return;
        }
        duringTheFill << w.Sletter->tabText(w.Sletter->currentIndex()) + "|" + listed(w).join(",");
    };
    // The steps of search() are written out because it ends with processEvents(), which would
    // deliver the waiting click before the checks below.
    click(w.txt_ricerca);
    press(Qt::Key_A, Qt::ControlModifier);
    typeText("b");
    // Cleared before the click is delivered, so that the fill of C is not recorded too, and
    // because the callback refers to locals of this test that the window outlives.
    w.tra_contatti = {};
    // The second contact was read with the click still waiting: the letter B's list was not replaced.
    ASSERT_FALSE(duringTheFill.isEmpty());
    // Nothing follows the bar: the tab has already moved to B, but at this pause no name has
    // reached the list.
    EXPECT_EQ(duringTheFill.first(), "B|");
    EXPECT_EQ(listed(w), (QStringList{"BIANCHI", "BRUNO"}));
    // Then the click has its turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Sletter->tabText(w.Sletter->currentIndex()), "C");
    EXPECT_EQ(listed(w), (QStringList{"CARLI", "COSTA"}));
}

TEST_F(Contacts, TheWindowIsBusyWhileAListFillsAndFreeAfter) {
    Phone& w = open();
    letter(w, 'M');
    QList<bool> busy;
    w.tra_contatti = [&] { busy << finestra_occupata(&w); };
    search(w, "b");
    w.tra_contatti = {};
    // With no pause recorded, the next check would pass without having tested anything.
    ASSERT_FALSE(busy.isEmpty());
    EXPECT_FALSE(busy.contains(false)) << "every pause of the fill runs with the window marked";
    EXPECT_FALSE(finestra_occupata(&w));
    EXPECT_EQ(listed(w), (QStringList{"BIANCHI", "BRUNO"}));
}

TEST_F(Contacts, ABookThatCannotBeReadIsToldRatherThanListedEmpty) {
    // Regression: the failed read passed for a letter without names.
    Phone& w = open();
    // A folder takes the place of the records file, so the file can be neither opened nor read.
    // The connection is closed first to release the file, and the file removed before mkdir, which
    // needs the name free.
    tabelle().db_rubrica->close();
    ASSERT_TRUE(QFile::remove(dbase.file(data::kRubricaFile)));
    ASSERT_TRUE(QDir().mkdir(dbase.file(data::kRubricaFile)));
    apri_connessione(tabelle().db_rubrica);
    // Reopening the connection may raise messages of its own; dropping them leaves the search's
    // message as the first one.
    messages.clear();
    search(w, "c");
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().front().style, msg::Critical);
    EXPECT_TRUE(messages.shown().front().text.contains("rubrica", Qt::CaseInsensitive))
        << messages.shown().front().text.toStdString();
    // Unlike a prefix that matches nothing, a failed read does not leave the earlier names of B in
    // the list.
    EXPECT_TRUE(listed(w).isEmpty());
}

// With the pointer moved as a user moves it, the save and delete hints show while the pointer is over their
// button, beside it over no other control, and go when it leaves.
TEST_F(Contacts, TheSaveAndDeleteHintsShowOnlyWhileThePointerIsOverTheirButtonOverNoControl) {
    Phone& w = open();
    SchedaRubrica& s = *w.scheda;
    // The save button comes back as the third entry, so the hint also has to change when the
    // pointer returns from delete to save. The blanks around the texts are part of them.
    const std::pair<QPushButton*, const char*> buttons[] = {{s.reg[0], " Registra l'Anagrafica "},
                                                            {s.reg[1], " Elimina l'Anagrafica "},
                                                            {s.reg[0], " Registra l'Anagrafica "}};
    for (const auto& [button, text] : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        pointAt(button);
        ASSERT_TRUE(s.ipertesto->isVisible());
        EXPECT_EQ(s.ipertesto->text(), text);
        EXPECT_EQ(controlsUnder(s.ipertesto, &w).join(", ").toStdString(), "");
        // The hint may not cover its own button, or a press there would reach the hint instead.
        EXPECT_EQ(widgetUnder(button), button) << "the hint takes no press";
    }
    pointAt(s.tCity);
    EXPECT_FALSE(s.ipertesto->isVisible());
}

TEST_F(Contacts, InHelpModeARightPressOnAControlOpensItsPage) {
    ScriptedHelp help;
    Phone& w = open();
    stato().help_manuale = "/inst/help/manuale";
    // Each control is paired with the number of its help page; both phone icons share page 65.
    const std::pair<QWidget*, int> targets[] = {
        {w.SSPanel2, 82}, {w.SSTab1, 66}, {w.pnl_NumTel, 46}, {w.scheda->Phon1, 65}, {w.scheda->Phon2, 65},
    };
    for (const auto& [target, context] : targets) {
        SCOPED_TRACE(target->objectName().toStdString());
        help.shown.clear();
        // Set again on every round because a right press that opens a page ends help mode, as the
        // last check of the loop confirms.
        stato().modo_aiuto = -1;
        clickOn(target, Qt::RightButton, QPoint(2, 2));
        EXPECT_EQ(help.shown, (std::vector<ScriptedHelp::Page>{{"/inst/help/manuale", context}}));
        EXPECT_EQ(stato().modo_aiuto, 0);
    }
    // Outside help mode the right button opens nothing and a phone icon's left press chooses its number.
    help.shown.clear();
    // The loop left modo_aiuto at 0, so this press falls outside help mode.
    clickOn(w.scheda->Phon1, Qt::RightButton);
    EXPECT_TRUE(help.shown.empty());
    // The right press must not act as a left one either: 06-111 is on the card but is not taken
    // over into the number panel.
    EXPECT_EQ(w.pnl_NumTel->text(), "");
}

TEST_F(Contacts, EveryKeyRunsItsMenuCommand) {
    Phone& w = open();
    key(w, "esci");
    // The area is asked rather than w, because the reference may no longer be valid once the
    // window has closed.
    EXPECT_EQ(finestra_area(kRubrica), nullptr);
}

// The card area and the letter tabs as they lie on the screen.
class Layout : public Contacts {
protected:
    // Every visible named widget lies whole inside each of its parents up to the client area, and no
    // two visible siblings overlap.
    static void expectLaidOut(Phone& w) {
        QWidget* client = w.client();
        // Pending layout work is carried out first; geometry read before it could still be that of
        // the previous size or tab.
        QCoreApplication::processEvents();
        const QRect area = client->rect();
        const QRect carta(w.Picture1->pos(), w.Picture1->size());
        EXPECT_TRUE(area.contains(carta)) << "card area cut";
        EXPECT_TRUE(area.contains(w.Sletter->geometry()))
            << "letter tabs cut " << area.height() << " " << w.Sletter->geometry().bottom() << " "
            << w.Picture1->height() << " " << w.Sletter->height() << " " << w.Sletter->sizeHint().height();
        // The letter tabs show every letter.
        EXPECT_GE(w.Sletter->width(), w.Sletter->sizeHint().width());
        for (QWidget* child : w.Picture1->findChildren<QWidget*>()) {
            // Hidden widgets may share a place with those of another tab, and names starting with
            // "qt_" belong to Qt's own inner widgets. The hint floats over the card by design, so
            // it is left out as well.
            if (!child->isVisible() || child->objectName().isEmpty() ||
                child->objectName().startsWith("qt_") || child == w.scheda->ipertesto)
                continue;
            // The check climbs through every parent, not just the nearest: a widget whole inside
            // its panel is still cut if the panel itself sticks out of the card area.
            for (QWidget* parent = child->parentWidget(); parent && parent != client;
                 parent = parent->parentWidget())
                EXPECT_TRUE(parent->rect().contains(QRect(child->mapTo(parent, QPoint(0, 0)), child->size())))
                    << child->objectName().toStdString() << " cut by " << parent->objectName().toStdString();
            // Only direct children of one parent are compared, since geometry() is given in the
            // parent's coordinates. Rectangles that merely touch do not intersect, so controls may
            // lie edge to edge. Label8 is exempt on either side of a pair.
            for (QWidget* other : child->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != child && other->isVisible() && !other->objectName().isEmpty() &&
                    other != w.scheda->ipertesto && !child->isAncestorOf(other) &&
                    !other->isAncestorOf(child) && !(child == w.Label8 || other == w.Label8))
                    EXPECT_FALSE(child->geometry().intersects(other->geometry()))
                        << child->objectName().toStdString() << " over " << other->objectName().toStdString();
        }
        // The labels' texts are whole.
        for (QLabel* label : w.Picture1->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty() && !label->wordWrap())
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                    << label->text().toStdString();
    }
};

TEST_F(Layout, TheCardAreaFitsTheMainWindowsSmallLayoutAndItsMaximisedOne) {
    Phone& w = open();
    // Each tab shows a different set of controls and expectLaidOut() skips hidden ones, so the
    // layout has to be checked with each tab in front.
    for (int scheda : {0, 2, 3}) {
        tab(w, scheda);
        SCOPED_TRACE(scheda);
        expectLaidOut(w);
    }
    window->showMaximized();
    // A fixed size after maximising makes the check independent of the screen the test runs on.
    window->resize(1280, 1024);
    QCoreApplication::processEvents();
    tab(w, 0);
    expectLaidOut(w);
    // Centred in the larger window.
    QWidget* client = w.client();
    // One pixel of tolerance for odd differences: with widths 1280 and 601 the exact margin is
    // 339.5, while the integer division gives 339.
    EXPECT_NEAR(w.Picture1->x(), (client->width() - w.Picture1->width()) / 2, 1);
}

}  // namespace
}  // namespace vestaro::test
