#include "app/budget.h"

namespace vestaro {

namespace {

constexpr int kArea = kBudget;

AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("ApriFile");
    l.areaCaptions[kBudget] = QStringLiteral("Bud&get");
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

budget::budget(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) { creaPannelloImmagine(); }

}  // namespace vestaro
