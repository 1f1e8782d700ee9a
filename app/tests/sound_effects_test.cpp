#include "app/sound_effects.h"

#include <gtest/gtest.h>

#include "app/shared_state.h"
#include "tests/support/scripted_sound.h"

namespace vestaro {
namespace {

TEST(SoundEffects, PlayOnlyWhenSoundsAreOn) {
    test::ScriptedSound sounds;
    azzera_stato();
    stato().dir_suoni = "/inst/suoni";
    effetto_sonoro("MsgInfo");
    stato().suoni_attivi = 2;
    effetto_sonoro("MsgInfo");
    EXPECT_TRUE(sounds.played.empty());

    stato().suoni_attivi = 1;
    effetto_sonoro("Soundba");
    EXPECT_EQ(sounds.played, QStringList({"/inst/suoni/Soundba.Wav"}));
    azzera_stato();
}

}  // namespace
}  // namespace vestaro
