#pragma once

#include <QStringList>

namespace vestaro {

// The printers a user may choose for the letters: the system's printers in the order it lists them,
// then the PDF printer "Stampa su file PDF", which is always there.
QStringList stampanti_installate();

}  // namespace vestaro
