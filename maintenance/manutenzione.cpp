/*
 * Ties two window names to small functions, each of which creates a fresh window object whenever
 * it is called.
 */
#include "maintenance/manutenzione.h"

#include "app/finestre_frame.h"
#include "maintenance/Capt_VS2.h"
#include "maintenance/riorga.h"

namespace vestaro {

void registra_manutenzione() {
    registra_finestra_frame(QStringLiteral("riorga"), [] { return new riorga; });
    registra_finestra_frame(QStringLiteral("Capt_VS2"), [] { return new Capt_VS2; });
}

}  // namespace vestaro
