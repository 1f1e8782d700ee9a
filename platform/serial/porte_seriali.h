#pragma once

#include <QString>
#include <QStringList>

namespace vestaro::serial {

// The system's serial ports (QSerialPortInfo) by name, in the order of ordina_porte. Pseudo-terminals
// are never among them.
QStringList porte_seriali();
// Port names by their stem and then the number they end in: "ttyS2" before "ttyS10".
QStringList ordina_porte(QStringList names);

// The system port that the settings' port number stands for: number 1 is the first of ports, 2 the
// second, and so on; empty when the system has no such port.
QString porta_di_sistema(int numero, const QStringList& ports);

// The device that the settings' port number n names.
struct PortaCom {
    QString dispositivo;        // the path to open; empty when n names nothing
    QString nome;               // the short name a label shows: "ttyS0", "pts/3", "ttyUSB0"
    bool collegamento = false;  // named by a comN link
};

// Which device COM n is: a symbolic link "comN" in the folder (the settings folder; the name found
// ignoring case, the exact spelling first) names it, whatever it points to, even a device that is
// missing; otherwise the n-th of the system ports (porta_di_sistema). A link is how a USB modem with
// a name of its own or a pseudo-terminal becomes a port number.
PortaCom dispositivo_com(int numero, const QString& cartella, const QStringList& ports = porte_seriali());

}  // namespace vestaro::serial
