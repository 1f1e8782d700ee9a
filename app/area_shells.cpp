#include "app/area_shells.h"

#include "app/Agenda.h"
#include "app/areas.h"
#include "app/frm_editor.h"

namespace vestaro {

void registra_aree_provvisorie() {
    registra_finestra_area(kPosta, [] { return new frm_editor; });
    registra_finestra_area(kAgenda, [] { return new Agenda; });
}

}  // namespace vestaro
