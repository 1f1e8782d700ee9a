#include "ledger/Home.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include "app/Form1.h"
#include "app/date_picker.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/calcolatrice.h"
#include "app/families/guida_video.h"
#include "app/families/pannello_immagine.h"
#include "ledger/PanAgenda.h"
#include "ledger/scadenze.h"
#include "ledger/tests/ledger_fixture.h"
#include "ledger/vista_prima_nota.h"
#include "platform/runtime/basic.h"
#include "tests/support/scripted_help.h"

namespace vestaro::test {
namespace {

using HomeWindow = Ledger;

// sendEvent delivers the key before it returns, so by then the handler has run, together with any
// questions answered from the queue. The caller can check results at once without spinning the
// event loop.
void pressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// The press lands at (3, 3) inside the widget, with the matching global position filled in. The
// date picker test relies on that same point when it works out where the picker should appear.
void press(QWidget* widget, Qt::MouseButton button) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)), button,
                      button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// No button is held, and Qt passes such a move only to widgets that have mouse tracking switched
// on.
void moveOver(QWidget* widget) {
    QMouseEvent event(QEvent::MouseMove, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Picks a day in the date picker that a press on the panel opens.
void pick(DatePanel* panel, const QDate& day) {
    // The press below does not return while the modal picker is open, so the choice has to be
    // scheduled first. The zero timer fires inside the picker's own event loop, where the picker
    // is the active modal widget. If no picker opened, the cast gives null and the assertion
    // fails.
    QTimer::singleShot(0, [day] {
        auto* picker = qobject_cast<Form1*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        emit picker->Calendar1->clicked(day);
    });
    press(panel, Qt::RightButton);
}

// Background that a combo takes when its text is refused. The tests for holders, chapters and
// items all compare against it.
const QColor kCyan(0, 255, 255);

// --- Load and layout -------------------------------------------------------------------------------

TEST_F(HomeWindow, DefaultPeriodRunsFromLastMonthToThreeMonthsAhead) {
    // The period starts on the first of the month before today and ends on the first of the third
    // month after it. The rows cross the year's end both ways: 15 January 2026 starts in December
    // 2025, and 3 October 2026 ends in January 2027. 31 August covers a day number that November
    // lacks. The current year and month in the shared state follow the end date, not today.
    struct Case {
        QDate today;
        const char* from;
        const char* to;
        int anno, mese;
    };
    const Case cases[] = {
        {QDate(2026, 1, 15), "01-dic-2025", "01-apr-2026", 2026, 4},
        {QDate(2026, 10, 3), "01-set-2026", "01-gen-2027", 2027, 1},
        {QDate(2026, 12, 19), "01-nov-2026", "01-mar-2027", 2027, 3},
        {QDate(2027, 8, 31), "01-lug-2027", "01-nov-2027", 2027, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        // The clock must be set before the window opens, since the period is worked out from it
        // during loading.
        Clock::set(QDateTime(c.today, QTime(9, 0)));
        Home& home = open();
        EXPECT_EQ(home.pnl_dadata->text(), c.from);
        EXPECT_EQ(home.pnl_adata->text(), c.to);
        EXPECT_EQ(stato().anno_cor, c.anno);
        EXPECT_EQ(stato().mese_cor, c.mese);
        home.close();
        // Lets the queued events of the close run, so that the next row opens a new window rather
        // than meeting the old one.
        QCoreApplication::processEvents();
    }
}

TEST_F(HomeWindow, LoadShowsOnlyThePictureUntilTheJournalOpens) {
    Home& home = open();
    // isHidden reads the widget's own flag and not whether it is really on screen, so these checks
    // do not depend on the state of its parents.
    EXPECT_TRUE(home.PanGrid->isHidden());
    EXPECT_TRUE(home.pannelloImmagine()->isHidden());
    EXPECT_TRUE(home.vista().pct_dati->isHidden());
    EXPECT_EQ(stato().riapri_griglia, 0);
    EXPECT_TRUE(home.toolbarButton("griglia")->isEnabled());
    EXPECT_FALSE(home.toolbarButton("capitoli")->isEnabled());
    EXPECT_FALSE(home.menuItem("MCapord")->isEnabled());

    // Opening the journal from the menu flips the availability of the commands: the grid button
    // goes off because its work is done, while sorting, the guide and the calculator come on.
    home.menuItem("inc_cmd")->trigger();
    EXPECT_FALSE(home.PanGrid->isHidden());
    EXPECT_FALSE(home.pannelloImmagine()->isHidden());
    EXPECT_FALSE(home.vista().pct_dati->isHidden());
    EXPECT_FALSE(home.toolbarButton("griglia")->isEnabled());
    for (const char* key : {"capitoli", "voci", "guida", "calcola"})
        EXPECT_TRUE(home.toolbarButton(key)->isEnabled());
    EXPECT_TRUE(home.menuItem("MCapord")->isEnabled());
    EXPECT_TRUE(home.menuItem("MVoxOrd")->isEnabled());
    // The four filter boxes start visible and unticked. The two lists that can take the place of
    // the chapter and item boxes stay hidden until their box is ticked.
    for (QCheckBox* box : home.vista().Opz) {
        EXPECT_FALSE(box->isHidden());
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_TRUE(home.vista().SelCap->isHidden());
    EXPECT_TRUE(home.vista().SelVoc->isHidden());
    EXPECT_TRUE(home.FramReg->isHidden());
    ASSERT_NE(home.scadenze(), nullptr);
    EXPECT_EQ(home.scadenze()->pannello()->parentWidget(), home.client());
    EXPECT_TRUE(home.scadenze()->pannello()->isHidden());
}

TEST_F(HomeWindow, JournalViewStandsCentredWithTheSidePanelsAtItsRight) {
    Home& home = openJournal();
    home.client()->resize(1200, 800);
    // The layout routine is called directly after each resize, so the checks do not wait for a
    // resize event to be delivered.
    home.Form_Resize();
    const QRect grid = home.PanGrid->geometry();
    const QRect side = home.pannelloImmagine()->geometry();
    const QRect data = home.vista().pct_dati->geometry();
    // The grid and the side column are centred as one block, moved 3 pixels left. With a grid 500
    // wide and a side column 200 wide, the left edge would be (1200 - 700) / 2 - 3 = 247.
    EXPECT_EQ(grid.left(), (1200 - grid.width() - side.width()) / 2 - 3);
    EXPECT_EQ(grid.top(), (800 - grid.height()) / 2);
    // QRect::right() is the last pixel inside the rectangle, so the neighbour starts at right() +
    // 1 with neither gap nor overlap. The same holds for bottom() below.
    EXPECT_EQ(side.topLeft(), QPoint(grid.right() + 1, grid.top()));
    EXPECT_EQ(data.topLeft(), QPoint(grid.right() + 1, side.bottom() + 1));
    EXPECT_EQ(home.imgback()->geometry(), QRect(0, 0, 1200, 800));

    // A window too small for the view does not push it off its corner: the client scrolls.
    home.client()->resize(400, 300);
    // The centring formula goes negative here: with the same 500 and 200 it gives (400 - 700) / 2
    // - 3 = -153. The position has to stop at zero, and the client's minimum size has to cover the
    // view so that the hidden part can be reached by scrolling.
    home.Form_Resize();
    EXPECT_EQ(home.PanGrid->pos(), QPoint(0, 0));
    EXPECT_GE(home.client()->minimumWidth(), home.PanGrid->width() + side.width());
    EXPECT_GE(home.client()->minimumHeight(), home.PanGrid->height());
}

TEST_F(HomeWindow, ToolbarAndMenusCarryTheLedgersItems) {
    Home& home = open();
    // Keys and tips are parallel lists matched by index, so an item added to one needs its partner
    // at the same place in the other.
    const QStringList keys{"griglia",   "anteprima", "capitoli", "voci",
                           "bilancino", "calcola",   "guida",    "esci"};
    const QStringList tips{
        "Apertura Griglia",      "Spunta di Prima Nota", "Ordina per Capitoli", "Ordina per Voci",
        "Bilancino di Verifica", "Calcolatrice",         "Guida Multimediale",  "Uscita"};
    for (int i = 0; i < keys.size(); ++i) {
        // Asserted rather than expected, because the next line dereferences the button.
        ASSERT_NE(home.toolbarButton(keys[i]), nullptr) << keys[i].toStdString();
        EXPECT_EQ(home.toolbarButton(keys[i])->toolTip(), tips[i]);
    }
    EXPECT_EQ(home.menuItem("MInfo"), nullptr);  // a menu, not an item
    EXPECT_EQ(home.menuItem("MHelpVid")->text(), "Guida &Multimediale");
    EXPECT_EQ(home.menuItem("MHelp")->text(), "&Istruzioni in Linea");
    EXPECT_NE(home.menuItem("help_menu"), nullptr);
    EXPECT_EQ(home.menuItem("switch_size")->text(), "&640x480");
    EXPECT_EQ(home.menuItem("MAnte")->text(), "&Spunta di Prima Nota");
    EXPECT_EQ(home.menuItem("mnu_bilancino")->text(), "&Bilancino di Verifica");

    home.toolbarButton("esci")->trigger();
    // The window is gone from its area only after the pending events have run, so the lookup must
    // come after this call.
    QCoreApplication::processEvents();
    EXPECT_EQ(finestra_area(kBilancio), nullptr);
}

TEST_F(HomeWindow, CalculatorTakesThePicturesPlaceUnlessAClipIsShown) {
    Home& home = openJournal();
    ASSERT_TRUE(home.tastiera()->isHidden());
    // The command is a toggle that swaps the keypad and the picture in the same place. The toolbar
    // button opens it and the menu item closes it, which shows that both reach the same state.
    home.toolbarButton("calcola")->trigger();
    EXPECT_FALSE(home.tastiera()->isHidden());
    EXPECT_TRUE(home.areaPicture()->isHidden());
    EXPECT_EQ(home.tastiera()->ReadOut->text(), "0");
    home.menuItem("calcola")->trigger();
    EXPECT_TRUE(home.tastiera()->isHidden());
    EXPECT_FALSE(home.areaPicture()->isHidden());
    // With a clip showing, the toggle is refused: the keypad was hidden before this trigger and
    // must still be hidden after it.
    home.clipBox()->show();
    home.menuItem("calcola")->trigger();
    EXPECT_TRUE(home.tastiera()->isHidden());
}

// The guide clip played in the frame's own box at the window's corner rather than in the side panel.
TEST_F(HomeWindow, GuideClipPlaysInTheSidePanelOverThePictureWithTheCalculatorHidden) {
    stato().dir_video = "/media/video";
    Home& home = openJournal();
    // The calculator is opened first so that the later check proves the clip hides it, rather than
    // finding it hidden already.
    home.toolbarButton("calcola")->trigger();
    ASSERT_FALSE(home.tastiera()->isHidden());
    home.toolbarButton("guida")->trigger();
    EXPECT_EQ(video.opened, QStringList{"/media/video/video5.avi"});
    EXPECT_EQ(video.display(), home.clipBox());
    EXPECT_EQ(home.clipBox()->parentWidget(), home.pannelloImmagine());
    EXPECT_FALSE(home.clipBox()->isHidden());
    EXPECT_TRUE(home.tastiera()->isHidden());
    // Emitting the signal stands for a click on the clip. That closes the video device and brings
    // the picture back.
    emit static_cast<ClipBox*>(home.clipBox())->clicked();
    EXPECT_EQ(video.mode(), MediaDevice::kNotOpen);
    EXPECT_FALSE(home.areaPicture()->isHidden());
}

TEST_F(HomeWindow, WithPicturesOffTheWindowOpensStraightOnItsJournal) {
    // Has to be set before opening, because loading decides from it whether to stop at the picture
    // or go straight to the journal.
    stato().immagini_desktop = 0;
    Home& home = open();
    EXPECT_EQ(stato().no_ridisegno, 0);
    EXPECT_FALSE(home.PanGrid->isHidden());
    EXPECT_FALSE(home.toolbarButton("griglia")->isEnabled());
}

TEST_F(HomeWindow, ConnectionsStayOpenAfterTheWindowCloses) {
    Home& home = open();
    home.close();
    QCoreApplication::processEvents();
    // The table handles live outside the window and are shared, so closing Home must leave them
    // connected for other users. The loop holds their addresses, and each handle is checked for
    // null before its connection is asked for.
    const TableHandles& t = tabelle();
    for (const auto* db :
         {&t.db_titcosto, &t.db_tr9fig, &t.db_agesca3, &t.db_cassa, &t.db_piano, &t.db_homebil}) {
        ASSERT_TRUE(*db);
        EXPECT_TRUE((*db)->isOpen());
    }
}

TEST_F(HomeWindow, GridColumnsHaveTheirHeadingsAndFitTheirSamplesAndHeadings) {
    Home& home = openJournal();
    home.client()->resize(1200, 800);
    home.Form_Resize();
    const QStringList headings{"Data Reg.", "Importo in Lit.", "D/A", "F.", "X", "Note", "Capitolo", "Voce"};
    // Measured with the grid's own bold font, because bold text is wider and regular metrics would
    // let a column that is too narrow pass.
    const QFontMetrics metrics(home.vista().Grid1->font());
    EXPECT_TRUE(home.vista().Grid1->font().bold());
    ASSERT_EQ(home.vista().griglia()->columnCount(), 8);
    // The model keeps 499 rows however many entries there are, so an empty journal still shows a
    // full grid.
    EXPECT_EQ(home.vista().griglia()->rowCount(), 499);
    for (int column = 0; column < 8; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(home.vista().griglia()->headerData(column, Qt::Horizontal).toString(), headings[column]);
        // Strictly wider, not equal: a column exactly as wide as its text would leave no room for
        // the cell's margins.
        EXPECT_GT(home.vista().Grid1->columnWidth(column),
                  metrics.horizontalAdvance(campione_colonna(column)));
        EXPECT_GT(home.vista().Grid1->columnWidth(column), metrics.horizontalAdvance(headings[column]));
    }
    // The dates shown are wider than the column's sample "01/01/3000": they must not be cut.
    for (const char* date : {"28-mag-2000", "30-set-2026", "31-dic-1999"})
        EXPECT_GT(home.vista().Grid1->columnWidth(0), metrics.horizontalAdvance(date)) << date;
    // Asks the model for the alignment role of the first row, which is the value the view uses to
    // draw the cell.
    const auto alignment = [&](int column) {
        return home.vista()
            .griglia()
            ->data(home.vista().griglia()->index(0, column), Qt::TextAlignmentRole)
            .value<Qt::Alignment>();
    };
    EXPECT_TRUE(alignment(1) & Qt::AlignRight);
    EXPECT_EQ(alignment(2), Qt::AlignCenter);
    EXPECT_EQ(home.vista().Grid1->height(), VistaPrimaNota::altezzaGriglia(false));
    // Integer division gives 263 for the ordinary height and 185 for the reduced one, the
    // remainder of 2780 / 15 being dropped.
    EXPECT_EQ(VistaPrimaNota::altezzaGriglia(false), 3945 / 15);
    EXPECT_EQ(VistaPrimaNota::altezzaGriglia(true), 2780 / 15);
}

TEST_F(HomeWindow, AtSixFortyTheChapterAndItemColumnsGiveWayAndShowTheirNamesAsHints) {
    Home& home = openJournal();
    // The widths in the roomy layout serve as the reference for both later checks: which columns
    // shrink, and whether they come back.
    std::array<int, 8> wide{};
    home.client()->resize(1200, 800);
    home.Form_Resize();
    for (int column = 0; column < 8; ++column) wide[size_t(column)] = home.vista().Grid1->columnWidth(column);
    // The main window's normal layout: the journal and the side column side by side in the client.
    home.client()->resize(641, 352);
    home.Form_Resize();
    EXPECT_LE(home.PanGrid->width() + home.pannelloImmagine()->width(), 641);
    const QFontMetrics metrics(home.vista().Grid1->font());
    for (int column = 0; column < 8; ++column) {
        SCOPED_TRACE(column);
        const int width = home.vista().Grid1->columnWidth(column);
        EXPECT_GT(width, metrics.horizontalAdvance(intestazione_colonna(column)));
        // Columns before the chapter must keep their full width, since dates and amounts cannot be
        // cut. Chapter and item give up the space, but never so much that their own heading no
        // longer fits.
        if (column < kColonnaCapitolo)
            EXPECT_EQ(width, wide[size_t(column)]);
        else
            EXPECT_LT(width, wide[size_t(column)]);
    }
    ModelloPrimaNota& grid = *home.vista().griglia();
    // Rows are put straight into the model, with no table behind them, because only the hints
    // matter here. The full text is offered as a tooltip for the two columns that can be cut; the
    // amount column returns an invalid value, so it shows none.
    grid.mostra({RigaPrimaNota{.celle = {"05-nov-2026", "1.250.000", "D", "Sì", "", "", "Casa e famiglia",
                                         "Affitto dell'appartamento"}}});
    EXPECT_EQ(grid.data(grid.index(0, kColonnaCapitolo), Qt::ToolTipRole).toString(), "Casa e famiglia");
    EXPECT_EQ(grid.data(grid.index(0, kColonnaVoce), Qt::ToolTipRole).toString(),
              "Affitto dell'appartamento");
    EXPECT_FALSE(grid.data(grid.index(0, 1), Qt::ToolTipRole).isValid());
    // Back to the maximised layout, every column as wide as its contents again.
    home.client()->resize(1200, 800);
    // The widths must be worked out afresh from the contents. If they were derived from the
    // narrowed ones, every pass through the small layout would leave the columns thinner.
    home.Form_Resize();
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(home.vista().Grid1->columnWidth(column), wide[size_t(column)]) << column;
}

// --- Holders ---------------------------------------------------------------------------------------

TEST_F(HomeWindow, OpeningTheJournalSelectsTheSettingsRowsHolder) {
    holder(1, "Anna");
    holder(2, "Bruno");
    // The settings row in tr9fig holds the current holder and the highest holder code given out so
    // far. Here Bruno, code 2, is current, so he must be selected although Anna comes first in the
    // list.
    settings(2, 2);
    Home& home = openJournal();
    EXPECT_EQ(items(home.Titolare), (QStringList{"Anna", "Bruno"}));
    EXPECT_EQ(home.Titolare->currentText(), "Bruno");
    EXPECT_EQ(stato().tit_corrente, 2);
}

TEST_F(HomeWindow, ConfirmingANewNameCreatesTheHolderWithTheNextCodeAndOpensItsJournal) {
    holder(1, "Anna");
    // The next code comes from the settings row and not from the highest code in titcosto: 4 + 1 =
    // 5, although Anna's 1 is the only code left. Confirming then writes 5 both as the current
    // holder and as the last code used.
    settings(1, 4);  // holders 2 to 4 were deleted
    Home& home = openJournal();
    type(home.Titolare, "Carla");
    home.Conferma->click();
    EXPECT_EQ(rows("select * from titcosto order by tit"), (QStringList{"1|Anna", "5|Carla"}));
    EXPECT_EQ(rows("select tit, riten from tr9fig"), QStringList{"5|5"});
    EXPECT_EQ(items(home.Titolare), (QStringList{"Anna", "Carla"}));
    EXPECT_EQ(stato().tit_corrente, 5);
    EXPECT_EQ(stato().riapri_griglia, 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(HomeWindow, ConfirmingAListedNameInAnotherCaseSelectsItAndCreatesNothing) {
    holder(1, "Anna");
    holder(2, "Bruno");
    settings(1, 2);
    Home& home = openJournal();
    // The name is matched without regard to case, so this selects code 2 instead of adding a third
    // holder. Confirming still records the selection, which is why the settings row goes from 1|2
    // to 2|2.
    type(home.Titolare, "bRUNO");
    home.Conferma->click();
    EXPECT_EQ(rows("select * from titcosto").size(), 2);
    EXPECT_EQ(rows("select tit, riten from tr9fig"), QStringList{"2|2"});
    EXPECT_EQ(stato().tit_corrente, 2);
}

TEST_F(HomeWindow, ConfirmingOrDeletingAnEmptyOrBlankLedNameIsRefused) {
    struct Case {
        const char* name;
        // A pointer to member lets one table drive both buttons. It is applied to the window
        // opened for the test where the click is made.
        QPushButton* Home::*button;
        const char* message;
    };
    const Case cases[] = {
        {"", &Home::Conferma,
         "Titolare nullo o caratteri nulli a inizio nome : registrazione non consentita"},
        {" Anna", &Home::Conferma,
         "Titolare nullo o caratteri nulli a inizio nome : registrazione non consentita"},
        {"", &Home::cmd_cancella,
         "Titolare nullo o caratteri nulli a inizio nome : cancellazione non consentita"},
        {" Anna", &Home::cmd_cancella,
         "Titolare nullo o caratteri nulli a inizio nome : cancellazione non consentita"},
    };
    holder(1, "Anna");
    Home& home = openJournal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        sounds.played.clear();
        type(home.Titolare, c.name);
        (home.*c.button)->click();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().style, msg::Exclamation);
        EXPECT_EQ(messages.last().title, kAppTitle);
        EXPECT_EQ(soundNames(), QStringList{"MsgInfo"});
        EXPECT_EQ(home.Titolare->palette().color(QPalette::Base), kCyan);
        EXPECT_EQ(rows("select * from titcosto"), QStringList{"1|Anna"});
        // The colour is cleared by hand after each row. Otherwise the cyan left by one refusal
        // would satisfy the check of the next, even if that refusal set no colour.
        home.Titolare->setPalette(QPalette());
    }
}

TEST_F(HomeWindow, ARefusedHolderGetsItsColourBackWhenItLosesTheFocus) {
    Home& home = openJournal();
    type(home.Titolare, "");
    home.Conferma->click();
    ASSERT_EQ(home.Titolare->palette().color(QPalette::Base), kCyan);
    // The focus event is sent by hand, so the test does not depend on the window really holding
    // the focus, which a test run may not grant.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(home.Titolare, &out);
    EXPECT_NE(home.Titolare->palette().color(QPalette::Base), kCyan);
}

TEST_F(HomeWindow, PickingAListedHolderShowsItsJournalWithoutWritingTheSettingsRow) {
    holder(1, "Anna");
    holder(2, "Bruno");
    settings(1, 2);
    entry(QDate(2026, 12, 5), 100, "D", "Casa", "Luce", "1", 2);
    Home& home = openJournal();
    EXPECT_TRUE(gridRows(home).isEmpty());
    // Picking from the list changes the holder in the shared state and reloads the grid, but
    // leaves tr9fig at Anna's 1. The confirm button, by contrast, does write the choice there.
    choose(home.Titolare, "Bruno");
    EXPECT_EQ(stato().tit_corrente, 2);
    EXPECT_EQ(gridColumn(home, 7), QStringList{"Luce"});
    EXPECT_EQ(rows("select tit from tr9fig"), QStringList{"1"});
}

TEST_F(HomeWindow, DeletingAHolderAsksTwoQuestionsOrSixWithEntriesAndCashMovements) {
    struct Case {
        const char* what;
        bool entries;
        bool cash;
        // Two questions are always asked; cash movements add two more and journal entries another
        // two, so both together make 2 + 2 + 2 = 6.
        int questions;
    };
    const Case cases[] = {
        {"nothing recorded", false, false, 2},
        {"cash movements", false, true, 4},
        {"journal entries", true, false, 4},
        {"both", true, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A deletion changes the tables, the settings row and the shared state, so the fixture is
        // torn down and built again for every row. The order leaves one set-up standing, which the
        // framework takes down at the end as usual.
        TearDown();
        SetUp();
        holder(1, "Anna");
        holder(2, "Bruno");
        settings(2, 2);
        if (c.entries) entry(QDate(2026, 12, 5), 100, "D", "Casa", "Luce", "1", 2);
        if (c.cash) cash(2);
        Home& home = openJournal();
        messages.clear();
        sounds.played.clear();
        // Exactly as many replies are queued as questions are expected. The closing notice needs
        // only OK and is counted separately, hence the + 1 below.
        for (int i = 0; i < c.questions; ++i) messages.answer(msg::Yes);
        pressKey(home.Titolare->lineEdit(), Qt::Key_Delete);

        ASSERT_EQ(int(messages.shown().size()), c.questions + 1);
        for (int i = 0; i < c.questions; ++i)
            EXPECT_EQ(messages.shown()[size_t(i)].style, msg::YesNo + msg::Question);
        EXPECT_EQ(messages.last().text, QString::fromUtf8("Il Titolare di Cassa Bruno è stato eliminato."));
        EXPECT_EQ(messages.last().style, msg::OkOnly);
        EXPECT_EQ(soundNames(), QStringList{"Pausa"});
        EXPECT_EQ(rows("select * from titcosto"), QStringList{"1|Anna"});
        // Deleting the current holder leaves nobody current: the code becomes 0 both in the
        // settings row and in the shared state, and the combo's text is emptied.
        EXPECT_EQ(rows("select tit from tr9fig"), QStringList{"0"});
        EXPECT_EQ(stato().tit_corrente, 0);
        EXPECT_EQ(items(home.Titolare), QStringList{"Anna"});
        EXPECT_EQ(home.Titolare->currentText(), "");
        // Entries and cash movements stay in their tables.
        EXPECT_EQ(rows("select * from homebil").size(), c.entries ? 1 : 0);
        EXPECT_EQ(rows("select * from cassa").size(), c.cash ? 1 : 0);
    }
}

TEST_F(HomeWindow, DeletionQuestionsHaveTheirTextsAndANoStopsAtAnyOfThem) {
    holder(2, "Bruno");
    settings(2, 2);
    entry(QDate(2026, 12, 5), 100, "D", "Casa", "Luce", "1", 2);
    cash(2);
    // Listed in the order they are asked: two general questions, two about cash movements, two
    // about journal entries. The seeded entry and cash movement make sure that all six come up.
    const QStringList texts{
        "Si vuole eliminare il TITOLARE di COSTO.\"Confermi l'eliminazione",
        QString::fromUtf8(
            "ATTENZIONE! Eliminando il TITOLARE di COSTO tutte le scritture di Prima Nota e i movimenti "
            "di Cassa correlati non saranno più visibili.\"Confermi l'eliminazione"),
        "Sono presenti movimenti di cassa imputati al Titolare Bruno\nVuoi proseguire l'eliminazione del "
        "Titolare",
        QString::fromUtf8("Tutti i movimenti di Cassa del Titolare Bruno non saranno più visibili dopo "
                          "l'eliminazione del Titolare.\nVuoi proseguire"),
        "Sono presenti registrazioni di prima nota imputate al Titolare Bruno\nVuoi proseguire "
        "l'eliminazione del "
        "Titolare",
        QString::fromUtf8(
            "Tutte le registrazioni di prima nota del Titolare Bruno non saranno più visibili dopo "
            "l'eliminazione del Titolare.\nVuoi proseguire"),
    };
    const QStringList titles{" Eliminazione TITOLARE", "ATTENZIONE!",   " Attenzione! ",
                             " Attenzione! ",          " Attenzione! ", " Attenzione! "};
    Home& home = openJournal();
    for (int no = 0; no < texts.size(); ++no) {
        SCOPED_TRACE(no);
        messages.clear();
        // Answers Yes until question number no and then No to that one. With no = 3 there are
        // three Yes replies, and the fourth question, the second about cash, is refused, so four
        // messages are shown. Nothing may have been deleted by then, whichever question stopped
        // it.
        for (int i = 0; i < no; ++i) messages.answer(msg::Yes);
        messages.answer(msg::No);
        home.cmd_cancella->click();
        ASSERT_EQ(int(messages.shown().size()), no + 1);
        EXPECT_EQ(messages.last().text, texts[no]);
        EXPECT_EQ(messages.last().title, titles[no]);
        EXPECT_EQ(rows("select * from titcosto"), QStringList{"2|Bruno"});
        EXPECT_EQ(rows("select tit from tr9fig"), QStringList{"2"});
        // Selects the holder again so that the next round starts from the same choice.
        choose(home.Titolare, "Bruno");
    }
}

TEST_F(HomeWindow, ANewHolderAfterADeletionNeverGetsTheDeletedCode) {
    holder(1, "Anna");
    holder(2, "Bruno");
    settings(2, 2);
    Home& home = openJournal();
    // Two replies are enough, since Bruno has neither entries nor cash movements here.
    messages.answer(msg::Yes).answer(msg::Yes);
    home.cmd_cancella->click();
    type(home.Titolare, "Bruno");
    home.Conferma->click();
    // The same name returns with code 3, not 2. Entries and cash movements of a deleted holder
    // stay in their tables under the old code, so reusing it would hand them to the new holder.
    EXPECT_EQ(rows("select * from titcosto order by tit"), (QStringList{"1|Anna", "3|Bruno"}));
}

TEST_F(HomeWindow, PickingANameThatIsNoHolderDoesNothing) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 12, 5), 100, "D", "Casa", "Luce", "1", 1);
    Home& home = openJournal();
    // Cleared beforehand so that any change made by the handler would show in the check below.
    stato().riapri_griglia = 0;
    type(home.Titolare, "Nessuno");
    home.Titolare_Click();
    EXPECT_EQ(stato().tit_corrente, 1);
    EXPECT_EQ(stato().riapri_griglia, 0);
    EXPECT_EQ(gridRows(home).size(), 1);
}

// --- Journal grid and totals ---------------------------------------------------------------------

TEST_F(HomeWindow, GridListsTheHoldersEntriesOfThePeriodNewestFirstWithTotalsInCurrency) {
    holder(1, "Anna");
    holder(2, "Bruno");
    settings(1, 2);
    entry(QDate(2026, 11, 3), 2000000, "A", "Lavoro", "Stipendio", "1", 1);
    // The last argument is the part still to be paid. The grid shows that 300.000, while the
    // totals take the full 750.000.
    entry(QDate(2026, 12, 10), 750000, "D", "Casa", "Affitto", "0", 1, "pagare entro il 20", 300000);
    entry(QDate(2026, 12, 10), 120000, "D", {}, "Luce", "1", 1);
    entry(QDate(2026, 12, 12), 50000, "A", "Regali", "Nonna", "0", 1, "", {}, "Y");
    // This entry is neither listed nor totalled, though its date and holder fit. The one marked
    // "Y" above is treated as an ordinary entry and shows its mark in the fifth column.
    entry(QDate(2026, 12, 15), 999999, "D", "Vecchi", "Importati", "1", 1, "", {}, "X");
    entry(QDate(2026, 12, 1), 1000, "D", "Casa", "Altro", "1", 2);         // another holder
    entry(QDate(2026, 10, 31), 1000, "D", "Casa", "Prima", "1", 1);        // before the period
    entry(QDate(2027, 3, 2), 1000, "D", "Casa", "Dopo", "1", 1);           // after the period
    entry(QDate(2026, 12, 20), {}, "Z", "Casa", "Senza importo", "2", 1);  // a Null amount, odd codes
    Home& home = openJournal();
    // The missing amount gives an empty cell, the unknown type "Z" shows as D and the unknown
    // state "2" as No. On 10 December the entry without a chapter comes before Casa, because the
    // query sorts by chapter within a date.
    EXPECT_EQ(gridRows(home), (QStringList{
                                  "20-dic-2026||D|No|||Casa|Senza importo",
                                  "12-dic-2026|50.000|A|No|Y||Regali|Nonna",
                                  "10-dic-2026|120.000|D|Sì||||Luce",
                                  "10-dic-2026|300.000|D|No||Nota|Casa|Affitto",
                                  "03-nov-2026|2.000.000|A|Sì|||Lavoro|Stipendio",
                              }));
    // The partly settled entry adds its whole amount; the "X" entry adds nothing.
    EXPECT_EQ(totals(home), (QStringList{"L. 2.050.000", "L. 870.000", "L. 1.180.000"}));
    EXPECT_EQ(home.vista().totali().incassi_saldati, 2000000);
    EXPECT_EQ(home.vista().totali().spese_saldate, 120000);
    EXPECT_EQ(home.vista().totali().incassi_da_saldare, 50000);
    EXPECT_EQ(home.vista().totali().spese_da_saldare, 750000);
    // Both ends of the period are included. The entry of 31 October falls a day before it and that
    // of 2 March a day after it.
    EXPECT_EQ(
        stato().sql,
        "select * from homebil where tit = 1 and datevalue([datareg]) >= datevalue(\"01-nov-2026\") and "
        "datevalue([datareg]) <= datevalue(\"01-mar-2027\") order by datareg desc, capitolo");
    EXPECT_EQ(stato().modo_reg, 1);
    EXPECT_EQ(stato().riga_sel, 1);
}

TEST_F(HomeWindow, NegativeBalanceShowsInCurrency) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 12, 1), 1250000, "D", "Casa", "Affitto", "1", 1);
    Home& home = openJournal();
    // The minus sign stands before the currency symbol, not between the symbol and the figure.
    EXPECT_EQ(totals(home), (QStringList{"L. 0", "L. 1.250.000", "-L. 1.250.000"}));
}

// The totals once covered only the 499 listed rows, which gave a wrong balance for a busy period.
TEST_F(HomeWindow, MoreEntriesThanRowsListTheNewestAndTotalThemAll) {
    holder(1, "Anna");
    settings(1, 1);
    const auto t = dbase::DbfTable::open(table(data::kHomebilFile));
    // Dates run through 120 days, so each day gets 600 / 120 = 5 entries. The values follow the
    // table's column order: date, amount, type, chapter, item, state, holder and three left null.
    for (int i = 0; i < 600; ++i)
        t->append({QDate(2026, 11, 1).addDays(i % 120),
                   1000 + i,
                   "D",
                   "Casa",
                   QStringLiteral("V%1").arg(i),
                   "1",
                   1,
                   {},
                   {},
                   {}});
    // The appended rows are written out before the window opens and queries the table.
    t->flush();
    Home& home = openJournal();
    // All 600 amounts count, 600.000 + 179.700 = 779.700, although only 499 entries can be listed.
    EXPECT_EQ(home.vista().griglia()->registrazioni(), 499);
    double expected = 0;
    for (int i = 0; i < 600; ++i) expected += 1000 + i;
    EXPECT_EQ(home.vista().totali().spese_saldate, expected);
    EXPECT_EQ(home.vista().saldo->text(), basic::Format(-expected, "Currency"));
    // The newest first.
    EXPECT_EQ(home.vista().griglia()->cella(0, 0), "28-feb-2027");
    // At five entries a day, 99 full days fill rows 0 to 494. Row 498 therefore belongs to the
    // hundredth day counting back from 28 February, which is 21 November.
    EXPECT_EQ(home.vista().griglia()->cella(498, 0), "21-nov-2026");
}

TEST_F(HomeWindow, EachFilterListsItsEntries) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 12, 1), 100, "D", "Casa", "Affitto", "1", 1);
    entry(QDate(2026, 12, 2), 200, "D", "Casa", "Luce", "0", 1);
    entry(QDate(2026, 12, 3), 300, "A", "Lavoro", "Stipendio", "0", 1);
    entry(QDate(2026, 12, 4), 400, "A", "Lavoro", "Premio", "1", 1);
    chart("Casa", "c");
    chart("Lavoro", "c");
    chart("Luce", "v");
    chart("Premio", "v");
    struct Case {
        const char* what;
        bool impegni, saldato;
        const char* capitolo;
        const char* voce;
        QStringList amounts;
    };
    // The two state boxes filter only when they differ, so both ticked lists the same as neither.
    // A chapter or item choice sets the state aside: with settled only, the item Luce still lists
    // its pending 200.
    const Case cases[] = {
        {"no filter", false, false, nullptr, nullptr, {"400", "300", "200", "100"}},
        {"both states", true, true, nullptr, nullptr, {"400", "300", "200", "100"}},
        {"pending only", true, false, nullptr, nullptr, {"300", "200"}},
        {"settled only", false, true, nullptr, nullptr, {"400", "100"}},
        {"a chapter lists settled entries too", true, false, "Casa", nullptr, {"200", "100"}},
        {"an item", false, true, nullptr, "Luce", {"200"}},
    };
    Home& home = openJournal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        home.vista().ripristina_filtri();
        // The box is set to the opposite of the wanted state because the click below toggles it.
        // Changing it with setChecked alone would not emit clicked, so the filter's handler needs
        // a real click, made after the second box is already in place.
        home.vista().Opz[0]->setChecked(!c.impegni);
        home.vista().Opz[1]->setChecked(c.saldato);
        click(home.vista().Opz[0]);
        if (c.capitolo) {
            click(home.vista().Opz[2]);
            // The list takes the place of the ticked box, so exactly one of the two is visible at
            // a time.
            EXPECT_TRUE(home.vista().Opz[2]->isHidden());
            EXPECT_FALSE(home.vista().SelCap->isHidden());
            choose(home.vista().SelCap, c.capitolo);
        }
        if (c.voce) {
            click(home.vista().Opz[3]);
            choose(home.vista().SelVoc, c.voce);
        }
        EXPECT_EQ(gridColumn(home, 1), c.amounts);
    }
}

TEST_F(HomeWindow, ChoosingTuttiClearsTheChapterFilterAndTickingVociClearsIt) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 12, 1), 100, "D", "Casa", "Affitto", "1", 1);
    entry(QDate(2026, 12, 2), 200, "D", "tutti", "Luce", "1", 1);
    // A chapter in the chart that bears the same name as the filter's own "tutti" choice, so the
    // list holds that text twice.
    chart("Casa", "c");
    chart("tutti", "c");
    chart("Luce", "v");
    Home& home = openJournal();
    click(home.vista().Opz[2]);
    // No chapter chosen yet: the list waits for one.
    EXPECT_FALSE(home.vista().SelCap->isHidden());
    EXPECT_EQ(home.vista().SelCap->currentIndex(), -1);
    choose(home.vista().SelCap, "Casa");
    EXPECT_EQ(gridColumn(home, 1), QStringList{"100"});

    // Chapter and item filters exclude each other: ticking one unticks the other and puts its box
    // back in place of its list.
    click(home.vista().Opz[3]);
    EXPECT_FALSE(home.vista().Opz[2]->isChecked());
    EXPECT_FALSE(home.vista().Opz[2]->isHidden());
    EXPECT_TRUE(home.vista().SelCap->isHidden());
    choose(home.vista().SelVoc, "Luce");
    EXPECT_EQ(gridColumn(home, 1), QStringList{"200"});

    // A chapter named "tutti" cannot filter: choosing it clears the filter.
    click(home.vista().Opz[2]);
    // Index 0 is the fixed choice, 1 is Casa and 2 is the chapter from the chart. A search by text
    // could stop at index 0, so the index is set directly. Qt does not emit activated for a change
    // made in code, hence the explicit signal.
    home.vista().SelCap->setCurrentIndex(2);
    ASSERT_EQ(home.vista().SelCap->currentText(), "tutti");
    emit home.vista().SelCap->activated(2);
    EXPECT_FALSE(home.vista().Opz[2]->isChecked());
    EXPECT_TRUE(home.vista().SelCap->isHidden());
    EXPECT_EQ(gridColumn(home, 1), (QStringList{"200", "100"}));
}

TEST_F(HomeWindow, ChapterAndItemWithQuotesFilterAsBoundParameters) {
    holder(1, "Anna");
    settings(1, 1);
    // Holds both kinds of quote, so whichever delimiter were used around it, pasting it into the
    // query would end the text early. The chapter must find its entry and yet not appear in the
    // query string.
    const QString chapter = QStringLiteral("L'auto \"nuova\"");
    entry(QDate(2026, 12, 1), 100, "D", chapter, "Bollo", "1", 1);
    entry(QDate(2026, 12, 2), 200, "D", "Casa", "Bollo", "1", 1);
    chart(chapter, "c");
    chart("Casa", "c");
    Home& home = openJournal();
    click(home.vista().Opz[2]);
    choose(home.vista().SelCap, chapter);
    EXPECT_EQ(gridColumn(home, 6), QStringList{chapter});
    EXPECT_FALSE(stato().sql.contains(chapter));
}

TEST_F(HomeWindow, ReSortingListsByChapterOrItemNewestFirstWithin) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 12, 1), 1, "D", "Casa", "Luce", "1", 1);
    entry(QDate(2026, 12, 2), 2, "D", "Auto", "Bollo", "1", 1);
    entry(QDate(2026, 12, 3), 3, "D", "Casa", "Affitto", "1", 1);
    entry(QDate(2026, 12, 4), 4, "D", "Auto", "Luce", "1", 1);
    Home& home = openJournal();
    // Each amount equals its day in December, so the numbers alone show the order. By chapter,
    // Auto gives 4, 2 and Casa 3, 1; by item, Affitto gives 3, Bollo 2 and Luce 4, 1.
    EXPECT_EQ(gridColumn(home, 1), (QStringList{"4", "3", "2", "1"}));
    home.toolbarButton("capitoli")->trigger();
    EXPECT_EQ(gridColumn(home, 1), (QStringList{"4", "2", "3", "1"}));
    home.menuItem("MVoxOrd")->trigger();
    EXPECT_EQ(gridColumn(home, 1), (QStringList{"3", "2", "4", "1"}));
    // The totals stay those of the same entries.
    EXPECT_EQ(home.vista().sdospe->text(), "L. 10");
    // The next reload returns to the query's order.
    choose(home.Titolare, "Anna");
    EXPECT_EQ(gridColumn(home, 1), (QStringList{"4", "3", "2", "1"}));
}

TEST_F(HomeWindow, PeriodPanelsRefuseAFromDateAfterTheToDateAndKeepTheList) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 11, 5), 100, "D", "Casa", "Luce", "1", 1);
    entry(QDate(2027, 4, 5), 200, "D", "Casa", "Gas", "1", 1);
    Home& home = openJournal();
    ASSERT_EQ(gridColumn(home, 1), QStringList{"100"});

    // The start would pass the end date of 1 March 2027, so the list is not reloaded and the old
    // entry stays on view.
    pick(home.pnl_dadata, QDate(2027, 5, 1));
    EXPECT_EQ(messages.last().text, "[Dalla data] deve essere precedente [Alla data]");
    EXPECT_EQ(messages.last().title, " Data errata");
    EXPECT_EQ(home.pnl_dadata->backColour(), DatePanel::kRefusedColour);
    EXPECT_EQ(gridColumn(home, 1), QStringList{"100"});

    // The refused 1 May is still in the panel. With the end moved to June the period becomes valid
    // and is applied, and both entries, from November and April, fall before it.
    pick(home.pnl_adata, QDate(2027, 6, 1));
    EXPECT_TRUE(gridColumn(home, 1).isEmpty());
    pick(home.pnl_dadata, QDate(2027, 4, 1));
    EXPECT_EQ(gridColumn(home, 1), QStringList{"200"});
    pick(home.pnl_dadata, QDate(2026, 11, 1));
    EXPECT_EQ(gridColumn(home, 1), (QStringList{"200", "100"}));
}

TEST_F(HomeWindow, DatePickerOpensAtThePressOnThePanelAndStaysOnTheScreen) {
    Home& home = openJournal();
    // The body gets a definite size, so the panel has a settled position before the press.
    home.body()->resize(1200, 700);
    QPoint placed;
    QRect screen;
    // Position and screen are read inside the timer because the picker exists only while it is
    // modal. Capturing locals by reference is sound here, as the press does not return until the
    // picker closes.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<Form1*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        placed = picker->pos();
        screen = picker->screen()->availableGeometry();
        emit picker->Calendar1->clicked(QDate(2027, 2, 1));
    });
    press(home.pnl_adata, Qt::RightButton);
    const QPoint expected = home.pnl_adata->mapToGlobal(QPoint(3, 3));
    // A total difference of up to two pixels is allowed between the press and the picker's corner.
    EXPECT_LE(std::abs(placed.x() - expected.x()) + std::abs(placed.y() - expected.y()), 2);
    // The picker is taken as 296 by 166 pixels, from the two integer divisions, and must lie
    // wholly within the screen's usable area.
    EXPECT_TRUE(screen.contains(QRect(placed, QSize(4440 / 15, 2490 / 15))));
    EXPECT_EQ(home.pnl_adata->text(), "01-feb-2027");
}

TEST_F(HomeWindow, PeriodChangeWithoutAListedHolderInTheComboChangesOnlyThePanel) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 11, 5), 100, "D", "Casa", "Luce", "1", 1);
    Home& home = openJournal();
    type(home.Titolare, "Nessuno");
    // The new start would exclude the entry of 5 November. That it is still listed shows that the
    // query was not run again: a reload needs a combo text that matches a holder.
    pick(home.pnl_dadata, QDate(2026, 11, 10));
    EXPECT_EQ(home.pnl_dadata->text(), "10-nov-2026");
    EXPECT_EQ(gridColumn(home, 1), QStringList{"100"});
}

// --- Chapters and items ----------------------------------------------------------------------------

TEST_F(HomeWindow, LoadFillsTheFourChartLists) {
    chart("Casa", "c");
    chart("Auto", "c");
    chart("Luce", "v");
    // Type "c" marks a chapter, and the unknown type "x" is listed among the items along with "v".
    // The row without a name is left out. The lists are sorted, and those used as filters get
    // their all-choice in front.
    chart("Bollo", "x");
    chart({}, "v");
    Home& home = open();
    EXPECT_EQ(items(home.Capitoli), (QStringList{"Auto", "Casa"}));
    EXPECT_EQ(items(home.Voci), (QStringList{"Bollo", "Luce"}));
    EXPECT_EQ(items(home.vista().SelCap), (QStringList{"tutti", "Auto", "Casa"}));
    EXPECT_EQ(items(home.vista().SelVoc), (QStringList{"tutte", "Bollo", "Luce"}));
}

// On an empty chart the filters had no "tutti" and "tutte", and the first name a save added became
// the chosen chapter filter.
TEST_F(HomeWindow, AnEmptyChartStillGivesTheFiltersTheirAllChoice) {
    Home& home = open();
    EXPECT_EQ(items(home.vista().SelCap), QStringList{"tutti"});
    EXPECT_EQ(items(home.vista().SelVoc), QStringList{"tutte"});
    home.Capitoli->setEditText("Casa");
    home.Voci->setEditText("Luce");
    // Takes the typed chapter and item and adds them to the chart and to the lists when they are
    // not there yet.
    home.updvox();
    EXPECT_EQ(items(home.vista().SelCap), (QStringList{"tutti", "Casa"}));
    EXPECT_EQ(items(home.vista().SelVoc), (QStringList{"tutte", "Luce"}));
}

TEST_F(HomeWindow, NewChapterAndItemJoinTheChartOnceIgnoringCase) {
    chart("Casa", "c");
    Home& home = open();
    struct Case {
        const char* chapter;
        const char* item;
        QStringList chart;
    };
    // The rows build on each other in one window, so the chart grows from row to row. The second
    // and third add nothing. In the last, "Auto " differs from "Auto" when compared as typed and
    // is stored as a new row, which then reads back without its blank.
    const Case cases[] = {
        {"Auto", "Bollo", {"Casa|c", "Auto|c", "Bollo|v"}},
        {"Auto", "Bollo", {"Casa|c", "Auto|c", "Bollo|v"}},
        {"AUTO", "bollo", {"Casa|c", "Auto|c", "Bollo|v"}},
        // The table drops a text's trailing blanks when it is read.
        {"Auto ", "Bollo", {"Casa|c", "Auto|c", "Bollo|v", "Auto|c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        type(home.Capitoli, c.chapter);
        type(home.Voci, c.item);
        home.updvox();
        EXPECT_EQ(rows("select * from piano"), c.chart);
        // The names stay as typed.
        EXPECT_EQ(home.Capitoli->currentText(), c.chapter);
    }
    // The entry list is kept sorted, while the filter lists take new names at their end, so Casa
    // comes first there.
    EXPECT_EQ(items(home.Capitoli), (QStringList{"Auto", "Auto ", "Casa"}));
    EXPECT_EQ(items(home.vista().SelCap), (QStringList{"tutti", "Casa", "Auto", "Auto "}));
    EXPECT_EQ(items(home.vista().SelVoc), (QStringList{"tutte", "Bollo"}));
}

TEST_F(HomeWindow, DeleteKeyRemovesOnlyTheFirstOfTwoEqualNamesAndKeepsTheEntries) {
    chart("Casa", "c");
    chart("casa", "c");
    chart("Luce", "v");
    holder(1, "Anna");
    entry(QDate(2026, 12, 1), 100, "D", "Casa", "Luce", "1", 1);
    Home& home = open();
    // Matches both rows when case is ignored, and the deletion must stop at the first one in the
    // table. Names in the chart are only suggestions for input: the journal entry keeps its
    // chapter.
    type(home.Capitoli, "CASA");
    messages.answer(msg::Yes);
    pressKey(home.Capitoli->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(messages.last().text, "Si vuole eliminare il capitolo dall'elenco");
    EXPECT_EQ(messages.last().title, " Eliminazione Capitolo");
    EXPECT_EQ(rows("select * from piano"), (QStringList{"casa|c", "Luce|v"}));
    EXPECT_EQ(items(home.Capitoli), QStringList{"casa"});
    EXPECT_EQ(items(home.Voci), QStringList{"Luce"});
    EXPECT_EQ(home.Capitoli->currentText(), "");
    EXPECT_EQ(rows("select capitolo from homebil"), QStringList{"Casa"});

    // No keeps the name.
    type(home.Voci, "Luce");
    messages.answer(msg::No);
    // Sent to the combo itself this time, not to its edit field, so both ways for the key to
    // arrive are covered.
    pressKey(home.Voci, Qt::Key_Delete);
    EXPECT_EQ(messages.last().title, " Eliminazione Voce");
    EXPECT_EQ(rows("select * from piano where tipo = 'v'"), QStringList{"Luce|v"});
}

TEST_F(HomeWindow, DeleteKeyOnAnEmptyOrBlankLedNameIsRefusedWithoutAQuestion) {
    chart("Casa", "c");
    Home& home = open();
    struct Case {
        QComboBox* combo;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {home.Capitoli, "", "Capitolo o caratteri nulli a inizio capitolo : cancellazione non consentita"},
        {home.Capitoli, " Casa",
         "Capitolo o caratteri nulli a inizio capitolo : cancellazione non consentita"},
        {home.Voci, "", "Voce o caratteri nulli a inizio voce : cancellazione non consentita"},
    };
    for (const Case& c : cases) {
        // No reply is queued because a refusal asks nothing: the single message is the notice
        // itself. An empty text and a leading blank are refused alike.
        SCOPED_TRACE(c.text);
        messages.clear();
        sounds.played.clear();
        type(c.combo, c.text);
        pressKey(c.combo->lineEdit(), Qt::Key_Delete);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().style, msg::Exclamation);
        EXPECT_EQ(soundNames(), QStringList{"MsgInfo"});
        EXPECT_EQ(c.combo->palette().color(QPalette::Base), kCyan);
    }
    EXPECT_EQ(rows("select * from piano"), QStringList{"Casa|c"});
}

// --- Hints and help ---------------------------------------------------------------------------------

TEST_F(HomeWindow, HoverHintsShowOverTheHolderButtonsAndHideOverThePanels) {
    Home& home = openJournal();
    const std::pair<QWidget*, const char*> buttons[] = {{home.Conferma, " Nuovo Titolare "},
                                                        {home.cmd_cancella, " Elimina il Titolare"},
                                                        {home.Nuovareg, " Nuova registrazione "}};
    for (const auto& [button, hint] : buttons) {
        moveOver(button);
        EXPECT_FALSE(home.ipertestit->isHidden());
        EXPECT_EQ(home.ipertestit->text(), hint);
        // Moving onto the panel behind the buttons hides the shared hint label, so the next button
        // starts with it hidden.
        moveOver(home.SSPanel1);
        EXPECT_TRUE(home.ipertestit->isHidden());
    }
    // The hints for the entry frame's buttons are read from their list rather than by hovering,
    // since that frame is still hidden when the journal opens.
    EXPECT_EQ(home.suggerimenti_reg()[0], " Registrazione ");
    EXPECT_EQ(home.suggerimenti_reg()[1], " Cancella registrazione ");
    EXPECT_EQ(home.suggerimenti_reg()[2], " Esci ");
}

TEST_F(HomeWindow, RightPressInHelpModeOpensTheTargetsPage) {
    Home& home = openJournal();
    ScriptedHelp help;
    const std::pair<QWidget*, int> targets[] = {
        {home.SSFrame1, 13}, {home.SSPanel1, 22}, {home.FramReg, 20}, {home.toolbar(), 13}};
    QList<int> opened;
    for (const auto& [target, context] : targets) {
        // A value of -1 switches help mode on. The first press opens the target's page and resets
        // it to 0, so the mode serves a single press and has to be set again for each target.
        stato().modo_aiuto = -1;
        press(target, Qt::RightButton);
        EXPECT_EQ(stato().modo_aiuto, 0);
        // Help mode off: nothing.
        press(target, Qt::RightButton);
    }
    for (const ScriptedHelp::Page& page : help.shown) opened.append(page.context);
    // Four pages for eight presses: the second press on each target opened nothing. The frame and
    // the toolbar share page 13.
    EXPECT_EQ(opened, (QList<int>{13, 22, 20, 13}));
}

TEST_F(HomeWindow, ClosingPlaysBeep2AndShowsTheMainButtonAgain) {
    Home& home = openJournal();
    // Sounds played while opening are dropped, so the list holds only what closing plays.
    sounds.played.clear();
    home.menuItem("Esce")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(soundNames(), QStringList{"Beep2"});
    // The main window learns of the close through the event loop. Its button is then usable again
    // and the indicator for the open area is off.
    EXPECT_TRUE(window->toolbarButton("bilancio")->isEnabled());
    EXPECT_FALSE(window->indicatorVisible(kBilancio));
}

}  // namespace
}  // namespace vestaro::test
