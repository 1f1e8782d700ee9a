#include "platform/serial/reply_wait.h"

namespace vestaro::serial {

ReplyWait::ReplyWait(SerialLink& link, QObject* parent) : QObject(parent), link_(&link) {
    limit_.setSingleShot(true);
    limit_.setTimerType(Qt::PreciseTimer);
    connect(&limit_, &QTimer::timeout, this, &ReplyWait::expire);
    connect(&link, &SerialLink::bytesArrived, this, &ReplyWait::take);
}

void ReplyWait::start(const QByteArray& awaited, std::chrono::milliseconds limit) {
    awaited_ = awaited;
    collected_.clear();
    waiting_ = true;
    if (limit.count() > 0)
        limit_.start(limit);
    else
        limit_.stop();
    take();
}

void ReplyWait::stop() {
    waiting_ = false;
    limit_.stop();
}

void ReplyWait::take() {
    if (!waiting_ || !link_) return;
    collected_ += link_->readAll();
    if (awaited_.isEmpty() || !collected_.contains(awaited_)) return;
    stop();
    emit answered();
}

void ReplyWait::expire() {
    if (!waiting_) return;
    // The last bytes may be in the system's buffer still, their signal not yet run.
    take();
    if (!waiting_) return;
    stop();
    emit timedOut();
}

}  // namespace vestaro::serial
