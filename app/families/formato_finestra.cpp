#include "app/families/formato_finestra.h"

#include <QAction>

#include "app/MainMDI.h"

namespace vestaro {

void formato_finestra(QAction* item) {
    MainMDI* main = MainMDI::instance();
    if (!main) return;
    if (main->isMaximized()) {
        if (item) item->setText(QStringLiteral("&A tutto schermo"));
        main->showNormal();
    } else {
        if (item) item->setText(QStringLiteral("&640x480 pixel"));
        main->showMaximized();
    }
}

}  // namespace vestaro
