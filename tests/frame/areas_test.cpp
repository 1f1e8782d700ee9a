/*
 * Opens and closes the areas in the main window and checks what each step leaves there: the
 * indicator, the toolbar button, the menu item, the sound played and the current child window. An
 * area is opened by its own function or by apri_area(), and finestra_area() gives its window while
 * it is open. Other tests cover openings that fail, the closing of all areas, a message box over
 * an area, a playing clip and the redraw flag.
 */
#include "app/areas.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QProgressBar>

#include "ledger/Home.h"
#include "platform/dbase/db_error.h"
#include "tests/support/frame_areas.h"
#include "tests/support/seen_colours.h"

namespace vestaro::test {
namespace {

using Areas = Frame;

TEST_F(Areas, PhoneBookThenBudgetShowsBothWithTheBudgetRaised) {
    apri_rubrica();
    apri_budget();
    // One character per area in the order of their numbers: the phone book, at place 0, is shown
    // but not raised (o), the budget, at place 3, is raised (R), and a dash is a hidden indicator.
    EXPECT_EQ(indicators(*window), "o--R--");
    EXPECT_EQ(openAreas(), (QStringList{"Phone", "budget"}));
    EXPECT_EQ(finestra_area(kBudget)->windowTitle(), "Budget Familiare");
    EXPECT_TRUE(finestra_area(kBudget)->isMaximized());
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), finestra_area(kBudget));
    EXPECT_FALSE(window->prgbar()->isVisible());

    finestra_area(kBudget)->close();
    EXPECT_EQ(indicators(*window), "o-----");
}

TEST_F(Areas, ButtonAndItemAreDisabledWhileOpenAndEnabledAgainAtClose) {
    apri_bilancio();
    EXPECT_FALSE(window->toolbarButton("bilancio")->isEnabled());
    EXPECT_FALSE(window->menuItem("MBilaF")->isEnabled());
    EXPECT_TRUE(window->toolbarButton("banca")->isEnabled());
    // Reset after the opening, so that the signal and the sound checked below can come only from
    // the closing.
    stato().segnale = 0;
    sounds.played.clear();

    finestra_area(kBilancio)->close();
    // The events left by the closing are processed before finestra_area() is expected to give
    // null.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->toolbarButton("bilancio")->isEnabled());
    EXPECT_TRUE(window->menuItem("MBilaF")->isEnabled());
    EXPECT_FALSE(window->indicatorVisible(kBilancio));
    EXPECT_EQ(finestra_area(kBilancio), nullptr);
    EXPECT_EQ(stato().segnale, 1);
    EXPECT_EQ(soundNames(), QStringList{"Beep2"});
}

TEST_F(Areas, EachAreaOpensWithItsCaptionAndMusicAndClosesWithItsIndicator) {
    struct Case {
        int area;
        const char* caption;
    };
    const Case cases[] = {{kRubrica, "Rubrica Telefonica"},
                          {kPosta, "Posta : Lettere & Mailing"},
                          {kAgenda, "Agenda"},
                          {kBudget, "Budget Familiare"},
                          {kBilancio, "Bilancio Familiare"},
                          {kBanca, "Flussi di Danaro"}};
    stato().suono_editor = "editor.mid";
    stato().suono_bilancio = "bilancio.wav";
    stato().suono_banca = "banca.wav";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Closing the window of the case before may have played a sound of its own, so the list
        // starts empty and must then hold just the one that musica_area() names.
        sounds.played.clear();
        apri_area(c.area);
        AreaWindow* open = finestra_area(c.area);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->windowTitle(), c.caption);
        EXPECT_EQ(sounds.played, QStringList{musica_area(c.area)});
        EXPECT_TRUE(window->indicatorRaised(c.area));
        open->close();
        EXPECT_FALSE(window->indicatorVisible(c.area));
    }
}

TEST_F(Areas, AnAreaWhoseWindowIsNotRegisteredOpensNothing) {
    // An empty function takes the place of the budget's factory, which makes the area count as not
    // registered.
    registra_finestra_area(kBudget, {});
    apri_budget();
    EXPECT_TRUE(openAreas().isEmpty());
    EXPECT_FALSE(window->indicatorVisible(kBudget));
    EXPECT_TRUE(window->toolbarButton("budget")->isEnabled());
    // Null means that the failed opening leaves no override pointer behind.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Areas, AnAreaWhoseLoadFailsIsNotShownAndTellsWhy) {
    // Regression: the window was thrown away without a word.
    struct Failing : AreaWindow {
        Failing() : AreaWindow(kBudget, AreaLayout{}) {}
        // The exception must be caught by the opener, which shows its text unchanged in a critical
        // message.
        void Load() override { throw dbase::DbError("Il file \"budget.dbf\" è danneggiato: intestazione."); }
    };
    registra_finestra_area(kBudget, [] { return new Failing; });
    apri_budget();
    EXPECT_TRUE(openAreas().isEmpty());
    EXPECT_FALSE(window->indicatorVisible(kBudget));
    EXPECT_TRUE(window->toolbarButton("budget")->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "Il file \"budget.dbf\" è danneggiato: intestazione.");
    EXPECT_EQ(messages.last().style, msg::Critical);
}

TEST_F(Areas, OwnAreaItemDoesNothing) {
    apri_budget();
    finestra_area(kBudget)->menuItem("MBudget")->trigger();
    EXPECT_EQ(openAreas(), QStringList{"budget"});
    EXPECT_EQ(finestra_area(kBudget)->menuItem("MBudget")->text(), "Bud&get");
}

TEST_F(Areas, CloseAllWindowsUnloadsEveryArea) {
    window->Activate();
    window->show();
    for (int area = 0; area < kAree; ++area) apri_area(area);
    ASSERT_EQ(openAreas().size(), kAree);

    // The command comes from one of the windows that it closes, and the main window must outlive
    // them all.
    finestra_area(kAgenda)->menuItem("Winall")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(openAreas().isEmpty());
    EXPECT_EQ(indicators(*window), "------");
    for (int area = 0; area < kAree; ++area) {
        EXPECT_TRUE(window->toolbarButton(tasto_area(area))->isEnabled());
        EXPECT_TRUE(window->menuItem(voce_area(area))->isEnabled());
    }
    EXPECT_TRUE(window->isVisible());
}

TEST_F(Areas, MessageOverAnAreaWindowKeepsThePlatformColours) {
    const QPalette platform = QApplication::palette();
    window->Activate();
    window->show();
    apri_area(kBanca);
    window->activateWindow();
    QCoreApplication::processEvents();
    // Both conditions are required before the box opens: the main window is active and the area is
    // its current child. Otherwise the colours would be read in another situation.
    ASSERT_EQ(QApplication::activeWindow(), window.get());
    ASSERT_EQ(window->mdiArea()->activeSubWindow(), finestra_area(kBanca));

    const auto box = nextRealBox([] { msgBox("Nessun movimento nel periodo", msg::Exclamation); });
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(test::nameOf(box->colours.text), test::nameOf(platform.color(QPalette::WindowText)));
    EXPECT_EQ(test::nameOf(box->colours.background), test::nameOf(platform.color(QPalette::Window)));
    EXPECT_GE(box->colours.contrast, 4.5);
    // The box belongs to the main window's native window, not to the area, which is only a child
    // inside it.
    EXPECT_EQ(box->transientParent, window->windowHandle());
}

TEST_F(Areas, ClosingStopsAnOpenVideoClipExceptInTheLetters) {
    for (int area : {kPosta, kBanca}) {
        apri_area(area);
        video.setFileName("video6.avi");
        video.command("Open");
        video.command("Play");
        // Forgets Open and Play, so that the list holds only what closing the area sends.
        video.commands.clear();
        finestra_area(area)->close();
        if (area == kPosta) {
            EXPECT_TRUE(video.commands.isEmpty());
            // The letters leave the clip open, so it is closed here before the next area opens it
            // again.
            video.command("Close");
        } else {
            EXPECT_EQ(video.commands, (QStringList{"Stop", "Close"}));
        }
    }
}

TEST_F(Areas, LoadWithPicturesOffSkipsTheFirstResizeUntilActivation) {
    stato().immagini_desktop = 0;
    // The value 5 is neither of the two that the flag takes below, so a write by the opener would
    // show.
    stato().no_ridisegno = 5;
    apri_rubrica();
    // The phone book does not use the flag; its opener leaves it alone.
    EXPECT_EQ(stato().no_ridisegno, 5);
    // Built directly instead of through the opener, so that Load() and Activate() can be checked
    // apart: the flag is -1 after the first and 0 after the second. The test deletes the window
    // itself.
    AreaWindow* home = new Home;
    home->Load();
    EXPECT_EQ(stato().no_ridisegno, -1);
    home->Activate();
    EXPECT_EQ(stato().no_ridisegno, 0);
    delete home;
}

}  // namespace
}  // namespace vestaro::test
