#include "ledger/Home.h"

#include <QCoreApplication>

namespace vestaro {

namespace {

constexpr int kArea = kBilancio;

AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("ApriFile");
    l.areaCaptions[kBudget] = QStringLiteral("Bud&get");
    l.esci = QStringLiteral("Esce");
    l.optionsMenu = QStringLiteral("Options");
    l.sizeCaption = QStringLiteral("&640x480");
    l.windowsMenu = QStringLiteral("Fine&stra");
    l.closeThis = QStringLiteral("closewin");
    l.closeAll = QStringLiteral("closeall_win");
    l.infoMenu = QStringLiteral("Minfo");
    l.progress = {20, 40, 60, 80, 100};
    return l;
}

}  // namespace

Home::Home(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) {}

void Home::Load() {
    AreaWindow::Load();
    markOwnItem(QStringLiteral("MBilaf"));
}

void Home::closeOwnWindows() { QCoreApplication::processEvents(); }

void registra_bilancio() {
    registra_finestra_area(kBilancio, [] { return new Home; });
}

}  // namespace vestaro
