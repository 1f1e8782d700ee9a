#include "app/families/menu_aree.h"

#include "app/areas.h"

namespace vestaro {

void menu_aree(int area) { apri_area(area); }

}  // namespace vestaro
