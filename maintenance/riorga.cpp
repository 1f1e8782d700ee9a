#include "maintenance/riorga.h"

namespace vestaro {

riorga::riorga()
    : MaintenanceWindow(QStringLiteral("riorga"), QStringLiteral("Aggiorna il DATABASE Storico"),
                        QStringLiteral("MRiorga")) {}

}  // namespace vestaro
