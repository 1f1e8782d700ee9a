#include "platform/serial/porte_seriali.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>
#include <tuple>

namespace vestaro::serial {

namespace {

// A port's name split into its stem and the number it ends in ("ttyS", 10); -1 without one.
std::tuple<QString, qlonglong, QString> sortKey(const QString& name) {
    static const QRegularExpression number(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch match = number.match(name);
    if (!match.hasMatch()) return {name, -1, name};
    return {name.left(match.capturedStart(1)), match.captured(1).toLongLong(), name};
}

// The link "comN" of the folder: the exact spelling, else the least of the names that differ only in
// case (upper case first, as the program's other case-blind look-ups). Empty when there is none.
QString linkOf(int numero, const QString& cartella) {
    const QString wanted = QStringLiteral("com%1").arg(numero);
    const QFileInfo exact(QDir(cartella).filePath(wanted));
    if (exact.isSymLink()) return exact.filePath();
    QStringList names = QDir(cartella).entryList({}, QDir::System | QDir::AllEntries | QDir::Hidden);
    names.sort();
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0 &&
            QFileInfo(QDir(cartella).filePath(name)).isSymLink())
            return QDir(cartella).filePath(name);
    return {};
}

// "ttyS0" for "/dev/ttyS0", "pts/3" for "/dev/pts/3"; the file's name outside /dev.
QString shortName(const QString& device) {
    static const QString dev = QStringLiteral("/dev/");
    return device.startsWith(dev) ? device.mid(dev.size()) : QFileInfo(device).fileName();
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

PortaCom dispositivo_com(int numero, const QString& cartella, const QStringList& ports) {
    PortaCom porta;
    if (numero < 1) return porta;
    if (const QString link = linkOf(numero, cartella); !link.isEmpty()) {
        // The target as the link gives it, made absolute against the link's folder.
        porta.dispositivo = QDir::cleanPath(QFileInfo(link).symLinkTarget());
        porta.nome = shortName(porta.dispositivo);
        porta.collegamento = true;
        return porta;
    }
    const QString system = porta_di_sistema(numero, ports);
    if (system.isEmpty()) return porta;
    porta.dispositivo = QSerialPortInfo(system).systemLocation();
    if (porta.dispositivo.isEmpty()) porta.dispositivo = QStringLiteral("/dev/") + system;
    porta.nome = system;
    return porta;
}

}  // namespace vestaro::serial
