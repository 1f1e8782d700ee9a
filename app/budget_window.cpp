#include "app/budget_window.h"

namespace vestaro {

namespace {

constexpr int kArea = kBudget;

AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("ApriFile");
    l.areaItems = {"MPhone", "MMail", "MAge", "MBudget", "MBilaf", "MBank"};
    l.areaCaptions = {"&Rubrica Telefonica", "&Posta",           "&Agenda", "Bud&get",
                      "Bilancio &Familiare", "Flussi di &Danaro"};
    l.esci = QStringLiteral("Esce");
    l.optionsMenu = QStringLiteral("Options");
    l.windowsMenu = QStringLiteral("Fine&stra");
    l.closeThis = QStringLiteral("Closewin");
    l.closeAll = QStringLiteral("Closeall_win");
    l.infoMenu = QStringLiteral("Info_menu");
    l.videoCaption = QStringLiteral("Guida &Multimediale");
    l.manualCaption = QStringLiteral("&Istruzioni in Linea");
    l.progress = {40};
    return l;
}

}  // namespace

budget::budget(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) {}

}  // namespace vestaro
