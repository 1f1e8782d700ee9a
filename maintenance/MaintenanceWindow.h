#pragma once

#include <QString>
#include <QWidget>

namespace vestaro {

// What the maintenance windows (riorga, Capt_VS2) share while they are stand-ins: their caption,
// their place beside the main window and their closing. Closing one enables its menu item and the
// main window, shows the music panel and sets segnale = 0, so that the start-up block runs again
// at the next activation.
class MaintenanceWindow : public QWidget {
    Q_OBJECT

protected:
    MaintenanceWindow(const QString& name, const QString& caption, const QString& menuItem);

    void closeEvent(QCloseEvent* event) override;

private:
    QString menuItem_;
};

}  // namespace vestaro
