#include "app/porte_seriali.h"

#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>
#include <tuple>

namespace vestaro {

namespace {

// A port's name split into its stem and the number it ends in ("ttyS", 10); -1 without one.
std::tuple<QString, qlonglong, QString> sortKey(const QString& name) {
    static const QRegularExpression number(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch match = number.match(name);
    if (!match.hasMatch()) return {name, -1, name};
    return {name.left(match.capturedStart(1)), match.captured(1).toLongLong(), name};
}

}  // namespace

QStringList porte_seriali() {
    QStringList ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) ports.append(port.portName());
    return ordina_porte(ports);
}

QStringList ordina_porte(QStringList names) {
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return sortKey(a) < sortKey(b); });
    return names;
}

QString porta_di_sistema(int numero, const QStringList& ports) {
    return numero >= 1 && numero <= ports.size() ? ports.at(numero - 1) : QString();
}

}  // namespace vestaro
