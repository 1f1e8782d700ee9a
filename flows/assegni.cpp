#include "app/assegni.h"

namespace vestaro {

namespace {

constexpr int kArea = kBanca;

AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("ApriFile");
    l.areaItems[kBanca] = QStringLiteral("banca_menu");
    l.esci = QStringLiteral("Esce");
    l.optionsMenu = QStringLiteral("Options");
    l.windowsMenu = QStringLiteral("Fine&stra");
    l.closeThis = QStringLiteral("closewin");
    l.closeAll = QStringLiteral("Closeall_win");
    l.infoMenu = QStringLiteral("MInfo");
    l.progress = {20, 40, 60, 80, 100};
    return l;
}

}  // namespace

assegni::assegni(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) { creaPannelloImmagine(); }

void assegni::ownAreaItem() {
    // The accounts view comes with the area's content; the item is already marked.
    markOwnItem(QStringLiteral("banca_menu"));
}

}  // namespace vestaro
