#include "app/area_shells.h"

#include "app/Phone.h"
#include "app/areas.h"

namespace vestaro {

void registra_aree_provvisorie() {
    registra_finestra_area(kRubrica, [] { return new Phone; });
}

}  // namespace vestaro
