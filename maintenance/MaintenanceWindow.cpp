#include "maintenance/MaintenanceWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "app/MainMDI.h"
#include "app/placeholders.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"

namespace vestaro {

MaintenanceWindow::MaintenanceWindow(const QString& name, const QString& caption, const QString& menuItem)
    : QWidget(MainMDI::instance(), Qt::Window), menuItem_(menuItem) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    resize(400, 250);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionLabel(caption, this));
    if (MainMDI* main = MainMDI::instance()) {
        // Beside the main window: 4600 twips right and 330 down from its corner.
        move(main->x() + 4600 / 15, main->y() + 330 / 15);
    }
}

void MaintenanceWindow::closeEvent(QCloseEvent* event) {
    effetto_sonoro(QStringLiteral("Soundfd"));
    if (MainMDI* main = MainMDI::instance()) {
        if (QAction* item = main->menuItem(menuItem_)) item->setEnabled(true);
        main->setEnabled(true);
        if (main->radio_set()) main->radio_set()->show();
    }
    stato().segnale = 0;
    QWidget::closeEvent(event);
}

}  // namespace vestaro
