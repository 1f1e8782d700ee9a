#include "maintenance/Capt_VS2.h"

namespace vestaro {

Capt_VS2::Capt_VS2()
    : MaintenanceWindow(QStringLiteral("Capt_VS2"), QStringLiteral("Cattura i Dati da VESTARO 2.x"),
                        QStringLiteral("Mfrom_VS2")) {}

}  // namespace vestaro
