#include "app/passo_lungo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "tests/support/application.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

// A window with one button, shown and active, that counts its clicks and whether one ran inside a step.
class LongStep : public ::testing::Test {
protected:
    void SetUp() override {
        auto* column = new QVBoxLayout(&window);
        button = new QPushButton("Conta", &window);
        column->addWidget(button);
        window.resize(200, 100);
        QObject::connect(button, &QPushButton::clicked, [this] {
            ++clicks;
            if (in_step) ++clicks_inside;
        });
        ASSERT_TRUE(showActive(&window));
    }

    QApplication& app = application();
    QWidget window;
    QPushButton* button = nullptr;
    bool in_step = false;
    int clicks = 0;
    int clicks_inside = 0;
};

TEST_F(LongStep, AClickGivenDuringTheStepRunsAfterItNotInside) {
    bool timer_ran = false;
    QTimer::singleShot(0, &window, [&] { timer_ran = true; });
    {
        PassoLungo step(&window);
        in_step = true;
        for (int record = 0; record < 5; ++record) {
            if (record == 1) clickQueued(button);
            step.pausa();
        }
        in_step = false;
    }
    // The pauses ran what keeps the window alive, and held the click back.
    EXPECT_TRUE(timer_ran);
    EXPECT_EQ(clicks, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicks_inside, 0);
}

TEST_F(LongStep, APauseOutsideAStepHoldsUserInputBackToo) {
    clickQueued(button);
    in_step = true;
    pausa_eventi();
    in_step = false;
    EXPECT_EQ(clicks, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(LongStep, MarksItsWindowBusyForItsLengthNestedStepsIncluded) {
    window.setCursor(Qt::PointingHandCursor);
    EXPECT_FALSE(finestra_occupata(button));
    {
        PassoLungo outer(button);
        EXPECT_TRUE(finestra_occupata(&window));
        EXPECT_TRUE(finestra_occupata(button));
        EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor);
        {
            PassoLungo inner(&window);
            EXPECT_TRUE(finestra_occupata(&window));
        }
        // The outer step still holds the window.
        EXPECT_TRUE(finestra_occupata(&window));
        EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor);
    }
    EXPECT_FALSE(finestra_occupata(&window));
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(LongStep, WithAnIntervalPausesLetEventsRunOnlyWhenItHasPassed) {
    PassoLungo step(&window, 60000);
    int ticks = 0;
    QTimer::singleShot(0, &window, [&] { ++ticks; });
    step.pausa();
    EXPECT_EQ(ticks, 1);
    QTimer::singleShot(0, &window, [&] { ++ticks; });
    step.pausa();
    EXPECT_EQ(ticks, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 2);
}

TEST_F(LongStep, WithAnIntervalEventsRunWithinAFewPausesOnceItHasPassed) {
    PassoLungo step(&window, 1);
    step.pausa();
    int ticks = 0;
    QTimer::singleShot(0, &window, [&] { ++ticks; });
    QThread::msleep(5);
    int pauses = 0;
    while (ticks == 0 && pauses < 100) {
        step.pausa();
        ++pauses;
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_LE(pauses, PassoLungo::kPauseOrologio);
}

}  // namespace
}  // namespace vestaro::test
