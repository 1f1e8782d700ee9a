#include "app/sound_effects.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QTimer>

#include "app/shared_state.h"
#include "platform/ui/sound.h"
#include "tests/support/application.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/temp_folder.h"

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

class SoundEffectsRules : public ::testing::Test {
protected:
    void SetUp() override {
        azzera_stato();
        stato().dir_suoni = "/inst/suoni";
        stato().suoni_attivi = 1;
    }
    void TearDown() override { azzera_stato(); }

    test::ScriptedSound sounds;
};

TEST_F(SoundEffectsRules, SoundsOffPlayNothingButTheAlwaysNames) {
    for (const qint16 off : {qint16(0), qint16(2), qint16(-1)}) {
        stato().suoni_attivi = off;
        effetto_sonoro("MsgInfo");
        effetto_sonoro("Sttng", snd::Sync);
        suona_file("/inst/mus/agenda.mid");
    }
    EXPECT_TRUE(sounds.played.isEmpty());
    effetto_sonoro_sempre("\\Start");
    effetto_sonoro_sempre("Pause");
    EXPECT_EQ(sounds.played, (QStringList{"/inst/suoni/Start.Wav", "/inst/suoni/Pause.Wav"}));
}

TEST_F(SoundEffectsRules, NamesMapToWaveFilesOfTheSoundsFolder) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {{"MsgInfo", "/inst/suoni/MsgInfo.Wav"},
                 {"soundba", "/inst/suoni/soundba.Wav"},
                 {"\\Start", "/inst/suoni/Start.Wav"},
                 {"RingOut", "/inst/suoni/RingOut.Wav"}};
    for (const auto& c : cases) {
        sounds.played.clear();
        effetto_sonoro(c.name);
        EXPECT_EQ(sounds.played, QStringList{c.file}) << c.name;
        EXPECT_EQ(sounds.flags.back(), snd::Async) << c.name;
    }
}

TEST_F(SoundEffectsRules, FullPathsPlayAsTheyStandWithTheirFlags) {
    suona_file("/media/musica/Tema.MID");
    suona_file("/inst/suoni/Sttng.Wav", snd::Sync);
    effetto_sonoro("Rythm3", snd::Async | snd::Loop);
    effetto_sonoro("Sound05", snd::Async | snd::NoDefault);
    suona_file("");
    silenzia_suoni();
    EXPECT_EQ(sounds.played, (QStringList{"/media/musica/Tema.MID", "/inst/suoni/Sttng.Wav",
                                          "/inst/suoni/Rythm3.Wav", "/inst/suoni/Sound05.Wav", ""}));
    EXPECT_EQ(sounds.flags, (QVector<unsigned>{snd::Async, snd::Sync, snd::Async | snd::Loop,
                                               snd::Async | snd::NoDefault, snd::Async | snd::NoDefault}));
}

TEST_F(SoundEffectsRules, AFileToItsEndTellsItsEndAndWithoutASoundGoesOnAtOnce) {
    int after = 0;
    suona_file_poi("/inst/suoni/Sttng.Wav", [&] { ++after; });
    EXPECT_EQ(sounds.flags, QVector<unsigned>{snd::Sync});
    EXPECT_EQ(after, 1);
    sounds.hold_ends = true;
    suona_file_poi("/inst/suoni/Sttng.Wav", [&] { ++after; });
    EXPECT_EQ(after, 1);
    sounds.end_held();
    EXPECT_EQ(after, 2);
    // Sounds off, or no file: nothing plays and the caller goes on at once.
    stato().suoni_attivi = 0;
    suona_file_poi("/inst/suoni/Sttng.Wav", [&] { ++after; });
    stato().suoni_attivi = 1;
    suona_file_poi("", [&] { ++after; });
    EXPECT_EQ(after, 4);
    EXPECT_EQ(sounds.played.size(), 2);
}

// A short silent wave file: 8 kHz, 8 bits, mono.
QByteArray silentWave(int samples) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1)
        << quint16(8);
    out.writeRawData("data", 4);
    out << quint32(samples);
    bytes.append(QByteArray(samples, char(0x80)));
    return bytes;
}

TEST(SoundPlayer, MissingFilesAndAbsentDevicesFailQuietlyEvenWhenWaitedFor) {
    test::application();
    test::TempFolder temp;
    const QString wave = temp.write("Tada.wav", silentWave(800));
    QElapsedTimer clock;
    clock.start();
    soundService().play(temp.file("nessuno.Wav"), snd::Sync);
    soundService().play(temp.file("TADA.Wav"), snd::Sync);
    soundService().play(wave, snd::Async | snd::Loop);
    soundService().play(QString(), snd::Async | snd::NoDefault);
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(SoundPlayer, ASoundWaitedForRunsNoEventLoopAndTellsItsEndOnce) {
    test::application();
    test::TempFolder temp;
    const QString wave = temp.write("Tada.wav", silentWave(800));
    bool timer_ran = false;
    QTimer::singleShot(0, [&] { timer_ran = true; });
    int ends = 0;
    soundService().play(wave, snd::Sync, [&] { ++ends; });
    soundService().play(temp.file("nessuno.Wav"), snd::Sync, [&] { ++ends; });
    // Nothing ran inside the calls: the timer waits for the event loop.
    EXPECT_FALSE(timer_ran);
    QElapsedTimer clock;
    clock.start();
    while (ends < 2 && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ends, 2);
    soundService().play(QString(), snd::Async | snd::NoDefault);
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace vestaro
