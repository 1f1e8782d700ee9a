#include "statements/estratti.h"

#include "app/areas.h"
#include "app/finestre_collegate.h"
#include "statements/prtmov1.h"
#include "statements/prtmov2.h"

namespace vestaro {

void registra_estratti() {
    registra_collegata(QStringLiteral("prtmov1"),
                       [](AreaWindow& apertore) -> QWidget* { return apri_prtmov1(&apertore); });
    registra_collegata(QStringLiteral("prtmov2"),
                       [](AreaWindow& apertore) -> QWidget* { return apri_prtmov2(&apertore); });
}

}  // namespace vestaro
