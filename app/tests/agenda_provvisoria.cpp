// The app's tests link no area: the agenda's place is taken by a stand-in with the agenda's menus,
// picture panel and calculator, which empties the date line as it closes, as the agenda does.
#include "app/MainMDI.h"
#include "tests/support/frame_fixture.h"

namespace vestaro::test {
namespace {

// What the app's tests reach of the agenda's menus: its close-all item.
AreaLayout menuAgenda() {
    AreaLayout l;
    l.closeAll = QStringLiteral("Winall");
    l.progress = {20, 40, 60, 100};
    return l;
}

class AgendaProvvisoria : public AreaWindow {
public:
    AgendaProvvisoria() : AreaWindow(kAgenda, menuAgenda()) { creaVistaProvvisoria(); }

protected:
    void closeOwnWindows() override {
        if (MainMDI* main = MainMDI::instance()) main->setPanelText(QStringLiteral("general"), QString());
    }
};

// Added to what the program registers, whatever else a stand-in of the app's tests adds.
const bool kRegistrata = [] {
    std::function<void()> prima = aree_del_programma();
    aree_del_programma() = [prima] {
        if (prima) prima();
        registra_finestra_area(kAgenda, [] { return new AgendaProvvisoria; });
    };
    return true;
}();

}  // namespace
}  // namespace vestaro::test
