#pragma once

#include <QString>
#include <QWidget>

namespace vestaro {

// What the maintenance windows (riorga, Capt_VS2) share: top-level windows of their own beside the
// main window, opened by the main window's menu items over a disabled main window. The unload plays
// "Soundfd" and gives the main window back (MainMDI::fine_manutenzione: the item and the window
// enabled, the music panel shown, segnale = 0, so that the start-up block runs again).
class MaintenanceWindow : public QWidget {
    Q_OBJECT

protected:
    MaintenanceWindow(const QString& name, const QString& caption, const QString& menuItem);

    // Beside the main window: 4600 twips right and 330 down from its corner.
    void placeBesideMain();

    void closeEvent(QCloseEvent* event) override;

private:
    QString menuItem_;
};

}  // namespace vestaro
