#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <vector>

#include "platform/serial/serial_link.h"

namespace vestaro::test {

// A serial link that drives no device: it records what the program does with it, in order, as
// readable lines, and hands the program what the test makes arrive.
//   "open <device> <settings>"  (settingsText; "open-refused ..." when the test refuses opens)
//   "write <bytes>"             (CR and LF shown as \r and \n)
//   "discard"  "close"
//   "dtr 1" / "dtr 0"           (the line driven while open: at the open and at each change)
class RecordingSerialLink final : public serial::SerialLink {
    Q_OBJECT
public:
    bool open(const QString& device, const serial::LinkSettings& settings) override;
    bool isOpen() const override { return open_; }
    void close() override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    void discardInput() override;
    bool setDtr(bool on) override;
    bool dtr() const override { return dtr_; }
    QString errorText() const override { return error_; }

    // Makes bytes arrive: they wait to be read and bytesArrived() is signalled at once.
    void arrive(const QByteArray& bytes);
    // After a write of exactly these bytes the answer arrives from the event loop.
    void answer(const QByteArray& written, const QByteArray& reply) { answers_[written] = reply; }

    QStringList events;             // what the program did, in order
    bool refuseOpen = false;        // every open fails, as a missing device
    bool dtrRefused = false;        // the line cannot be driven, as on a pseudo-terminal
    QString device;                 // the device of the last open
    serial::LinkSettings settings;  // the settings of the last open

private:
    bool open_ = false;
    bool dtr_ = true;
    QByteArray waiting_;
    QMap<QByteArray, QByteArray> answers_;
    QString error_;
};

// Installs, for its lifetime, a link factory that makes recording links; the links stay the
// program's, and are seen here until they are destroyed.
class RecordingSerialLinks {
public:
    RecordingSerialLinks();
    ~RecordingSerialLinks();
    RecordingSerialLinks(const RecordingSerialLinks&) = delete;
    RecordingSerialLinks& operator=(const RecordingSerialLinks&) = delete;

    // Every link made, in order (null once destroyed).
    const std::vector<QPointer<RecordingSerialLink>>& made() const { return made_; }
    // The latest link made; null when none was or it is gone.
    RecordingSerialLink* last() const { return made_.empty() ? nullptr : made_.back().data(); }

    // Applied to each new link.
    bool refuseOpen = false;
    bool dtrRefused = false;

private:
    std::vector<QPointer<RecordingSerialLink>> made_;
};

// The bytes as the recording link writes them in its events: CR and LF as \r and \n.
QString shownBytes(const QByteArray& bytes);

}  // namespace vestaro::test
