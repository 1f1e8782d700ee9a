#pragma once

#include <QString>
#include <QStringList>

namespace vestaro {

// The system's serial ports (QSerialPortInfo) by name, in the order of ordina_porte.
QStringList porte_seriali();
// Port names by their stem and then the number they end in: "ttyS2" before "ttyS10".
QStringList ordina_porte(QStringList names);

// The system port that the settings' port number stands for: number 1 is the first of ports, 2 the
// second, and so on; empty when the system has no such port.
QString porta_di_sistema(int numero, const QStringList& ports);

}  // namespace vestaro
