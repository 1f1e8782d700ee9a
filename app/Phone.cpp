#include "app/Phone.h"

namespace vestaro {

namespace {

constexpr int kArea = kRubrica;

AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("File_menu");
    l.esci = QStringLiteral("MOut");
    l.optionsMenu = QStringLiteral("MnuOptions");
    l.windowsMenu = QStringLiteral("Fine&stre");
    l.closeThis = QStringLiteral("WinOff");
    l.closeAll = QStringLiteral("Winall");
    l.infoMenu = QStringLiteral("MnInfo");
    l.progress = {20, 40, 60, 80, 100};
    return l;
}

}  // namespace

Phone::Phone(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) { creaVistaProvvisoria(); }

}  // namespace vestaro
