#include "app/stampanti.h"

#include <QPrinterInfo>

namespace vestaro {

QStringList stampanti_installate() {
    QStringList printers = QPrinterInfo::availablePrinterNames();
    printers.append(QStringLiteral("Stampa su file PDF"));
    return printers;
}

}  // namespace vestaro
