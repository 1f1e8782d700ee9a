/*
 * Sets up the family balance window by handing its menu names and captions to the AreaWindow base,
 * then marks its own entry in the area menu once the base has loaded.
 */
#include "app/Home.h"

#include <QAction>
#include <QCoreApplication>

namespace vestaro {

namespace {

constexpr int kArea = kBilancio;

AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("ApriFile");
    l.areaItems = {"MPhone", "MMail", "MAge", "MBudget", "MBilaf", "MBank"};
    // Captions pair with areaItems by position, so the two lists must keep the same order.
    l.areaCaptions = {"&Rubrica Telefonica", "&Posta",           "&Agenda", "Bud&get",
                      "Bilancio &Familiare", "Flussi di &Danaro"};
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
    // Its own area item is ticked and disabled.
    if (QAction* own = menuItem(QStringLiteral("MBilaf"))) {
        // Comes before setChecked, because Qt ignores a check on an action that is not checkable.
        own->setCheckable(true);
        own->setChecked(true);
        own->setEnabled(false);
    }
}

// Lets pending events run.
void Home::closeOwnWindows() { QCoreApplication::processEvents(); }

}  // namespace vestaro
