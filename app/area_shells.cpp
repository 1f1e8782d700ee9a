#include "app/area_shells.h"

#include "app/Phone.h"
#include "app/areas.h"
#include "app/frm_editor.h"

namespace vestaro {

void registra_aree_provvisorie() {
    registra_finestra_area(kRubrica, [] { return new Phone; });
    registra_finestra_area(kPosta, [] { return new frm_editor; });
}

}  // namespace vestaro
