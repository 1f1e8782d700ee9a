#include <gtest/gtest.h>

#include <QAction>

#include "app/families/menu_musica.h"
#include "tests/support/frame_areas.h"

namespace vestaro::test {
namespace {

// The areas' music items; the music panel's own tests are the app's.
using MusicPanelTest = Frame;

// Switching off in the budget leaves the other captions alone and keeps every window quiet; the
// ledger, opened afterwards, offers to switch on and then plays its own music.
TEST_F(MusicPanelTest, BaseMusicaleOffSilencesEveryWindowAndOnPlaysTheWindowsMusic) {
    stato().suono_bilancio = "bilancio.wav";
    apri_budget();
    finestra_area(kBudget)->menuItem("SoundOut")->trigger();
    EXPECT_EQ(window->menuItem("Soundout")->text(), "Base Musicale &Off");
    sounds.played.clear();

    apri_bilancio();
    QAction* ledger = finestra_area(kBilancio)->menuItem("SoundOut");
    EXPECT_EQ(ledger->text(), "Base &Musicale On");
    finestra_area(kBudget)->close();
    EXPECT_TRUE(sounds.played.isEmpty());

    ledger->trigger();
    EXPECT_EQ(sounds.played, QStringList{"bilancio.wav"});
    EXPECT_EQ(stato().suoni_attivi, 1);
    EXPECT_EQ(ledger->text(), "Base Musicale &Off");
}

}  // namespace
}  // namespace vestaro::test
