#include "platform/serial/serial_link.h"

#include <QStringList>

#include "platform/serial/qt_serial_link.h"

namespace vestaro::serial {

namespace {

LinkFactory& factory() {
    static LinkFactory installed;
    return installed;
}

// A whole decimal number, blanks around it allowed.
std::optional<int> number(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

std::optional<LinkSettings> linkSettings(const QString& text, int handshaking) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4 || handshaking < 0 || handshaking > 3) return std::nullopt;
    const auto speed = number(parts[0]);
    const auto dataBits = number(parts[2]);
    const auto stopBits = number(parts[3]);
    const QString parity = parts[1].trimmed().toUpper();
    if (!speed || *speed <= 0 || !dataBits || *dataBits < 5 || *dataBits > 8 || !stopBits ||
        (*stopBits != 1 && *stopBits != 2))
        return std::nullopt;
    LinkSettings s;
    if (parity == QLatin1String("N"))
        s.parity = Parity::None;
    else if (parity == QLatin1String("E"))
        s.parity = Parity::Even;
    else if (parity == QLatin1String("O"))
        s.parity = Parity::Odd;
    else
        return std::nullopt;
    s.speed = *speed;
    s.dataBits = *dataBits;
    s.stopBits = *stopBits;
    s.handshake = Handshake(handshaking);
    return s;
}

QString settingsText(const LinkSettings& s) {
    const char parity = s.parity == Parity::Even ? 'E' : s.parity == Parity::Odd ? 'O' : 'N';
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(s.speed)
        .arg(QLatin1Char(parity))
        .arg(s.dataBits)
        .arg(s.stopBits)
        .arg(int(s.handshake));
}

std::unique_ptr<SerialLink> newSerialLink() {
    if (factory()) return factory()();
    return std::make_unique<QtSerialLink>();
}

void setLinkFactory(LinkFactory f) { factory() = std::move(f); }

}  // namespace vestaro::serial
