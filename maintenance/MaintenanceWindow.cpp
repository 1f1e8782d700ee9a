#include "maintenance/MaintenanceWindow.h"

#include <QCloseEvent>

#include "app/MainMDI.h"
#include "app/sound_effects.h"

namespace vestaro {

MaintenanceWindow::MaintenanceWindow(const QString& name, const QString& caption, const QString& menuItem)
    : QWidget(MainMDI::instance(), Qt::Window), menuItem_(menuItem) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
}

void MaintenanceWindow::placeBesideMain() {
    if (MainMDI* main = MainMDI::instance()) move(main->x() + 4600 / 15, main->y() + 330 / 15);
}

void MaintenanceWindow::closeEvent(QCloseEvent* event) {
    effetto_sonoro(QStringLiteral("Soundfd"));
    if (MainMDI* main = MainMDI::instance()) main->fine_manutenzione(menuItem_);
    QWidget::closeEvent(event);
}

}  // namespace vestaro
