#include "app/areas.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QProgressBar>

#include "app/tests/frame_fixture.h"
#include "ledger/Home.h"
#include "tests/support/seen_colours.h"

namespace vestaro::test {
namespace {

using Areas = Frame;

// Indicator state of the six areas: '-' hidden, 'o' shown flat, 'R' shown raised.
QString indicators(const MainMDI& window) {
    QString state;
    for (int area = 0; area < kAree; ++area)
        state += !window.indicatorVisible(area) ? '-' : window.indicatorRaised(area) ? 'R' : 'o';
    return state;
}

TEST_F(Areas, PhoneBookThenBudgetShowsBothWithTheBudgetRaised) {
    apri_rubrica();
    apri_budget();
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
    stato().segnale = 0;
    sounds.played.clear();

    finestra_area(kBilancio)->close();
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
    registra_finestra_area(kBudget, {});
    apri_budget();
    EXPECT_TRUE(openAreas().isEmpty());
    EXPECT_FALSE(window->indicatorVisible(kBudget));
    EXPECT_TRUE(window->toolbarButton("budget")->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Areas, OpeningAnOpenAreaBringsItForwardWithoutLoadingItAgain) {
    apri_agenda();
    AreaWindow* agenda = finestra_area(kAgenda);
    apri_rubrica();
    sounds.played.clear();

    // From the phone book's own File menu.
    finestra_area(kRubrica)->menuItem("MAge")->trigger();
    EXPECT_EQ(finestra_area(kAgenda), agenda);
    EXPECT_EQ(indicators(*window), "o-R---");
    EXPECT_TRUE(sounds.played.isEmpty());
    EXPECT_FALSE(window->prgbar()->isVisible());
}

TEST_F(Areas, OwnAreaItemDoesNothing) {
    apri_budget();
    finestra_area(kBudget)->menuItem("MBudget")->trigger();
    EXPECT_EQ(openAreas(), QStringList{"budget"});
    EXPECT_EQ(finestra_area(kBudget)->menuItem("MBudget")->text(), "Bud&get");
}

TEST_F(Areas, LettersWithoutPrinterShowTheMessageAndOpenNothing) {
    for (const QString& printer : {QString(), QStringLiteral("Nessuna")}) {
        stato().stampante = printer;
        sounds.played.clear();
        window->toolbarButton("posta")->trigger();
        EXPECT_EQ(messages.last().text,
                  "Definire la stampante in uso prima di avviare l'editor.\n"
                  "Chiudere tutte le finestre e richiamare da menù MANUTENZIONE\n"
                  "Parametri di Configurazione.");
        EXPECT_EQ(messages.last().style, msg::Exclamation);
        EXPECT_EQ(messages.last().title, "Stampante non definita");
        EXPECT_EQ(soundNames(), QStringList{"MsgInfo"});
        EXPECT_TRUE(openAreas().isEmpty());
        EXPECT_FALSE(window->indicatorVisible(kPosta));
    }
}

TEST_F(Areas, CloseAllWindowsUnloadsEveryArea) {
    window->Activate();
    window->show();
    for (int area = 0; area < kAree; ++area) apri_area(area);
    ASSERT_EQ(openAreas().size(), kAree);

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
    ASSERT_EQ(QApplication::activeWindow(), window.get());
    ASSERT_EQ(window->mdiArea()->activeSubWindow(), finestra_area(kBanca));

    const auto box = nextRealBox([] { msgBox("Nessun movimento nel periodo", msg::Exclamation); });
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(test::nameOf(box->colours.text), test::nameOf(platform.color(QPalette::WindowText)));
    EXPECT_EQ(test::nameOf(box->colours.background), test::nameOf(platform.color(QPalette::Window)));
    EXPECT_GE(box->colours.contrast, 4.5);
    EXPECT_EQ(box->transientParent, window->windowHandle());
}

TEST_F(Areas, CloseAllWithOnlyTheAgendaClosesTheAgenda) {
    apri_agenda();
    window->setPanelText("general", "giorno");
    finestra_area(kAgenda)->menuItem("Winall")->trigger();
    EXPECT_TRUE(openAreas().isEmpty());
    // The agenda empties the date line as it closes.
    EXPECT_EQ(window->panelText("general"), "");
}

TEST_F(Areas, ClosingStopsAnOpenVideoClipExceptInTheLetters) {
    for (int area : {kPosta, kBanca}) {
        apri_area(area);
        video.setFileName("video6.avi");
        video.command("Open");
        video.command("Play");
        video.commands.clear();
        finestra_area(area)->close();
        if (area == kPosta) {
            EXPECT_TRUE(video.commands.isEmpty());
            video.command("Close");
        } else {
            EXPECT_EQ(video.commands, (QStringList{"Stop", "Close"}));
        }
    }
}

TEST_F(Areas, LoadWithPicturesOffSkipsTheFirstResizeUntilActivation) {
    stato().immagini_desktop = 0;
    stato().no_ridisegno = 5;
    apri_rubrica();
    // The phone book does not use the flag; its opener leaves it alone.
    EXPECT_EQ(stato().no_ridisegno, 5);
    AreaWindow* home = new Home;
    home->Load();
    EXPECT_EQ(stato().no_ridisegno, -1);
    home->Activate();
    EXPECT_EQ(stato().no_ridisegno, 0);
    delete home;
}

// "Pause" and the music play whatever the switch says; the main window's music is "Guit1", and the
// agenda's item renames the main window's too.
TEST_F(Areas, BaseMusicaleItemsSwitchTheSoundsForTheRun) {
    apri_agenda();
    QAction* agenda = finestra_area(kAgenda)->menuItem("SoundOut");
    QAction* main = window->menuItem("Soundout");
    sounds.played.clear();

    agenda->trigger();
    EXPECT_EQ(stato().suoni_attivi, 0);
    EXPECT_EQ(agenda->text(), "Base &Musicale On");
    EXPECT_EQ(main->text(), "Base &Musicale On");
    agenda->trigger();
    EXPECT_EQ(stato().suoni_attivi, 1);
    EXPECT_EQ(main->text(), "Base Musicale &Off");
    main->trigger();
    main->trigger();
    EXPECT_EQ(soundNames(), (QStringList{"Pause", "agenda", "Pause", "Guit1"}));
    EXPECT_EQ(stato().suoni_attivi, 1);
}

}  // namespace
}  // namespace vestaro::test
