#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

#include "platform/serial/serial_link.h"

namespace vestaro::serial {

// A wait for a modem's answer that follows the link's arrivals instead of running a loop: from
// start() on it collects every byte the link receives and signals answered() as soon as the
// collected text holds the awaited one, however the bytes were split ("O", then "K"), or timedOut()
// when the limit has passed on the monotonic clock. stop() ends it without a signal. One wait runs
// at a time; starting again begins a new collection.
class ReplyWait : public QObject {
    Q_OBJECT
public:
    explicit ReplyWait(SerialLink& link, QObject* parent = nullptr);

    // Starts waiting for awaited; what has arrived already and was not read counts. A limit of zero
    // waits until the answer comes or stop(). A closed link or an empty awaited text ends nothing:
    // the wait runs until its limit or stop().
    void start(const QByteArray& awaited, std::chrono::milliseconds limit);
    void stop();
    bool waiting() const { return waiting_; }
    // What has been collected since the last start.
    const QByteArray& collected() const { return collected_; }

signals:
    void answered();
    void timedOut();

private:
    void take();
    void expire();

    QPointer<SerialLink> link_;
    QTimer limit_;
    QByteArray awaited_;
    QByteArray collected_;
    bool waiting_ = false;
};

}  // namespace vestaro::serial
