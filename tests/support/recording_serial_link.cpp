#include "tests/support/recording_serial_link.h"

#include <QTimer>

namespace vestaro::test {

QString shownBytes(const QByteArray& bytes) {
    QString text = QString::fromLatin1(bytes);
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

bool RecordingSerialLink::open(const QString& dev, const serial::LinkSettings& s) {
    close();
    device = dev;
    settings = s;
    const QString line = dev + QLatin1Char(' ') + serial::settingsText(s);
    if (refuseOpen) {
        events << QStringLiteral("open-refused ") + line;
        error_ = QStringLiteral("dispositivo assente");
        return false;
    }
    events << QStringLiteral("open ") + line;
    open_ = true;
    setDtr(dtr_);
    return true;
}

void RecordingSerialLink::close() {
    if (!open_) return;
    open_ = false;
    waiting_.clear();
    events << QStringLiteral("close");
}

bool RecordingSerialLink::write(const QByteArray& bytes) {
    if (!open_) return false;
    events << QStringLiteral("write ") + shownBytes(bytes);
    if (const auto reply = answers_.constFind(bytes); reply != answers_.constEnd()) {
        const QByteArray answer = *reply;
        QTimer::singleShot(0, this, [this, answer] {
            if (open_) arrive(answer);
        });
    }
    return true;
}

QByteArray RecordingSerialLink::readAll() {
    QByteArray bytes;
    bytes.swap(waiting_);
    return bytes;
}

void RecordingSerialLink::discardInput() {
    if (!open_) return;
    waiting_.clear();
    events << QStringLiteral("discard");
}

bool RecordingSerialLink::setDtr(bool on) {
    dtr_ = on;
    if (!open_) return true;
    if (dtrRefused) return false;
    events << (on ? QStringLiteral("dtr 1") : QStringLiteral("dtr 0"));
    return true;
}

void RecordingSerialLink::arrive(const QByteArray& bytes) {
    waiting_ += bytes;
    emit bytesArrived();
}

RecordingSerialLinks::RecordingSerialLinks() {
    serial::setLinkFactory([this] {
        auto link = std::make_unique<RecordingSerialLink>();
        link->refuseOpen = refuseOpen;
        link->dtrRefused = dtrRefused;
        made_.emplace_back(link.get());
        return std::unique_ptr<serial::SerialLink>(std::move(link));
    });
}

RecordingSerialLinks::~RecordingSerialLinks() { serial::setLinkFactory({}); }

}  // namespace vestaro::test
