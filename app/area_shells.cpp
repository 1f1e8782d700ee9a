#include "app/area_shells.h"

#include "app/Agenda.h"
#include "app/areas.h"

namespace vestaro {

void registra_aree_provvisorie() {
    registra_finestra_area(kAgenda, [] { return new Agenda; });
}

}  // namespace vestaro
