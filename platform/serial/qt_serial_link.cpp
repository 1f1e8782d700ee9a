#include "platform/serial/qt_serial_link.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>

#include <QSignalBlocker>

namespace vestaro::serial {

namespace {

// Linux's pseudo-terminal slaves: majors 136 to 143.
constexpr unsigned kPtySlaveMajorFirst = 136;
constexpr unsigned kPtySlaveMajorLast = 143;

// A queued command still unsent at close waits this long for the device (a modem holding CTS low).
constexpr int kCloseDrainMs = 500;

QSerialPort::Parity qtParity(Parity parity) {
    switch (parity) {
        case Parity::Even:
            return QSerialPort::EvenParity;
        case Parity::Odd:
            return QSerialPort::OddParity;
        case Parity::None:
            break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl qtFlow(Handshake handshake) {
    switch (handshake) {
        case Handshake::XonXoff:
            return QSerialPort::SoftwareControl;
        case Handshake::RtsCts:
        case Handshake::Both:
            return QSerialPort::HardwareControl;
        case Handshake::None:
            break;
    }
    return QSerialPort::NoFlowControl;
}

}  // namespace

QtSerialLink::QtSerialLink() {
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        arriving_ = true;
        emit bytesArrived();
        arriving_ = false;
    });
}

QtSerialLink::~QtSerialLink() { close(); }

bool QtSerialLink::fail(const QString& what) {
    error_ = port_.errorString().isEmpty() ? what : what + QStringLiteral(": ") + port_.errorString();
    port_.close();
    return false;
}

bool QtSerialLink::open(const QString& device, const LinkSettings& settings) {
    close();
    error_.clear();
    port_.setPortName(device);
    if (!port_.open(QIODevice::ReadWrite)) return fail(device);
    if (!apply(settings)) return false;
    applyDtr();
    return true;
}

bool QtSerialLink::pseudoTerminal() const {
    struct stat info {};
    if (::fstat(port_.handle(), &info) != 0 || !S_ISCHR(info.st_mode)) return false;
    const unsigned m = major(info.st_rdev);
    return m >= kPtySlaveMajorFirst && m <= kPtySlaveMajorLast;
}

bool QtSerialLink::apply(const LinkSettings& s) {
    if (!port_.setBaudRate(s.speed)) return fail(QStringLiteral("velocità %1").arg(s.speed));
    const bool pty = pseudoTerminal();
    // The pseudo-terminal driver keeps eight bits without parity whatever is asked.
    if (!port_.setDataBits(QSerialPort::DataBits(s.dataBits)) && !pty)
        return fail(QStringLiteral("bit di dati %1").arg(s.dataBits));
    if (!port_.setParity(qtParity(s.parity)) && !pty) return fail(QStringLiteral("parità"));
    if (!port_.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop))
        return fail(QStringLiteral("bit di stop %1").arg(s.stopBits));
    if (!port_.setFlowControl(qtFlow(s.handshake))) return fail(QStringLiteral("controllo di flusso"));
    if (s.handshake == Handshake::Both) {
        // QSerialPort has no mode for both: Xon/Xoff is added over its RTS/CTS.
        termios tio{};
        if (::tcgetattr(port_.handle(), &tio) != 0) return fail(QStringLiteral("controllo di flusso"));
        tio.c_iflag |= IXON | IXOFF;
        if (::tcsetattr(port_.handle(), TCSANOW, &tio) != 0)
            return fail(QStringLiteral("controllo di flusso"));
    }
    port_.clearError();
    return true;
}

bool QtSerialLink::applyDtr() {
    const bool done = port_.setDataTerminalReady(dtr_);
    // A refusal leaves an error on the port that the next calls must not take for theirs.
    port_.clearError();
    return done;
}

bool QtSerialLink::isOpen() const { return port_.isOpen(); }

void QtSerialLink::close() {
    if (!port_.isOpen()) return;
    if (port_.bytesToWrite() > 0) port_.waitForBytesWritten(kCloseDrainMs);
    port_.close();
}

bool QtSerialLink::write(const QByteArray& bytes) {
    if (!port_.isOpen()) {
        error_ = QStringLiteral("porta chiusa");
        return false;
    }
    if (port_.write(bytes) != bytes.size()) {
        error_ = port_.errorString();
        port_.clearError();
        return false;
    }
    // Sends at once what the device takes without waiting; the rest goes from the event loop.
    port_.flush();
    return true;
}

QByteArray QtSerialLink::readAll() {
    if (!port_.isOpen()) return {};
    // What the system holds reaches the port's buffer only from the event loop: take it now, unless
    // this is the arrival signal itself.
    if (!arriving_) {
        // Taken here for the caller, not signalled to whoever waits for arrivals.
        const QSignalBlocker quiet(port_);
        port_.waitForReadyRead(0);
        port_.clearError();
    }
    return port_.readAll();
}

void QtSerialLink::discardInput() {
    if (!port_.isOpen()) return;
    port_.clear(QSerialPort::Input);
    port_.readAll();
}

bool QtSerialLink::setDtr(bool on) {
    dtr_ = on;
    return !port_.isOpen() || applyDtr();
}

}  // namespace vestaro::serial
