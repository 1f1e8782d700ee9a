#include "app/frm_editor.h"

namespace vestaro {

namespace {

constexpr int kArea = kPosta;

AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("mnuFile");
    l.esci = QStringLiteral("mnuFileEsci");
    l.optionsMenu = QStringLiteral("Options");
    l.windowsMenu = QStringLiteral("Fine&stra");
    l.closeThis = QStringLiteral("Closewin");
    l.closeAll = QStringLiteral("Closeall_win");
    l.infoMenu = QStringLiteral("Menu_info");
    l.manualCaption = QStringLiteral("&Istruzioni in Linea");
    l.progress = {20, 40, 60, 80, 100};
    l.stopsVideo = false;
    return l;
}

}  // namespace

frm_editor::frm_editor(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) {}

}  // namespace vestaro
