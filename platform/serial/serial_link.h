#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace vestaro::serial {

enum class Parity { None, Even, Odd };

// The settings file's handshaking codes.
enum class Handshake {
    None = 0,
    XonXoff = 1,
    RtsCts = 2,
    Both = 3,  // RTS/CTS and Xon/Xoff together
};

// How a port is driven.
struct LinkSettings {
    int speed = 9600;  // bits per second
    Parity parity = Parity::None;
    int dataBits = 8;  // 5 to 8
    int stopBits = 1;  // 1 or 2
    Handshake handshake = Handshake::None;

    bool operator==(const LinkSettings&) const = default;
};

// The port's settings from the text the modem's set-up builds, speed, parity letter, data bits and
// stop bits joined by commas, blanks around each part allowed (" 9600,N, 8, 1"), and the handshaking
// code 0 to 3. Parity is "N", "E" or "O" in either case. Returns nullopt when a part is missing, is
// not a number or is out of range (speed not positive, data bits outside 5-8, stop bits not 1 or
// 2, an unknown parity or handshaking code).
std::optional<LinkSettings> linkSettings(const QString& text, int handshaking);

// The settings as the set-up's text writes them, with the handshaking code last ("9600,N,8,1,0"),
// for logs and tests.
QString settingsText(const LinkSettings& settings);

// A serial line to a modem. Bytes that arrive are kept until they are read or discarded;
// bytesArrived() is signalled from the event loop each time more have come, so a wait can follow
// the arrivals instead of polling. A link is closed when it is destroyed.
class SerialLink : public QObject {
    Q_OBJECT
public:
    ~SerialLink() override = default;

    // Opens the device (a path such as "/dev/ttyS0" or "/dev/pts/3", or a system port name such as
    // "ttyS0") with the settings; a link already open is closed first. The DTR line is then driven
    // as dtr() says. False when the device cannot be opened or refuses a setting; errorText() says
    // why and the link stays closed.
    virtual bool open(const QString& device, const LinkSettings& settings) = 0;
    virtual bool isOpen() const = 0;
    // Closes the link after sending what is still queued; nothing when it is closed.
    virtual void close() = 0;

    // Queues the bytes for sending. False when the link is closed or the device refuses them.
    virtual bool write(const QByteArray& bytes) = 0;
    // Everything that has arrived and was not read or discarded yet; empty when nothing waits.
    virtual QByteArray readAll() = 0;
    // Drops everything that has arrived and was not read yet.
    virtual void discardInput() = 0;

    // The DTR setting: kept while the link is closed and applied at the next open; while it is open
    // the line follows at once. Returns false when the device cannot drive the line (a
    // pseudo-terminal has none): the setting is still kept, and nothing else is affected.
    virtual bool setDtr(bool on) = 0;
    virtual bool dtr() const = 0;

    // Why the last open or write failed, for a log.
    virtual QString errorText() const = 0;

signals:
    // More bytes have arrived; readAll() takes them.
    void bytesArrived();
};

// A new closed link: the QSerialPort one unless a test installed a factory.
std::unique_ptr<SerialLink> newSerialLink();
// Replaces the factory of newSerialLink for every later call (tests); an empty function restores the
// QSerialPort one.
using LinkFactory = std::function<std::unique_ptr<SerialLink>()>;
void setLinkFactory(LinkFactory factory);

}  // namespace vestaro::serial
