#pragma once

#include <QDate>
#include <QDateTime>

namespace vestaro {

// The program's clock: today and now. Tests set a fixed moment; otherwise the system clock.
class Clock {
public:
    static QDate today();
    static QDateTime now();

    // Fixes the clock at the given moment until reset() (tests only).
    static void set(const QDateTime& moment);
    static void reset();
};

}  // namespace vestaro
