#include "app/families/menu_immagini.h"

#include <QAction>

#include "app/MainMDI.h"
#include "app/shared_state.h"

namespace vestaro {

namespace {

QAction* voce_principale() {
    MainMDI* main = MainMDI::instance();
    return main ? main->menuItem(QStringLiteral("switch_img")) : nullptr;
}

}  // namespace

void menu_immagini(QAction* item) {
    if (!item) return;
    stato().immagini_desktop = item->isChecked() ? 1 : 0;
    if (QAction* main = voce_principale(); main && main != item) main->setChecked(item->isChecked());
}

void immagini_da_principale(QAction* item) {
    if (QAction* main = voce_principale(); item && main) item->setChecked(main->isChecked());
}

}  // namespace vestaro
