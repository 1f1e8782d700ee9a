#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>
#include <QWidget>

#include "app/media_device.h"
#include "tests/support/frame_fixture.h"

namespace vestaro::test {
namespace {

// Played sixteen times as fast, every track of the installation ends well within a second.
constexpr double kFast = 16.0;
// A play that has not ended by then never will.
constexpr int kLongestMs = 15000;

// GStreamer's own sink that needs no sound card, chosen for the output before the first player is
// made (each test runs in a process of its own).
void withoutSoundCard() { qputenv("GST_PLUGIN_FEATURE_RANK", "fakeaudiosink:MAX"); }

// Opens and plays a file on device, in display when one is given, and waits for the completion
// notice; returns how many notices came.
int playToItsEnd(PlayerDevice& device, const QString& file, const char* type, QWidget* display) {
    device.setDisplay(display);
    device.setDeviceType(type);
    device.setFileName(file);
    QEventLoop loop;
    int ended = 0;
    device.setNotify([&] {
        ++ended;
        loop.quit();
    });
    if (!device.command("Open") || !device.command("Play")) return 0;
    EXPECT_EQ(device.mode(), MediaDevice::kPlaying);
    QTimer::singleShot(kLongestMs, &loop, &QEventLoop::quit);
    loop.exec();
    return ended;
}

TEST(PlayerDevice, InstalledWaveMidiAndClipPlayToTheirEnd) {
    withoutSoundCard();
    application();
    const QString media = installation() + QStringLiteral("/media");
    const struct {
        const char* file;
        const char* type;
        bool video;
    } cases[] = {{"music/Rondo.wav", "WaveAudio", false},
                 {"music/Serenata.mid", "Sequencer", false},
                 {"video/video1.avi", "AVIVideo", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        PlayerDevice device;
        device.setRate(kFast);
        QWidget display;
        display.resize(160, 120);
        EXPECT_EQ(playToItsEnd(device, media + QLatin1Char('/') + QString::fromUtf8(c.file), c.type,
                               c.video ? &display : nullptr),
                  1);
        EXPECT_EQ(device.mode(), MediaDevice::kStopped);
        if (c.video) {
            EXPECT_GT(device.framesShown(), 0);
        }
        EXPECT_TRUE(device.command("Close"));
        EXPECT_EQ(device.mode(), MediaDevice::kNotOpen);
    }
}

TEST(PlayerDevice, AMissingFileDoesNotOpenAndNamesIgnoreCase) {
    withoutSoundCard();
    application();
    PlayerDevice device;
    device.setFileName(installation() + QStringLiteral("/media/music/Nessuno.wav"));
    EXPECT_FALSE(device.command("Open"));
    EXPECT_FALSE(device.command("Play"));
    EXPECT_EQ(device.mode(), MediaDevice::kNotOpen);
    device.setFileName(installation() + QStringLiteral("/media/music/PRELUDIO.WAV"));
    EXPECT_TRUE(device.command("Open"));
    EXPECT_EQ(device.mode(), MediaDevice::kStopped);
}

// On a machine without a sound device the introduction's clip seemed to stand still. No audio sink
// is chosen for the player here: the system's own, which finds no device.
TEST(PlayerDevice, AClipPlaysToItsEndWithoutASoundDevice) {
    application();
    if (!QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "this machine has a sound device";
    PlayerDevice device;
    QWidget display;
    display.resize(160, 120);
    EXPECT_EQ(playToItsEnd(device, installation() + QStringLiteral("/media/video/video1.avi"), "AVIVideo",
                           &display),
              1);
    // The clip's twenty pictures, not one standing still.
    EXPECT_GT(device.framesShown(), 10);
}

}  // namespace
}  // namespace vestaro::test
