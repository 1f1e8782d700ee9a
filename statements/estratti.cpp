#include "statements/estratti.h"

#include "app/areas.h"
#include "app/finestre_collegate.h"
#include "statements/PrtBanco.h"
#include "statements/PrtCards.h"
#include "statements/PrtCassa.h"
#include "statements/prtmov1.h"
#include "statements/prtmov2.h"

namespace vestaro {

namespace {

// The card and cash statements open on the period their opener hands them.
template <typename Estratto>
ApriCollegata estratto() {
    return [](AreaWindow& apertore, const ContestoCollegata& contesto) -> QWidget* {
        return apri_estratto(new Estratto(&apertore), &apertore, contesto);
    };
}

}  // namespace

void registra_estratti() {
    // The account statement and the interest account choose their account and period themselves.
    registra_collegata(
        QStringLiteral("prtmov1"),
        [](AreaWindow& apertore, const ContestoCollegata&) -> QWidget* { return apri_prtmov1(&apertore); });
    registra_collegata(
        QStringLiteral("prtmov2"),
        [](AreaWindow& apertore, const ContestoCollegata&) -> QWidget* { return apri_prtmov2(&apertore); });
    registra_collegata(QStringLiteral("PrtBanco"), estratto<PrtBanco>());
    registra_collegata(QStringLiteral("PrtCards"), estratto<PrtCards>());
    registra_collegata(QStringLiteral("PrtCassa"), estratto<PrtCassa>());
}

}  // namespace vestaro
