#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

namespace vestaro::test {

// Lets events run until the condition holds or the time is up; returns whether it holds. For tests
// that wait on a device (a pseudo-terminal, a timer): the program itself never waits so.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 5000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace vestaro::test
