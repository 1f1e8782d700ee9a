/*
 * Sets up the agenda's area window by handing a table of menu and item names to the AreaWindow
 * base, and blanks the main window's date line when the agenda's own windows are closed.
 */
#include "app/Agenda.h"

#include "app/MainMDI.h"

namespace vestaro {

namespace {

constexpr int kArea = kAgenda;

AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("File_menu");
    l.areaItems[kBilancio] = QStringLiteral("MBIlaf");
    l.esci = QStringLiteral("OutD");
    l.optionsMenu = QStringLiteral("MnOpt");
    l.windowsMenu = QStringLiteral("Fine&stre");
    l.closeThis = QStringLiteral("Winoff");
    l.closeAll = QStringLiteral("Winall");
    l.infoMenu = QStringLiteral("Minfo");
    l.progress = {20, 40, 60, 100};
    return l;
}

}  // namespace

Agenda::Agenda(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) { creaVistaProvvisoria(); }

// The main window may be absent, so the panel text is cleared just when instance() gives one.
void Agenda::closeOwnWindows() {
    // The date line belongs to the agenda while it is open.
    if (MainMDI* main = MainMDI::instance()) main->setPanelText(QStringLiteral("general"), QString());
}

}  // namespace vestaro
