#include "platform/runtime/clock.h"

#include <gtest/gtest.h>

using vestaro::Clock;

TEST(Clock, FixedMomentIsReturnedUntilReset) {
    const QDateTime moment(QDate(1997, 3, 5), QTime(9, 30));
    Clock::set(moment);
    EXPECT_EQ(Clock::now(), moment);
    EXPECT_EQ(Clock::today(), QDate(1997, 3, 5));
    Clock::reset();
    EXPECT_GT(Clock::today().year(), 2000);
}
