/*
 * Drives the banking window through its real widgets, over dBase tables that a test fills itself,
 * and checks both what the user reads (labels, grid cells, balances, message boxes) and what ends
 * up stored. A test usually writes its accounts, movements and remembered choices first, then
 * opens the window, so that loading picks them up. Answers to the window's questions are queued
 * before the click that asks them, and the messages are read afterwards. The tests follow the
 * window from its opening and hints to the journal with its balances, then to the registries of
 * accounts and cards, and end with the cash holders.
 */
#include "flows/assegni.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "app/Form1.h"
#include "app/cifre_griglia.h"
#include "app/date_picker.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/calcolatrice.h"
#include "app/families/guida_video.h"
#include "app/families/pannello_immagine.h"
#include "app/table_handles.h"
#include "data/flows_records.h"
#include "flows/pagina_carta.h"
#include "flows/pagina_cassa.h"
#include "flows/pagina_conto.h"
#include "flows/pannello_opzioni.h"
#include "flows/tests/flows_fixture.h"
#include "flows/vista_giornale.h"
#include "platform/runtime/basic.h"
#include "tests/support/failing_writes.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

// The main window shown, as a user has it: presses land on what lies under the pointer.
class Assegni : public Flows {
protected:
    // The base set-up runs first, since the window shown here is taken from it. A fatal failure in
    // SetUp makes gtest skip the test body, so no test presses buttons in a window that did not
    // come up.
    void SetUp() override {
        Flows::SetUp();
        ASSERT_TRUE(showActive(window.get()));
    }
};

// The background a field takes when the window refuses its content; compared with base().
const QColor kCyan(0, 255, 255);
// The account used throughout. Tests that need a second one often add IT000, which sorts before
// it, so that a window falling back on the first entry of a list would be found out.
const QString kConto = QStringLiteral("IT001");

// The event goes straight to the given widget, at a fixed point inside it, without looking for a
// child under that point. It is delivered synchronously, so the handler has run when press()
// returns. There is no release, so this serves what reacts to the press itself; buttons are
// clicked by other means.
void press(QWidget* widget, Qt::MouseButton button) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)), button,
                      button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Picks a day in the date picker that a right press on the panel opens.
void pick(DatePanel* panel, const QDate& day) {
    // The timer has to be set before the press. The picker is modal and runs its own event loop
    // inside press(), and that loop is where the zero timer fires; set afterwards, it would wait
    // for a picker that nobody closes.
    QTimer::singleShot(0, [day] {
        auto* picker = qobject_cast<Form1*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        // Emitting the calendar's signal chooses the day without depending on where the calendar
        // draws it or which month it shows.
        emit picker->Calendar1->clicked(day);
    });
    press(panel, Qt::RightButton);
}

// No button is held, as in a real hover. QApplication does not hand such a move to a widget that
// has no mouse tracking, so a hint that appears after this also shows that tracking is on.
void moveOver(QWidget* widget) {
    QMouseEvent event(QEvent::MouseMove, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Reads the colour from the palette, so nothing has to be painted before a refused field can be
// recognised.
QColor base(const QWidget* widget) { return widget->palette().color(QPalette::Base); }

// --- Load and openings -------------------------------------------------------------------------------

TEST_F(Assegni, OpensThroughTheAreaOpenerOnItsPictureWithTheDefaultPeriod) {
    // The period runs from the first day of the month three months back up to today. For 15
    // February 2027, three months back is November of the year before, hence 01-nov-2026; the
    // other two cases stay inside one year. The month names are the Italian abbreviations.
    struct Case {
        QDate today;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {QDate(2027, 2, 15), "01-nov-2026", "15-feb-2027"},
        {QDate(2027, 4, 15), "01-gen-2027", "15-apr-2027"},
        {QDate(2026, 12, 21), "01-set-2026", "21-dic-2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // The clock is set before the window opens, because the expected dates are those of the
        // opening day.
        Clock::set(QDateTime(c.today, QTime(9, 0)));
        assegni& w = open();
        EXPECT_EQ(w.windowTitle(), "Flussi di Danaro");
        EXPECT_EQ(w.pnl_dadata->text(), c.from);
        EXPECT_EQ(w.pnl_adata->text(), c.to);
        // At the opening the picture is in front and the main panel is hidden. The commands that
        // work on an account, card or holder stay disabled until the view is opened; opening it
        // and leaving are possible.
        EXPECT_TRUE(w.pangrid->isHidden());
        for (const char* key : {"apre", "uscita"}) EXPECT_TRUE(w.toolbarButton(key)->isEnabled()) << key;
        for (const char* key : {"apertura", "Bancomat", "Carta", "Cassa", "movimenti", "Giroconto", "guida"})
            EXPECT_FALSE(w.toolbarButton(key)->isEnabled()) << key;
        EXPECT_FALSE(w.menuItem("Movim_cmd")->isEnabled());
        w.close();
        // Events still queued by the close are run before the area is checked. A null window then
        // proves that the next pass opens a new one under its own date instead of finding this
        // one.
        QCoreApplication::processEvents();
        EXPECT_EQ(finestra_area(kBanca), nullptr);
    }
}

// The remembered number is IT001, the second entry of the list, so the header of Rossi Mario can
// come from the memo alone and not from a default on the first entry, which is Bianchi Luca.
TEST_F(Assegni, AccountViewRestoresTheLastAccountShownWithItsHeader) {
    account(QStringLiteral("IT000"), QStringLiteral("Bianchi Luca"));
    account(kConto);
    settings({{data::kTr9figNumerocc, kConto}});
    assegni& w = open();
    w.toolbarButton("apre")->trigger();
    EXPECT_FALSE(w.SSTab1->isHidden());
    EXPECT_EQ(w.scheda(), Scheda::Conto);
    EXPECT_EQ(items(w.conto().numerocc), (QStringList{"IT000", kConto}));
    // The credit card page offers the same accounts for its link, so both lists have to be filled
    // at the opening.
    EXPECT_EQ(items(w.carta().ccmat), (QStringList{"IT000", kConto}));
    EXPECT_EQ(w.conto().numerocc->currentText(), kConto);
    EXPECT_EQ(w.conto().Titolare->text(), "Rossi Mario");
    EXPECT_EQ(w.conto().ABI->text(), "01005");
    EXPECT_EQ(w.conto().Agenzia->toPlainText(), "Centro");
    EXPECT_EQ(stato().trovato, 1);
    EXPECT_TRUE(w.menuItem("Movim_cmd")->isEnabled());
    // Once the view is open its own command has nothing left to do, while the journal can now be
    // asked for.
    EXPECT_FALSE(w.toolbarButton("apre")->isEnabled());
    EXPECT_TRUE(w.toolbarButton("movimenti")->isEnabled());
}

TEST_F(Assegni, AChoiceWhoseMemoCannotBeWrittenIsShownAndTheFailureTold) {
    // Regression: the failed write of the last choice passed unsaid, and the next opening proposed
    // the choice before.
    account(QStringLiteral("IT000"), QStringLiteral("Bianchi Luca"));
    account(kConto);
    append(data::kInfobanFile, {QStringLiteral("B0"), QStringLiteral("IT000"), QVariant(), QVariant()});
    append(data::kInfobanFile, {QStringLiteral("B1"), kConto, QVariant(), QVariant()});
    settings(
        {{data::kTr9figNumerocc, QStringLiteral("IT000")}, {data::kTr9figNumbanco, QStringLiteral("B0")}});
    // The fault is set up before the window opens but stays off, so the opening and the tab
    // changes can write. It is switched on just around the choice, which leaves that choice's memo
    // as the write that fails.
    WriteFault fault(QString::fromLatin1(data::kTr9figFile));
    assegni& w = open();
    w.banca_menu_Click();
    struct Case {
        int tab;
        QComboBox* combo;
        const char* number;
        QLabel* holder;
        const char* memo;
    };
    // The starting memos name IT000 and B0, both held by Bianchi Luca. Choosing IT001, or B1 which
    // is linked to it, must therefore change the holder label to Rossi Mario; an unchanged label
    // would mean that the choice was dropped along with its memo.
    const Case cases[] = {
        {0, w.conto().numerocc, "IT001", w.conto().Titolare, "select numerocc from tr9fig"},
        {1, w.bancomat().numero, "B1", w.bancomat().Titolare, "select numbanco from tr9fig"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        w.SSTab1->setCurrentIndex(c.tab);
        // Read after the tab change, so that the comparison below covers the choice and nothing
        // the change of tab may have stored.
        const QStringList before = rows(c.memo);
        messages.clear();
        fault.failing = true;
        choose(c.combo, QString::fromUtf8(c.number));
        fault.failing = false;
        // The choice holds on the screen although it could not be remembered. The user gets one
        // critical message with the cause, and the stored memo keeps its old value.
        EXPECT_EQ(c.holder->text(), "Rossi Mario");
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().style, msg::Critical);
        EXPECT_TRUE(messages.last().text.contains("disco pieno")) << messages.last().text.toStdString();
        EXPECT_EQ(rows(c.memo), before);
    }
}

TEST_F(Assegni, AJournalWithoutAChoiceIsRefusedAndTheComboTurnsCyan) {
    account(kConto);
    assegni& w = open();
    w.banca_menu_Click();
    // An account exists, but no choice was remembered, so the window must leave the combo empty
    // instead of proposing the sole entry. The refusal below depends on this.
    ASSERT_TRUE(w.conto().numerocc->currentText().isEmpty());
    w.Movim_cmd_Click();
    EXPECT_EQ(messages.last().text, "Selezionare un Conto Corrente");
    EXPECT_EQ(messages.last().title, " Registrazione operazioni annullata ");
    EXPECT_EQ(messages.last().style, msg::Information);
    EXPECT_EQ(base(w.conto().numerocc), kCyan);
    EXPECT_TRUE(w.vista().Movimenti->isHidden());

    // Tab 3 is the cash page, where the missing choice is a holder and the message differs.
    w.SSTab1->setCurrentIndex(3);
    w.Movim_cmd_Click();
    EXPECT_EQ(messages.last().text, "Titolare di Cassa mancante");
    EXPECT_TRUE(w.vista().Movimenti->isHidden());
}

// The guide clip has to play in the side column's clip box, not in the frame's box at the corner.
TEST_F(Assegni, GuideClipPlaysInTheSideColumnOverThePictureWithTheCalculatorHidden) {
    // The folder is joined with the clip's name when the guide is asked for; the expected path
    // below starts with it.
    stato().dir_video = "/media/video";
    account(kConto);
    assegni& w = openJournal();
    w.toolbarButton("calcola")->trigger();
    ASSERT_FALSE(w.tastiera()->isHidden());
    // Keypad and picture share one place in the side column, so showing the keypad hides the
    // picture.
    EXPECT_TRUE(w.areaPicture()->isHidden());
    // Two calls must give the same keypad; one built anew at each call would make the hidden
    // checks below look at the wrong widget.
    EXPECT_EQ(w.tastiera(), w.tastiera());
    w.toolbarButton("guida")->trigger();
    EXPECT_EQ(video.opened, QStringList{"/media/video/video6.avi"});
    // The device has to draw into the side column's box, and the box has to sit inside that
    // column; the clip would otherwise play elsewhere with the right file open.
    EXPECT_EQ(video.display(), w.clipBox());
    EXPECT_EQ(w.clipBox()->parentWidget(), w.pannelloImmagine());
    EXPECT_FALSE(w.clipBox()->isHidden());
    EXPECT_TRUE(w.tastiera()->isHidden());
    // The keypad does not cover a clip.
    w.menuItem("calcola")->trigger();
    EXPECT_TRUE(w.tastiera()->isHidden());
    // A click on the clip ends it: the device is closed and the picture returns to its place. The
    // keypad, open before the clip, does not come back in its stead.
    emit static_cast<ClipBox*>(w.clipBox())->clicked();
    EXPECT_EQ(video.mode(), MediaDevice::kNotOpen);
    EXPECT_FALSE(w.areaPicture()->isHidden());
}

TEST_F(Assegni, TheDropDownPanelsOfferTheirEntriesAndTheEmptyOnesDoNothing) {
    account(kConto);
    assegni& w = open();
    w.banca_menu_Click();
    w.toolbarButton("Bancomat")->trigger();
    ASSERT_FALSE(w.opzioni().Pan_menu->isHidden());
    // The drop-down panel is one widget shared by the menus, and menu_aperto tells which of them
    // filled it. An entry's index means something only together with that value, so closing must
    // set it back to Nessuna.
    EXPECT_EQ(w.opzioni().menu_aperto, PannelloOpzioni::Tendina::Bancomat);
    EXPECT_EQ(w.opzioni().Pan_titolo->text(), " BANCOMAT");
    EXPECT_EQ(w.opzioni().Pan_Lab[0]->text(), "Apertura");
    EXPECT_EQ(w.opzioni().Pan_Lab[1]->text(), "Estratto Operazioni");
    // This menu has two entries, so the last two of the four buttons are hidden.
    EXPECT_TRUE(w.opzioni().Pan_Cmd[2]->isHidden());
    EXPECT_TRUE(w.opzioni().Pan_Cmd[3]->isHidden());
    // Index 2 has no entry here. Its handler is called directly, since the button is hidden; it
    // has to close the panel and leave the account page in front.
    w.opzioni().Pan_Lab_Click(2);
    EXPECT_TRUE(w.opzioni().Pan_menu->isHidden());
    EXPECT_EQ(w.opzioni().menu_aperto, PannelloOpzioni::Tendina::Nessuna);
    EXPECT_EQ(w.scheda(), Scheda::Conto);

    w.toolbarButton("Bancomat")->trigger();
    // The first entry opens the page of its menu, here the debit card's.
    w.opzioni().Pan_Cmd[0]->click();
    EXPECT_EQ(w.scheda(), Scheda::Bancomat);
    EXPECT_TRUE(w.toolbarButton("guida")->isEnabled());
    // Without the journal the main panel shrinks to the tab strip.
    EXPECT_EQ(w.altezzaPangrid(), 1520);

    // The same panel filled again by another menu, now with four entries: the button hidden for
    // the debit card has to reappear. Its first entry leads from the debit card page back to the
    // account.
    w.toolbarButton("apertura")->trigger();
    EXPECT_EQ(w.opzioni().Pan_Lab[3]->text(), "Scalare Interessi");
    EXPECT_FALSE(w.opzioni().Pan_Cmd[3]->isHidden());
    w.opzioni().Pan_Lab_Click(0);
    EXPECT_EQ(w.scheda(), Scheda::Conto);
}

TEST_F(Assegni, APeriodChangedOnThePictureOpensTheAccountJournalForTheNewPeriod) {
    account(kConto);
    settings({{data::kTr9figNumerocc, kConto}});
    // The default period starts on 1 September, so the movement of June lies outside it and the
    // one of October inside. Moving the start to 1 May must bring in both, giving 2.000 + 1.000 =
    // 3.000 withdrawn.
    movement(kConto, QDate(2026, 6, 1), {}, "Assegno", 1000, "D");
    movement(kConto, QDate(2026, 10, 1), {}, "Assegno", 2000, "D");
    assegni& w = open();
    ASSERT_TRUE(w.SSTab1->isHidden());
    // The date is changed while the picture is still in front. The change alone has to open the
    // view and the journal of the remembered account, without a message.
    pick(w.pnl_dadata, QDate(2026, 5, 1));
    EXPECT_FALSE(w.SSTab1->isHidden());
    EXPECT_FALSE(w.vista().Movimenti->isHidden());
    EXPECT_EQ(gridColumn(w, 4), (QStringList{"2.000", "1.000"}));
    EXPECT_EQ(w.vista().sdoper_prel->text(), "L. 3.000");
    EXPECT_TRUE(messages.shown().empty());
}

// Regression: the account panel took the move over its buttons too and hid their hint at once.
TEST_F(Assegni, HoverHintsShowOverTheRegistryButtonsAndTheTabStripHidesThem) {
    account(kConto);
    assegni& w = open();
    w.banca_menu_Click();
    // Each entry pairs a button with the label that carries its hint. The last one is the save
    // button inside the account's panel, whose hint goes to a label of its own.
    const std::tuple<QWidget*, QLabel*, const char*> buttons[] = {
        {w.apricc(0), w.conto().ipertestab, " Nuovo/Modifica "},
        {w.apricc(1), w.conto().ipertestab, " Elimina "},
        {w.apricc(2), w.bancomat().ipertesto, " Nuovo "},
        {w.apricc(5), w.carta().ipertesto, " Elimina "},
        {w.apricc(6), w.cassa().ipertestit, " Nuovo "},
        {w.conto().out[0], w.conto().ipertestoc, " Nuovo "}};
    for (const auto& [button, panel, hint] : buttons) {
        moveOver(button);
        // isHidden() tells whether the label itself was hidden, whatever its parents are. That is
        // why pages that are not in front can be checked here, where isVisible() would be false.
        EXPECT_FALSE(panel->isHidden()) << button->objectName().toStdString();
        EXPECT_EQ(panel->text(), hint);
    }
    moveOver(w.SSTab1->tabBar());
    for (QLabel* panel :
         {w.conto().ipertestab, w.bancomat().ipertesto, w.carta().ipertesto, w.cassa().ipertestit})
        EXPECT_TRUE(panel->isHidden());
    // The same position has a different hint in the two lists, the one for movements and the one
    // for the registries, so they cannot be exchanged.
    EXPECT_EQ(w.suggerimenti_mov()[3], " Saldaconto ");
    EXPECT_EQ(w.suggerimenti_reg()[3], " Nuovo ");
}

TEST_F(Assegni, RightPressOnTheTabStripInHelpModeOpensTheTabsPage) {
    assegni& w = open();
    w.banca_menu_Click();
    // The hook collects the page numbers instead of opening a help page, in the order of the
    // presses.
    QList<int> opened;
    setApriPaginaAiuto([&opened](const QString&, int context) { opened.append(context); });
    for (int tab : {0, 3}) {
        w.SSTab1->setCurrentIndex(tab);
        // -1 switches the help mode on, and one right press uses it up by setting it back to 0. It
        // must therefore be set again before each press.
        stato().modo_aiuto = -1;
        press(w.SSTab1, Qt::RightButton);
        EXPECT_EQ(stato().modo_aiuto, 0);
    }
    stato().modo_aiuto = -1;
    // Tab 3 is still current, so page 45 instead of 64 shows that the toolbar has its own page and
    // does not take that of the tab.
    press(w.toolbar(), Qt::RightButton);
    EXPECT_EQ(opened, (QList<int>{31, 64, 45}));
    // The hook holds a reference to the local list, so it has to be cleared before the list goes
    // out of scope.
    setApriPaginaAiuto({});
}

// --- Journal and balances ------------------------------------------------------------------------------

TEST_F(Assegni, BalancesCountDepositsWithdrawalsAndOtherLettersAndSkipNullBeforeAndInsideThePeriod) {
    // The movements are chosen so that each rule changes a different figure. Letter A is a
    // deposit, any other letter, such as D or X, a withdrawal, and a null letter counts in neither
    // total, both inside the period and before it.
    account(kConto);
    account(QStringLiteral("IT002"));
    settings({{data::kTr9figNumerocc, kConto}});
    // Before the period (1 September to 21 December 2026).
    movement(kConto, QDate(2026, 3, 1), {}, "Versamento", 1000000, "A");
    movement(kConto, QDate(2026, 4, 1), {}, "Assegno", 300000, "D");
    movement(kConto, QDate(2026, 5, 1), {}, "Assegno", 50000, QVariant());
    movement(kConto, QDate(2026, 6, 1), {}, "Assegno", 20000, "X");
    // Inside it, an identical pair among them, and one after it and one of another account.
    movement(kConto, QDate(2026, 9, 1), {}, "Stipendio", 5000000, "A");
    // Two movements alike in every field are two movements: both are listed and both are summed.
    // Dropping duplicates would leave the withdrawals 350.000 short.
    movement(kConto, QDate(2026, 10, 1), {}, "Utenze", 350000, "D");
    movement(kConto, QDate(2026, 10, 1), {}, "Utenze", 350000, "D");
    movement(kConto, QDate(2026, 11, 1), {}, "Commissioni", 100000, "X");
    // The last day of the period belongs to it, as does the first, 1 September; the movement of 22
    // December is out of the list and out of both balances.
    movement(kConto, QDate(2026, 12, 21), {}, "Assegno", 9000, QVariant());
    movement(kConto, QDate(2026, 12, 22), {}, "Assegno", 7000000, "D");
    movement(QStringLiteral("IT002"), QDate(2026, 10, 5), {}, "Assegno", 1000, "A");

    assegni& w = openJournal();
    ASSERT_FALSE(w.vista().Movimenti->isHidden());
    EXPECT_EQ(stato().modo_lavoro, 2);
    EXPECT_EQ(gridColumn(w, 0),
              (QStringList{"21-dic-2026", "01-nov-2026", "01-ott-2026", "01-ott-2026", "01-set-2026"}));
    // The movement without a letter is listed, and marked p like a withdrawal, although its 9.000
    // is missing from the totals.
    EXPECT_EQ(gridColumn(w, 4), (QStringList{"9.000", "100.000", "350.000", "350.000", "5.000.000"}));
    EXPECT_EQ(gridColumn(w, 5), (QStringList{"p", "p", "p", "p", "v"}));
    // Without a condition for the account there is nothing to measure the value date against, and
    // the column shows a question mark.
    EXPECT_EQ(gridColumn(w, 2), QStringList(5, "?"));
    // Period: 5.000.000 in, 350.000 + 350.000 + 100.000 = 800.000 out, 4.200.000 left. Up to the
    // end date, the earlier movements join: 1.000.000 + 5.000.000 in, 300.000 + 20.000 + 800.000 =
    // 1.120.000 out, 4.880.000 left. The two null ones, 50.000 and 9.000, are in neither line.
    EXPECT_EQ(balances(w), (QStringList{"L. 5.000.000", "L. 800.000", "L. 4.200.000", "L. 6.000.000",
                                        "L. 1.120.000", "L. 4.880.000"}));
    EXPECT_EQ(w.vista().FramPer[0]->title(), "Estratto di Periodo x Data");
    EXPECT_EQ(w.vista().FramPer[1]->title(), "Saldo di c/c  x data");

    // Another account chosen in the tab: its journal and balances.
    choose(w.conto().numerocc, QStringLiteral("IT002"));
    // Choosing the other account replaces both the list and the six balances; a figure of the
    // first account left behind would show here at once.
    EXPECT_EQ(gridColumn(w, 4), QStringList{"1.000"});
    EXPECT_EQ(balances(w), (QStringList{"L. 1.000", "L. 0", "L. 1.000", "L. 1.000", "L. 0", "L. 1.000"}));
}

TEST_F(Assegni, MoreMovementsThanRowsAreListedAs499AndTotalledInFull) {
    account(kConto);
    settings({{data::kTr9figNumerocc, kConto}});
    {
        // The rows are appended through one table handle, flushed once, and the handle is released
        // at the end of the block, before the window reads the table.
        const auto t = dbase::DbfTable::open(table(data::kT96movFile));
        for (int i = 0; i < 600; ++i) {
            // The days repeat every 100 rows, so there are six movements a day from 1 September to
            // 9 December 2026, all inside the default period.
            const QDate day = QDate(2026, 9, 1).addDays(i % 100);
            t->append({kConto, day, day, QStringLiteral("Assegno"), 1000.0, QStringLiteral("D"), QVariant(),
                       QVariant(), QVariant(), QVariant()});
        }
        t->flush();
    }
    assegni& w = openJournal();
    // The grid stops at 499 rows, but the totals must come from the movements and not from the
    // rows: 600 x 1.000 = 600.000, where a sum over the grid would give 499.000.
    EXPECT_EQ(w.vista().giornale()->movimenti(), 499);
    EXPECT_EQ(w.vista().sdoper_prel->text(), "L. 600.000");
    EXPECT_EQ(w.vista().sdodat->text(), "-L. 600.000");
    // The newest first.
    EXPECT_EQ(w.vista().giornale()->cella(0, 0), "09-dic-2026");
}

TEST_F(Assegni, ValueDateViewMarksTheDeviationAgainstTheConditions) {
    account(kConto);
    settings({{data::kTr9figNumerocc, kConto}});
    // For withdrawals (p) and deposits (v) the condition says by how many days the value date may
    // differ from the date. A cheque of the 10th valued on the 7th is 3 days early against 2,
    // hence -1; a deposit of the 11th valued on the 14th is 3 days late against 2, hence 1. A
    // deposit valued before its own date is not measured and gets a question mark.
    condition(kConto, "p", QDate(2026, 1, 1), "Assegno", 2);
    condition(kConto, "v", QDate(2026, 1, 1), "Versamento", 2);
    movement(kConto, QDate(2026, 11, 10), QDate(2026, 11, 7), "Assegno", 1000, "D");      // -1
    movement(kConto, QDate(2026, 11, 11), QDate(2026, 11, 14), "Versamento", 2000, "A");  // 1
    movement(kConto, QDate(2026, 11, 12), QDate(2026, 11, 14), "Versamento", 3000, "A");  // 0: empty
    movement(kConto, QDate(2026, 11, 13), QDate(2026, 11, 16), "Bonifico", 4000, "A");    // no condition
    movement(kConto, QDate(2026, 11, 15), QDate(2026, 11, 13), "Versamento", 5000, "A");  // breaks the rule

    assegni& w = openJournal();
    // By date the deviation is not worked out, even for the movements that have a condition; it
    // appears with the value date view below.
    EXPECT_EQ(gridColumn(w, 2), QStringList(5, "?"));
    w.vista().ChkValuta->click();
    EXPECT_TRUE(w.vista().per_valuta);
    // The first two columns change places, so that the date the rows are sorted by stands first.
    EXPECT_EQ(w.vista().giornale()->headerData(0, Qt::Horizontal).toString(), "Valuta");
    EXPECT_EQ(w.vista().giornale()->headerData(1, Qt::Horizontal).toString(), "Data");
    // By value date, newest first.
    EXPECT_EQ(gridColumn(w, 0),
              (QStringList{"16-nov-2026", "14-nov-2026", "14-nov-2026", "13-nov-2026", "07-nov-2026"}));
    QStringList marks;
    // Two rows share the value date of 14 November, and their mutual order is not laid down.
    // Pairing amount and mark finds each movement by its amount, wherever it stands.
    for (int row = 0; row < 5; ++row)
        marks << w.vista().giornale()->cella(row, 4) + "=" + w.vista().giornale()->cella(row, 2);
    EXPECT_EQ(marks.size(), 5);
    EXPECT_TRUE(marks.contains("1.000=-1")) << marks.join(' ').toStdString();
    EXPECT_TRUE(marks.contains("2.000=1")) << marks.join(' ').toStdString();
    EXPECT_TRUE(marks.contains("3.000=")) << marks.join(' ').toStdString();
    EXPECT_TRUE(marks.contains("4.000=?")) << marks.join(' ').toStdString();
    EXPECT_TRUE(marks.contains("5.000=?")) << marks.join(' ').toStdString();
    EXPECT_EQ(w.vista().FramPer[0]->title(), "Estratto di Periodo x Valuta");
    EXPECT_EQ(w.vista().FramPer[1]->title(), "Saldo di c/c  x Valuta");
}

// Regression: a row chosen in the grid has to name its own movement, not the n-th record of a query.
TEST_F(Assegni, RowsKeepTheRecordsOfTheMovementsTheyShow) {
    account(kConto);
    account(QStringLiteral("IT002"));
    settings({{data::kTr9figNumerocc, kConto}});
    // The records are written out of date order, with one of another account in second place.
    // Newest first, the three rows must carry records 1, 4 and 3, so neither the row number nor
    // the position among the account's own records gives the right answer.
    movement(kConto, QDate(2026, 10, 3), {}, "Assegno", 3000, "D");
    movement(QStringLiteral("IT002"), QDate(2026, 10, 9), {}, "Assegno", 9000, "D");
    movement(kConto, QDate(2026, 10, 1), {}, "Assegno", 1000, "D");
    movement(kConto, QDate(2026, 10, 2), {}, "Assegno", 2000, "D");

    assegni& w = openJournal();
    ASSERT_EQ(w.vista().giornale()->movimenti(), 3);
    const auto t96mov = dbase::DbfTable::open(table(data::kT96movFile));
    // Position of the amount in the table's record, counted from 0. It is the same number as the
    // grid's amount column by coincidence; the two are separate layouts.
    const int importo = 4;
    for (int row = 0; row < 3; ++row) {
        const data::Record record = w.vista().giornale()->movimento(row);
        // Reading the amount back from the table through the row's record proves that the number
        // leads to the movement shown, whatever the numbers themselves are.
        EXPECT_EQ(basic::Format(t96mov->value(record, importo).toDouble(), "###,###,###,###"),
                  w.vista().giornale()->cella(row, 4));
    }
    // Record numbers start at 1, so row 0 holding 1 is the first record written.
    EXPECT_EQ(w.vista().giornale()->movimento(0), 1u);
    EXPECT_EQ(w.vista().giornale()->movimento(1), 4u);
    EXPECT_EQ(w.vista().giornale()->movimento(2), 3u);
}

TEST_F(Assegni, AFigureTooWideForItsColumnShowsStarsAcrossIt) {
    account(kConto);
    settings({{data::kTr9figNumerocc, kConto}});
    movement(kConto, QDate(2026, 10, 3), {}, "Assegno", 99999999999999.0, "A");
    movement(kConto, QDate(2026, 10, 2), {}, "Assegno", 1250000, "A");
    assegni& w = openJournal();
    // The stars come from the delegate that paints the cell, not from the model, so the test asks
    // the delegate for its text.
    auto* delegate = qobject_cast<DelegatoCifre*>(w.vista().Gridmover->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    QStyleOptionViewItem option;
    // The delegate measures the figure against the cell, so the option needs the grid's own font
    // and the true width of the column; with an empty rectangle the short figure would not fit
    // either.
    option.initFrom(w.vista().Gridmover);
    option.widget = w.vista().Gridmover;
    option.rect = QRect(0, 0, w.vista().Gridmover->columnWidth(4), w.vista().Gridmover->rowHeight(0));
    const QString big = delegate->testo(option, w.vista().giornale()->index(0, 4));
    ASSERT_FALSE(big.isEmpty());
    // Stars have to fill the whole text: a figure cut off at the edge would read as a smaller
    // amount.
    EXPECT_EQ(big, QString(big.size(), '*'));
    EXPECT_EQ(delegate->testo(option, w.vista().giornale()->index(1, 4)), "1.250.000");
    // The balances are exact.
    EXPECT_EQ(w.vista().sdoper_ver->text(), "L. 100.000.001.249.999");
}

TEST_F(Assegni, DebitCardJournalListsItsPaymentsWhileTheDateBalanceIsTheLinkedAccounts) {
    account(kConto);
    // The card is linked to the account, and its payments are the account's own movements with the
    // description BANCOMAT; there is no separate table for them here.
    append(data::kInfobanFile, {QStringLiteral("B1"), kConto, QVariant(), QVariant()});
    settings({{data::kTr9figNumerocc, kConto}, {data::kTr9figNumbanco, QStringLiteral("B1")}});
    movement(kConto, QDate(2026, 10, 1), {}, "BANCOMAT", 100000, "D");
    movement(kConto, QDate(2026, 10, 2), {}, "BANCOMAT", 30000, "A");
    movement(kConto, QDate(2026, 10, 3), {}, "Stipendio", 2000000, "A");
    assegni& w = openJournal();
    // The journal was opened on the account page and has to stay open through the change of tab,
    // now filled for the card.
    w.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(w.scheda(), Scheda::Bancomat);
    EXPECT_EQ(w.bancomat().numero->currentText(), "B1");
    EXPECT_EQ(w.bancomat().ccmat->currentText(), kConto);
    EXPECT_EQ(w.conto_corrente(), kConto);
    EXPECT_EQ(w.bancomat().Titolare->text(), "Rossi Mario");
    EXPECT_FALSE(w.vista().Movimenti->isHidden());
    EXPECT_EQ(gridColumn(w, 4), (QStringList{"30.000", "100.000"}));
    // The first three figures cover the two card movements, 30.000 - 100.000 = -70.000. The last
    // three are those of the whole account, salary included: 2.030.000 - 100.000 = 1.930.000.
    EXPECT_EQ(balances(w), (QStringList{"L. 30.000", "L. 100.000", "-L. 70.000", "L. 2.030.000", "L. 100.000",
                                        "L. 1.930.000"}));
}

TEST_F(Assegni, CreditCardJournalListsTheCardsOperationsBesideTheChargedAccountsBalance) {
    account(kConto);
    append(data::kInfocardFile, {QStringLiteral("C1"), kConto, QVariant(), QVariant(), QVariant()});
    settings({{data::kTr9figNumerocc, kConto}, {data::kTr9figNumcard, QStringLiteral("C1")}});
    // Unlike the debit card, a credit card has its operations in a table of its own, with the
    // charges beside the amount.
    const auto operation = [this](const QDate& day, double importo, double spese) {
        append(data::kCardsFile, {QStringLiteral("C1"), day, QStringLiteral("Spesa"), importo, spese,
                                  QStringLiteral("R1"), QVariant()});
    };
    operation(QDate(2026, 8, 1), 500, 0);
    operation(QDate(2026, 10, 1), 1000, 50);
    operation(QDate(2026, 11, 1), 2000, 0);
    movement(kConto, QDate(2026, 10, 5), {}, "Stipendio", 10000, "A");
    assegni& w = openJournal();
    w.SSTab1->setCurrentIndex(2);
    EXPECT_EQ(w.carta_corrente(), "C1");
    EXPECT_EQ(w.carta().ccmat->currentText(), kConto);
    EXPECT_EQ(w.vista().giornale()->headerData(3, Qt::Horizontal).toString(), "Spese in Lit.");
    // The operation of 1 August falls before the period and is not listed. A charge of zero shows
    // as an empty cell, not as 0.
    EXPECT_EQ(gridColumn(w, 2), (QStringList{"2.000", "1.000"}));
    EXPECT_EQ(gridColumn(w, 3), (QStringList{"", "50"}));
    // The operations are entered here with a single date, and the choice between date and value
    // date is taken away on this page.
    EXPECT_TRUE(w.vista().ChkValuta->isHidden());
    // Each operation counts as a withdrawal, 1.000 + 2.000 = 3.000, and the charge of 50 is not
    // added. The last three figures come from the charged account, which has received 10.000; the
    // card's operations do not lower them.
    EXPECT_EQ(balances(w), (QStringList{"L. 0", "L. 3.000", "-L. 3.000", "L. 10.000", "L. 0", "L. 10.000"}));
    EXPECT_EQ(w.vista().FramPer[0]->title(), "Estratto di Periodo");
}

TEST_F(Assegni, AFromDateAfterTheToDateIsRefusedAndTheJournalStays) {
    account(kConto);
    settings({{data::kTr9figNumerocc, kConto}});
    movement(kConto, QDate(2026, 10, 1), {}, "Assegno", 1000, "D");
    assegni& w = openJournal();
    ASSERT_EQ(w.vista().giornale()->movimenti(), 1);
    // The period ends on 21 December, so a start on the 25th would turn it round. It has to be
    // refused before the journal is read again, which is why the one row is still there.
    pick(w.pnl_dadata, QDate(2026, 12, 25));
    EXPECT_EQ(messages.last().text, "[Dalla data] deve essere precedente [Alla data]");
    EXPECT_EQ(messages.last().title, " Data errata");
    EXPECT_EQ(w.vista().giornale()->movimenti(), 1);

    // With a valid start one day after the movement the list becomes empty, while the balance up
    // to the end date still counts the 1.000 withdrawn: that balance has no lower limit.
    pick(w.pnl_dadata, QDate(2026, 10, 2));
    EXPECT_EQ(w.pnl_dadata->text(), "02-ott-2026");
    EXPECT_EQ(w.vista().giornale()->movimenti(), 0);
    EXPECT_EQ(w.vista().sdoper_prel->text(), "L. 0");
    EXPECT_EQ(w.vista().sdodat_prel->text(), "L. 1.000");
}

// --- Registries -----------------------------------------------------------------------------------------

TEST_F(Assegni, AnAccountIsRefusedUntilComplete) {
    assegni& w = open();
    w.banca_menu_Click();
    clickOn(w.apricc(0));
    ASSERT_FALSE(w.conto().PanCC->isHidden());
    // No number is chosen, so the panel opens for a new account. The tabs are blocked while it is
    // open, which keeps the user from leaving with the entry half done.
    EXPECT_EQ(w.conto().stato_cc, Salvataggio::Aggiunto);
    EXPECT_FALSE(w.SSTab1->isEnabled());
    struct Step {
        QLineEdit* box;
        const char* value;
        const char* refusal;
    };
    // The order of the steps is the order of the checks. A save stops at the first empty field, so
    // each pass expects the refusal for its own field and then fills it, which lets the next save
    // get one field further.
    const Step steps[] = {
        {w.conto().numcc, "IT001", "Inserire il numero di conto"},
        {w.conto().titolcc, "Rossi Mario", "Inserire il titolare del conto"},
        {w.conto().istitcc, "Banca Uno", "Inserire l'Istituto bancario"},
        {w.conto().ABIcc, "01005", "Inserire il codice ABI della Banca"},
        {w.conto().CABcc, "03200", "Inserire il codice CAB della Banca"},
    };
    for (const Step& step : steps) {
        w.conto().out[0]->click();
        EXPECT_EQ(messages.last().text, step.refusal);
        EXPECT_EQ(messages.last().title, " Attenzione ");
        EXPECT_EQ(base(step.box), kCyan) << step.refusal;
        // A refused save must not leave a partial record.
        EXPECT_TRUE(rows("select * from infocc").isEmpty());
        step.box->setText(QString::fromUtf8(step.value));
    }
    w.conto().agenzcc->setPlainText("Centro");
    w.conto().out[0]->click();
    EXPECT_TRUE(w.conto().PanCC->isHidden());
    EXPECT_TRUE(w.SSTab1->isEnabled());
    EXPECT_EQ(rows("select conto, titolare, istituto, abi, cab, agenzia from infocc"),
              QStringList{"IT001|Rossi Mario|Banca Uno|01005|03200|Centro"});
    EXPECT_EQ(w.conto().numerocc->currentText(), kConto);
    EXPECT_EQ(w.conto().Titolare->text(), "Rossi Mario");
    // The account just saved also becomes the remembered choice, with C as the mark for an
    // account.
    EXPECT_EQ(rows("select numerocc, ccban from tr9fig"), QStringList{"IT001|C"});
}

TEST_F(Assegni, AnAccountWhoseLookUpFailsOpensNoPanelForANewOne) {
    // Regression: the failed look-up read as "not registered", and the panel opened empty for a new
    // account under the number shown.
    account(kConto);
    settings({{data::kTr9figNumerocc, kConto}});
    assegni& w = open();
    w.banca_menu_Click();
    // The number has to be shown before the table is broken, or the click would open an empty
    // panel for a good reason and prove nothing.
    ASSERT_EQ(w.conto().numerocc->currentText(), kConto);
    tabelle().db_infocc->close();
    // A directory under the table's name makes the look-up fail while the connection itself can
    // still be opened. The file goes first because mkdir cannot take a name in use, and the
    // connection is closed before it and opened again after.
    ASSERT_TRUE(QFile::remove(table(data::kInfoccFile)));
    ASSERT_TRUE(QDir().mkdir(table(data::kInfoccFile)));
    apri_connessione(tabelle().db_infocc);
    // Counting starts here, so the single message below belongs to the click. It has to name the
    // table, since that is what tells the user it was not a missing account.
    messages.clear();
    clickOn(w.apricc(0));
    EXPECT_TRUE(w.conto().PanCC->isHidden());
    EXPECT_TRUE(w.SSTab1->isEnabled());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_TRUE(messages.last().text.contains("infocc", Qt::CaseInsensitive))
        << messages.last().text.toStdString();
}

TEST_F(Assegni, AnAccountIsChangedByItsRecordAndANumberTakenIsRefused) {
    account(QStringLiteral("IT000"), QStringLiteral("Bianchi Luca"));
    account(kConto);
    settings({{data::kTr9figNumerocc, kConto}});
    assegni& w = open();
    w.banca_menu_Click();
    clickOn(w.apricc(0));
    // The number shown is registered, so the same button opens its record for a change. The number
    // is locked meanwhile, because it is the key by which cards and movements refer to the
    // account.
    EXPECT_EQ(w.conto().stato_cc, Salvataggio::Aggiornato);
    EXPECT_FALSE(w.conto().numcc->isEnabled());
    EXPECT_EQ(w.conto().titolcc->text(), "Rossi Mario");
    w.conto().titolcc->setText("Verdi Anna");
    w.conto().out[0]->click();
    // The other account keeps its holder: the change reached one record, not the table.
    EXPECT_EQ(rows("select conto, titolare from infocc order by conto"),
              (QStringList{"IT000|Bianchi Luca", "IT001|Verdi Anna"}));
    EXPECT_EQ(w.conto().Titolare->text(), "Verdi Anna");
    // The lock must be lifted when the panel closes, or the next new account could not be given a
    // number.
    EXPECT_TRUE(w.conto().numcc->isEnabled());

    // An unregistered number typed in the combo opens the panel empty, for a new account.
    type(w.conto().numerocc, QStringLiteral("IT999"));
    clickOn(w.apricc(0));
    EXPECT_EQ(w.conto().stato_cc, Salvataggio::Aggiunto);
    EXPECT_TRUE(w.conto().numcc->text().isEmpty());
    for (auto [box, value] : {std::pair{w.conto().numcc, "IT000"},
                              {w.conto().titolcc, "X"},
                              {w.conto().istitcc, "Y"},
                              {w.conto().ABIcc, "1"},
                              {w.conto().CABcc, "2"}})
        box->setText(QString::fromUtf8(value));
    // The entry is complete but IT000 is already registered. The save is refused and the panel
    // stays open with what was typed, so that the user can correct the number; the second button
    // then closes it without writing.
    w.conto().out[0]->click();
    EXPECT_EQ(messages.last().style, msg::Exclamation);
    EXPECT_FALSE(w.conto().PanCC->isHidden());
    EXPECT_EQ(rows("select conto from infocc").size(), 2);
    w.conto().out[1]->click();
    EXPECT_TRUE(w.conto().PanCC->isHidden());
    EXPECT_EQ(rows("select conto from infocc").size(), 2);
}

TEST_F(Assegni, AnAccountWithMovementsIsDeletedAfterTwoMoreQuestionsAndItsMovementsStay) {
    account(kConto);
    settings({{data::kTr9figNumerocc, kConto}});
    movement(kConto, QDate(2026, 10, 1), {}, "Assegno", 1000, "D");
    assegni& w = open();
    w.banca_menu_Click();

    // The first question is the plain confirmation; the other two are asked because the account
    // has movements. A No at the last one must leave the account in place.
    messages.answer(msg::Yes).answer(msg::Yes).answer(msg::No);
    w.apricc(1)->click();
    EXPECT_EQ(rows("select conto from infocc"), QStringList{kConto});
    EXPECT_EQ(messages.shown()[1].text,
              "Sono presenti movimenti imputati al Conto IT001\n"
              "Vuoi proseguire l'eliminazione del Conto");
    EXPECT_EQ(messages.shown()[1].title, " Attenzione! ");

    messages.clear();
    messages.answer(msg::Yes).answer(msg::Yes).answer(msg::Yes);
    w.apricc(1)->click();
    EXPECT_TRUE(rows("select conto from infocc").isEmpty());
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Il Conto IT001 è stato eliminato."));
    // The movement keeps the number of the deleted account; the deletion touches the registry and
    // not the journal's table.
    EXPECT_EQ(rows("select conto from t96mov"), QStringList{kConto});
    // A dash takes the place of the remembered number, so the next opening cannot propose an
    // account that is gone.
    EXPECT_EQ(rows("select numerocc, ccban from tr9fig"), QStringList{"-|C"});
    EXPECT_TRUE(w.conto().numerocc->currentText().isEmpty());
    EXPECT_EQ(w.conto().numerocc->count(), 0);
    // The debit card page lists the accounts too and has to drop the deleted one, or a card could
    // still be linked to it.
    EXPECT_EQ(w.bancomat().ccmat->count(), 0);
    EXPECT_TRUE(w.conto().Titolare->text().isEmpty());

    // Nothing shown: refused.
    messages.clear();
    w.apricc(1)->click();
    EXPECT_EQ(messages.last().text,
              "Numero di c/c nullo o caratteri nulli iniziali : cancellazione non consentita");
    EXPECT_EQ(base(w.conto().numerocc), kCyan);
}

TEST_F(Assegni, CardsAreSavedUpdatedAndDeletedAndACreditCardWithOperationsStays) {
    account(QStringLiteral("IT000"), QStringLiteral("Bianchi Luca"));
    account(kConto);
    assegni& w = open();
    w.banca_menu_Click();
    w.Bancomat_cmd_Click();
    ASSERT_EQ(w.scheda(), Scheda::Bancomat);

    // A leading space is refused and not trimmed, so " B1" and "B1" cannot become two cards that
    // look the same.
    type(w.bancomat().numero, QStringLiteral(" B1"));
    w.apricc(2)->click();
    EXPECT_EQ(messages.last().text,
              "Numero di BANCOMAT nullo o caratteri nulli iniziali : registrazione non consentita");
    EXPECT_EQ(base(w.bancomat().numero), kCyan);
    EXPECT_TRUE(rows("select * from infoban").isEmpty());

    // The one button both adds and updates: an unknown number is added, a known one has its link
    // changed. The outcome is left in salvataggio.
    type(w.bancomat().numero, QStringLiteral("B1"));
    w.bancomat().ccmat->setCurrentIndex(w.bancomat().ccmat->findText(kConto));
    w.apricc(2)->click();
    EXPECT_EQ(w.bancomat().salvataggio, Salvataggio::Aggiunto);
    EXPECT_EQ(rows("select numbanco, numerocc from infoban"), QStringList{"B1|IT001"});
    EXPECT_EQ(w.bancomat().numero->currentText(), "B1");
    EXPECT_EQ(w.bancomat().Titolare->text(), "Rossi Mario");
    // The saved card is remembered in its own field, with B as the mark for a debit card.
    EXPECT_EQ(rows("select numbanco, ccban from tr9fig"), QStringList{"B1|B"});

    w.bancomat().ccmat->setCurrentIndex(w.bancomat().ccmat->findText("IT000"));
    w.apricc(2)->click();
    EXPECT_EQ(w.bancomat().salvataggio, Salvataggio::Aggiornato);
    // The number is the same and the account another, so there must still be one record, now with
    // the new link.
    EXPECT_EQ(rows("select numbanco, numerocc from infoban"), QStringList{"B1|IT000"});
    EXPECT_EQ(w.bancomat().Titolare->text(), "Bianchi Luca");

    messages.clear();
    messages.answer(msg::Yes);
    w.apricc(3)->click();
    EXPECT_TRUE(rows("select * from infoban").isEmpty());
    EXPECT_EQ(messages.shown().size(), 1u);  // no message after the deletion
    EXPECT_EQ(w.bancomat().numero->count(), 0);

    // A credit card with an operation is not deleted, whatever the answer.
    append(data::kInfocardFile, {QStringLiteral("C1"), kConto, QVariant(), QVariant(), QVariant()});
    append(data::kCardsFile, {QStringLiteral("C1"), QDate(2026, 10, 1), QStringLiteral("Spesa"), 1000.0, 0.0,
                              QStringLiteral("R1"), QVariant()});
    w.MCarta_Click();
    type(w.carta().numero, QStringLiteral("C1"));
    EXPECT_EQ(w.carta_corrente(), "C1");
    // The refusal follows the confirmation and is no question. Both answers are tried in its
    // place, so the card has to survive a Yes as well.
    for (int answer : {msg::Yes, msg::No}) {
        messages.clear();
        messages.answer(msg::Yes).answer(answer);
        w.apricc(5)->click();
        EXPECT_EQ(messages.last().text,
                  "Sono presenti operazioni imputate alla Carta di Credito C1\n"
                  "Eliminazione della Carta di Credito non consentita");
        EXPECT_EQ(rows("select numcard from infocard"), QStringList{"C1"});
    }
    append(data::kInfocardFile, {QStringLiteral("C2"), kConto, QVariant(), QVariant(), QVariant()});
    // C2 was written straight to the table, so the page is opened again before the number is
    // typed.
    w.MCarta_Click();
    type(w.carta().numero, QStringLiteral("C2"));
    messages.clear();
    messages.answer(msg::Yes);
    w.apricc(5)->click();
    EXPECT_EQ(messages.last().text, QString::fromUtf8("La Carta di Credito C2 è stata eliminata."));
    // The card without operations goes, and the one that was refused is still there.
    EXPECT_EQ(rows("select numcard from infocard"), QStringList{"C1"});
}

// Regression: an account or a card another copy of the program deleted after the window listed it
// was "deleted" in silence. The user is told it no longer exists, and its list is read again.
TEST_F(Assegni, AnAccountOrACardDeletedMeanwhileIsToldAndLeavesItsList) {
    account(kConto);
    append(data::kInfobanFile, {QStringLiteral("B1"), kConto, QVariant(), QVariant()});
    append(data::kInfocardFile, {QStringLiteral("C1"), kConto, QVariant(), QVariant(), QVariant()});
    assegni& w = open();
    w.banca_menu_Click();
    // A second connection on the same folder plays the other copy of the program: what it deletes
    // reaches the tables without the window being told.
    const auto other = dbase::Connection::open(dbase.path());
    struct Case {
        std::function<void()> show;
        QComboBox* numbers;
        const char* number;
        int command;
        std::function<void()> deleteMeanwhile;
        const char* text;
    };
    // Each case brings its page to the front, names the combo and the number, and gives the index
    // of the delete button: 1 for accounts, 3 for debit cards, 5 for credit cards.
    const Case cases[] = {
        {[&] {}, w.conto().numerocc, "IT001", 1, [&] { data::deleteAccount(other, other, kConto); },
         "Il Conto IT001 non esiste più: è già stato eliminato."},
        {[&] { w.Bancomat_cmd_Click(); }, w.bancomat().numero, "B1", 3,
         [&] { data::deleteCard(other, other, data::CardKind::Debit, QStringLiteral("B1")); },
         "La tessera BANCOMAT B1 non esiste più: è già stata eliminata."},
        {[&] { w.MCarta_Click(); }, w.carta().numero, "C1", 5,
         [&] { data::deleteCard(other, other, data::CardKind::Credit, QStringLiteral("C1")); },
         "La Carta di Credito C1 non esiste più: è già stata eliminata."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        c.show();
        type(c.numbers, QString::fromUtf8(c.number));
        // The number must be in the list before it is deleted elsewhere; the test is about a list
        // that has gone out of date.
        ASSERT_EQ(items(c.numbers), QStringList{c.number});
        c.deleteMeanwhile();
        messages.clear();
        // One Yes is enough: the confirmation is asked first, and the record is found missing
        // afterwards.
        messages.answer(msg::Yes);
        clickOn(w.apricc(c.command));
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.text));
        EXPECT_EQ(messages.last().style, msg::Exclamation);
        EXPECT_EQ(c.numbers->count(), 0) << "the list is read again";
        EXPECT_TRUE(c.numbers->currentText().isEmpty());
    }
    other->close();
}

// --- Cash holders ---------------------------------------------------------------------------------------

TEST_F(Assegni, AHolderIsAddedWithTheNextCodeAndChosenIgnoringCase) {
    holder(3, QStringLiteral("Anna"));
    holder(9, QStringLiteral("Paolo"));
    // The last code given, 7, is behind the 9 of Paolo, as after an import. The next code must
    // exceed both.
    settings({{data::kTr9figTit, 3.0}, {data::kTr9figRiten, 7.0}});
    cash(3, QDate(2026, 10, 1), "A", 5000);
    cash(3, QDate(2026, 8, 1), "D", 1000);
    assegni& w = open();
    w.banca_menu_Click();
    w.MCassa_Click();
    ASSERT_EQ(w.scheda(), Scheda::Cassa);
    EXPECT_EQ(items(w.cassa().Tit_cassa), (QStringList{"Anna", "Paolo"}));
    EXPECT_EQ(w.cassa().Tit_cassa->currentText(), "Anna");
    EXPECT_EQ(stato().tit_corrente, 3);
    // The deposit of October lies in the period and the withdrawal of August before it: 5.000 in
    // the period, 5.000 - 1.000 = 4.000 up to the date.
    EXPECT_EQ(balances(w), (QStringList{"L. 5.000", "L. 0", "L. 5.000", "L. 5.000", "L. 1.000", "L. 4.000"}));
    EXPECT_EQ(w.vista().FramPer[1]->title(), "Saldo di cassa alla data");

    // A code an import left above riten is not given again.
    type(w.cassa().Tit_cassa, QStringLiteral("Marco"));
    w.apricc(6)->click();
    EXPECT_EQ(rows("select tit, nometit from titcosto order by tit"),
              (QStringList{"3|Anna", "9|Paolo", "10|Marco"}));
    // The larger of 7 and 9, plus one, gives 10. Counting on from 7 would give 8 now and run into
    // the 9 of Paolo with the next holder. The new code is stored both as the current holder and
    // as the last code given.
    EXPECT_EQ(rows("select tit, riten from tr9fig"), QStringList{"10|10"});
    EXPECT_EQ(stato().tit_corrente, 10);
    EXPECT_EQ(w.vista().sdodat->text(), "L. 0");

    type(w.cassa().Tit_cassa, QStringLiteral("aNNA"));
    w.apricc(6)->click();
    // The name differs from Anna in case alone, so the button chooses her instead of adding a
    // holder. The last code given stays 10, since none was used up.
    EXPECT_EQ(rows("select tit from titcosto").size(), 3);
    EXPECT_EQ(stato().tit_corrente, 3);
    EXPECT_EQ(rows("select tit, riten from tr9fig"), QStringList{"3|10"});
    EXPECT_EQ(w.vista().sdodat->text(), "L. 4.000");

    type(w.cassa().Tit_cassa, QStringLiteral(" Anna"));
    w.apricc(6)->click();
    EXPECT_EQ(messages.last().text,
              "Titolare nullo o caratteri nulli a inizio nome : registrazione non consentita");
    EXPECT_EQ(base(w.cassa().Tit_cassa), kCyan);
}

TEST_F(Assegni, DeletingTheCurrentHolderAsksSixTimesAndLeavesNoHolderCurrent) {
    holder(3, QStringLiteral("Anna"));
    holder(4, QStringLiteral("Paolo"));
    settings({{data::kTr9figTit, 3.0}, {data::kTr9figRiten, 4.0}});
    cash(3, QDate(2026, 10, 1), "A", 5000);
    // An entry of the household journal booked to the same code. It is there so that the holder is
    // in use in two tables, cash movements and entries, each of which brings questions of its own.
    append(data::kHomebilFile,
           {QDate(2026, 10, 1), 1000.0, QStringLiteral("D"), QStringLiteral("Casa"), QStringLiteral("Luce"),
            QStringLiteral("1"), 3.0, QVariant(), QVariant(), QVariant()});
    assegni& w = open();
    w.banca_menu_Click();
    w.MCassa_Click();
    w.Movim_cmd_Click();
    // The journal is open with a row before the deletion, so that it can be seen to empty when the
    // holder goes.
    ASSERT_EQ(w.vista().giornale()->movimenti(), 1);

    // A No at the fifth question deletes nothing.
    messages.answer(msg::Yes).answer(msg::Yes).answer(msg::Yes).answer(msg::Yes).answer(msg::No);
    w.apricc(7)->click();
    EXPECT_EQ(rows("select tit from titcosto").size(), 2);
    EXPECT_EQ(messages.shown()[0].style, msg::YesNo + msg::Exclamation);
    // The fifth message is about the entries, asked after those on the cash movements; a No this
    // late must still find nothing deleted.
    EXPECT_EQ(messages.shown()[4].text,
              "Sono presenti registrazioni di prima nota imputate al Titolare Anna\n"
              "Vuoi proseguire l'eliminazione del Titolare");

    messages.clear();
    for (int i = 0; i < 6; ++i) messages.answer(msg::Yes);
    w.apricc(7)->click();
    EXPECT_EQ(rows("select nometit from titcosto"), QStringList{"Paolo"});
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Il Titolare di Cassa Anna è stato eliminato."));
    // Paolo is still registered but is not chosen in Anna's place. Code 0, in the shared state, in
    // the window and in the stored memo, means no current holder; one that kept 3 would let new
    // movements be booked to a code without a name.
    EXPECT_EQ(stato().tit_corrente, 0);
    EXPECT_EQ(w.titolare_corrente(), 0);
    EXPECT_EQ(rows("select tit from tr9fig"), QStringList{"0"});
    EXPECT_EQ(items(w.cassa().Tit_cassa), QStringList{"Paolo"});
    EXPECT_TRUE(w.cassa().Tit_cassa->currentText().isEmpty());
    EXPECT_EQ(w.vista().giornale()->movimenti(), 0);
    // The holder's movements and entries stay.
    EXPECT_EQ(rows("select tit from cassa"), QStringList{"3"});
    EXPECT_EQ(rows("select tit from homebil"), QStringList{"3"});
    // Nothing is booked to the deleted code: the journal asks for a holder.
    w.Movim_cmd_Click();
    EXPECT_EQ(messages.last().text, "Titolare di Cassa mancante");
}

TEST_F(Assegni, TheDeleteKeyDeletesTheHolderWithItsOwnQuestions) {
    holder(3, QStringLiteral("Anna"));
    settings({{data::kTr9figTit, 3.0}, {data::kTr9figRiten, 3.0}});
    assegni& w = open();
    w.banca_menu_Click();
    w.MCassa_Click();
    // This holder has neither cash movements nor entries, so two answers are enough.
    messages.answer(msg::Yes).answer(msg::Yes);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The key is sent to the combo's line edit, where it arrives when a user is typing in the
    // combo.
    QApplication::sendEvent(w.cassa().Tit_cassa->lineEdit(), &key);
    // Guards the two look-ups below, which would read past the end of the list if a question had
    // not been asked.
    ASSERT_GE(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, "Si vuole eliminare il TITOLARE di COSTO.\"Confermi l'eliminazione");
    EXPECT_EQ(messages.shown()[1].title, "ATTENZIONE!");
    EXPECT_TRUE(rows("select tit from titcosto").isEmpty());
    EXPECT_EQ(stato().tit_corrente, 0);
}

}  // namespace
}  // namespace vestaro::test
