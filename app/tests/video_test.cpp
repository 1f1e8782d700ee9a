/*
 * Checks video clips in area windows and in the introduction dialog. The area tests open a window,
 * start its clip with guide(), end it by a click, by closing the window or by a second guide(),
 * and read the outcome from the device's mode and recorded commands. The introduction tests turn
 * on stato().intro_attiva, which the dialog's check box sets in reverse and window->Activate()
 * obeys. That setting and the registered devices outlive a dialog, so a test sets the value first
 * and puts a replaced device back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QTimer>
#include <optional>

#include "app/Introd.h"
#include "app/families/guida_video.h"
#include "tests/support/frame_suites.h"

namespace vestaro::test {
namespace {

// An area window with a VideoClip panel of its own: the clip box over the area picture, and a
// calculator that a starting clip hides.
class WithVideoClip : public AreaWindow {
public:
    WithVideoClip() : AreaWindow(kBudget, AreaLayout{}) {
        picture = new QLabel(body());
        box = new ClipBox(body());
        box->hide();
        connect(box, &ClipBox::clicked, this, [this] { pctVideo_Click(this); });
    }
    QWidget* clipBox() const override { return box; }
    QWidget* areaPicture() const override { return picture; }
    void hideCalculator() override { calculatorHiddenWhilePlaying = video().mode() == MediaDevice::kPlaying; }

    static MediaDevice& video() { return mmvideo(); }
    QLabel* picture = nullptr;
    ClipBox* box = nullptr;
    // Stays empty until hideCalculator() runs, so comparing it with false fails both when the
    // calculator was not hidden and when it was hidden after play had begun.
    std::optional<bool> calculatorHiddenWhilePlaying;
};

TEST_F(Video, AreaWithItsOwnClipBoxPlaysThereAndShowsItsPictureWhenTheClipCloses) {
    // Must precede apri_budget(): the window is made by this factory, and the static_cast below
    // relies on it.
    registra_finestra_area(kBudget, [] { return new WithVideoClip; });
    apri_budget();
    auto* area = static_cast<WithVideoClip*>(finestra_area(kBudget));
    area->picture->hide();
    guide(kBudget);
    EXPECT_EQ(area->calculatorHiddenWhilePlaying, false);
    EXPECT_EQ(video.display(), area->box);
    EXPECT_TRUE(area->box->isVisibleTo(area));
    // The area's box stays where the area laid it.
    EXPECT_EQ(area->box->geometry().topLeft(), QPoint(0, 0));

    emit area->box->clicked();
    EXPECT_EQ(video.mode(), MediaDevice::kNotOpen);
    EXPECT_TRUE(area->picture->isVisibleTo(area));

    // Hidden again by hand, so that the last check passes only if the two guide() calls bring the
    // picture back.
    area->picture->hide();
    guide(kBudget);
    guide(kBudget);
    EXPECT_TRUE(area->picture->isVisibleTo(area));
}

TEST_F(Video, ClosingAnAreaStopsItsClip) {
    apri_agenda();
    guide(kAgenda);
    // Drops the commands of the start, leaving those of the close to be compared, in order.
    video.commands.clear();
    finestra_area(kAgenda)->close();
    EXPECT_EQ(video.commands, (QStringList{"Stop", "Close"}));
    EXPECT_EQ(video.mode(), MediaDevice::kNotOpen);
}

TEST_F(Video, ClickOnTheClipBoxClosesTheClip) {
    apri_rubrica();
    guide(kRubrica);
    EXPECT_EQ(video.opened, QStringList{"/media/video/video2.avi"});
    emit static_cast<ClipBox*>(clipBox(kRubrica))->clicked();
    EXPECT_EQ(video.mode(), MediaDevice::kNotOpen);
    // With the device closed a click does nothing.
    video.commands.clear();
    emit static_cast<ClipBox*>(clipBox(kRubrica))->clicked();
    EXPECT_TRUE(video.commands.isEmpty());
}

TEST_F(Video, IntroductionCheckBoxDecidesTheNextStart) {
    const struct {
        bool before;
        bool tick;
        bool after;
    } cases[] = {{false, true, false}, {false, false, true}, {true, false, true}, {true, true, false}};
    // The box starts as the inverse of the setting, and after reject() the setting is the inverse
    // of the box: with before true and tick true, the next start is off.
    for (const auto& c : cases) {
        stato().intro_attiva = c.before;
        Introd intro;
        EXPECT_EQ(intro.windowTitle(), "VESTARO R7 : Introduzione");
        EXPECT_EQ(intro.Check1()->isChecked(), !c.before);
        EXPECT_EQ(intro.Check1()->text(), " Finestra disattivata alla prossima chiamata");
        intro.Check1()->setChecked(c.tick);
        intro.reject();
        EXPECT_EQ(stato().intro_attiva, c.after) << c.before << c.tick;
    }
}

TEST_F(Video, IntroductionWithoutItsClipSaysSoAndStaysOnItsPicture) {
    RecordingDevice missing(false);
    setMediaDevices(&music, &cd, &missing);
    Introd intro;
    EXPECT_EQ(soundNames(), QStringList{"Signal"});
    EXPECT_EQ(messages.last().text, "video .AVI non caricato : guida multimediale non disponibile");
    EXPECT_EQ(messages.last().style, msg::Exclamation);
    EXPECT_EQ(messages.last().title, "Inserire il CDRom VESTARO R7 nel drive");
    EXPECT_FALSE(intro.pctVideo()->isVisibleTo(&intro));
    EXPECT_FALSE(intro.Imgback()->pixmap().isNull());
    // missing is a local, so the registered pointer must go back to video before the test returns.
    setMediaDevices(&music, &cd, &video);
}

TEST_F(Video, IntroductionIsShownAtStartOnlyWhenTheSettingSaysSo) {
    for (const bool intro : {false, true}) {
        stato().intro_attiva = intro;
        stato().segnale = 0;
        video.opened.clear();
        bool shown = false;
        // Queued before Activate() because a modal dialog runs its own event loop: the timer fires
        // inside it and closes the dialog.
        QTimer::singleShot(0, window.get(), [&] {
            if (auto* dialog = qobject_cast<Introd*>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->close();
            }
        });
        window->Activate();
        // Without a dialog the timer is still pending here; it must fire while shown, captured by
        // reference, is in scope.
        QCoreApplication::processEvents();
        EXPECT_EQ(shown, intro);
        EXPECT_EQ(video.opened, intro ? QStringList{"/media/video/video1.avi"} : QStringList{});
        ferma_dispositivo(video);
    }
}

}  // namespace
}  // namespace vestaro::test
