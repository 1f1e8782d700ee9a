#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

#include "app/Introd.h"
#include "app/families/calcolatrice.h"
#include "app/families/chiudi_finestre.h"
#include "app/families/guida_video.h"
#include "tests/support/frame_areas.h"
#include "tests/support/frame_suites.h"

namespace vestaro::test {
namespace {

TEST_F(Video, GuideItemPlaysTheAreasClipInItsClipBox) {
    apri_bilancio();
    guide(kBilancio);
    EXPECT_EQ(video.opened, QStringList{"/media/video/video5.avi"});
    EXPECT_EQ(video.deviceType(), "AVIVideo");
    EXPECT_EQ(video.mode(), MediaDevice::kPlaying);
    EXPECT_EQ(video.display(), clipBox(kBilancio));
    EXPECT_TRUE(clipBox(kBilancio)->isVisibleTo(finestra_area(kBilancio)));
    EXPECT_TRUE(sounds.played.isEmpty());
}

TEST_F(Video, AnOpenClipIsClosedByTheNextGuideWhichStartsNothingUntilUsedAgain) {
    apri_bilancio();
    guide(kBilancio);
    apri_budget();
    video.commands.clear();
    guide(kBudget);
    EXPECT_EQ(video.commands, (QStringList{"Stop", "Close"}));
    EXPECT_FALSE(clipBox(kBudget)->isVisibleTo(finestra_area(kBudget)));

    guide(kBudget);
    EXPECT_EQ(video.opened, (QStringList{"/media/video/video5.avi", "/media/video/video4.avi"}));
    EXPECT_EQ(video.display(), clipBox(kBudget));
    EXPECT_EQ(video.mode(), MediaDevice::kPlaying);
}

TEST_F(Video, ClipEndingHidesTheActiveWindowsClipBoxAndClosesTheDevice) {
    apri_banca();
    guide(kBanca);
    EXPECT_EQ(video.opened, QStringList{"/media/video/video6.avi"});
    video.finish();
    EXPECT_FALSE(clipBox(kBanca)->isVisibleTo(finestra_area(kBanca)));
    EXPECT_EQ(video.mode(), MediaDevice::kNotOpen);
}

TEST_F(Video, ClipThatDoesNotPlayGivesTheWindowsMessageAfterSignal) {
    RecordingDevice missing(false);
    setMediaDevices(&music, &cd, &missing);
    const struct {
        int area;
        const char* text;
        const char* title;
    } cases[] = {{kRubrica, "guida multimediale non disponibile", "Filmati .AVI non caricati"},
                 {kBilancio, "video .AVI non caricato : guida multimediale non disponibile",
                  "Inserire il CDRom VESTARO R7 nel drive"}};
    for (const auto& c : cases) {
        apri_area(c.area);
        sounds.played.clear();
        guide(c.area);
        EXPECT_EQ(soundNames(), QStringList{"Signal"}) << c.area;
        EXPECT_EQ(messages.last().text, c.text);
        EXPECT_EQ(messages.last().style, msg::Exclamation);
        EXPECT_EQ(messages.last().title, c.title);
        EXPECT_FALSE(clipBox(c.area)->isVisibleTo(finestra_area(c.area)));
    }
    setMediaDevices(&music, &cd, &video);
}

TEST_F(Video, GuideItemOfTheMainWindowShowsTheIntroductionWhichTakesTheDevice) {
    apri_bilancio();
    guide(kBilancio);
    video.commands.clear();
    bool shown = false;
    QTimer::singleShot(0, window.get(), [&] {
        auto* intro = qobject_cast<Introd*>(QApplication::activeModalWidget());
        ASSERT_NE(intro, nullptr);
        shown = true;
        EXPECT_EQ(video.display(), intro->pctVideo());
        EXPECT_TRUE(intro->pctVideo()->isVisibleTo(intro));
        intro->close();
    });
    window->menuItem("MHelpVid")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(video.commands, (QStringList{"Close", "Open", "Play"}));
    EXPECT_EQ(video.opened.last(), "/media/video/video1.avi");
    // Closing the introduction leaves its clip playing.
    EXPECT_EQ(video.mode(), MediaDevice::kPlaying);
}

// The end of a clip hid the clip box of whichever window was active by then: the window that played
// it kept a box over its picture, and its calculator would not open again. Every way a clip closes
// gives the window that played it its picture back.
TEST_F(Video, TheWindowThatPlayedAClipGetsItsPictureBackWhicheverWayTheClipCloses) {
    const struct {
        const char* way;
        std::function<void()> close;
    } cases[] = {
        {"its end, the ledger active", [this] { video.finish(); }},
        {"its end, another window active",
         [this] {
             apri_budget();
             video.finish();
         }},
        {"a click on its box", [] { emit static_cast<ClipBox*>(clipBox(kBilancio))->clicked(); }},
        {"another window's guide",
         [this] {
             apri_budget();
             guide(kBudget);
         }},
        {"another window's unload",
         [] {
             apri_budget();
             finestra_area(kBudget)->close();
         }},
        {"the introduction",
         [this] {
             QTimer::singleShot(0, window.get(), [] {
                 if (auto* intro = qobject_cast<Introd*>(QApplication::activeModalWidget())) intro->close();
             });
             window->menuItem("MHelpVid")->trigger();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        apri_bilancio();
        AreaWindow* home = finestra_area(kBilancio);
        // The keypad had taken the picture's place before the clip started.
        home->calcola_Click();
        ASSERT_TRUE(home->areaPicture()->isHidden());
        guide(kBilancio);
        ASSERT_FALSE(clipBox(kBilancio)->isHidden());
        c.close();
        EXPECT_TRUE(clipBox(kBilancio)->isHidden());
        EXPECT_FALSE(home->areaPicture()->isHidden());
        // With the box gone the calculator opens again.
        home->calcola_Click();
        EXPECT_FALSE(home->tastiera()->isHidden());
        home->calcola_Click();
        chiudi_tutte_le_finestre();
        ferma_dispositivo(video);
        video.opened.clear();
    }
}

}  // namespace
}  // namespace vestaro::test
