#include "app/areas.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QProgressBar>

#include "tests/support/frame_fixture.h"

namespace vestaro::test {
namespace {

// The frame's areas over stand-ins of their windows; the real areas' windows are driven in tests/frame.
using Areas = Frame;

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

TEST_F(Areas, CloseAllWithOnlyTheAgendaClosesTheAgenda) {
    apri_agenda();
    window->setPanelText("general", "giorno");
    finestra_area(kAgenda)->menuItem("Winall")->trigger();
    EXPECT_TRUE(openAreas().isEmpty());
    // The agenda empties the date line as it closes.
    EXPECT_EQ(window->panelText("general"), "");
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
