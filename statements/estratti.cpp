#include "statements/estratti.h"

#include "app/areas.h"
#include "app/finestre_collegate.h"
#include "statements/PrtBanco.h"
#include "statements/PrtCards.h"
#include "statements/PrtCassa.h"
#include "statements/prtmov1.h"
#include "statements/prtmov2.h"

namespace vestaro {

void registra_estratti() {
    registra_collegata(QStringLiteral("prtmov1"),
                       [](AreaWindow& apertore) -> QWidget* { return apri_prtmov1(&apertore); });
    registra_collegata(QStringLiteral("prtmov2"),
                       [](AreaWindow& apertore) -> QWidget* { return apri_prtmov2(&apertore); });
    registra_collegata(QStringLiteral("PrtBanco"), [](AreaWindow& apertore) -> QWidget* {
        return apri_estratto(new PrtBanco(&apertore), &apertore);
    });
    registra_collegata(QStringLiteral("PrtCards"), [](AreaWindow& apertore) -> QWidget* {
        return apri_estratto(new PrtCards(&apertore), &apertore);
    });
    registra_collegata(QStringLiteral("PrtCassa"), [](AreaWindow& apertore) -> QWidget* {
        return apri_estratto(new PrtCassa(&apertore), &apertore);
    });
}

}  // namespace vestaro
