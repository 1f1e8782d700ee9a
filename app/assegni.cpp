#include "app/assegni.h"

#include <QAction>

namespace vestaro {

namespace {

constexpr int kArea = kBanca;

AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("ApriFile");
    l.areaItems = {"MPhone", "MMail", "MAge", "MBudget", "MBilaf", "banca_menu"};
    l.areaCaptions = {"&Rubrica Telefonica", "&Posta",           "&Agenda", "&Budget",
                      "Bilancio &Familiare", "Flussi di &Danaro"};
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

assegni::assegni(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) {}

void assegni::ownAreaItem() {
    // The accounts view: the item then carries its check mark and is disabled.
    if (QAction* own = menuItem(QStringLiteral("banca_menu"))) {
        own->setCheckable(true);
        own->setChecked(true);
        own->setEnabled(false);
    }
}

}  // namespace vestaro
