#include "app/families/chiudi_finestre.h"

#include <QWidget>
#include <array>

#include "app/areas.h"
#include "app/dates.h"

namespace vestaro {

void chiudi_questa_finestra(QWidget* window) {
    if (window) window->close();
}

void chiudi_tutte_le_finestre() {
    static constexpr std::array kOrder = {kRubrica, kPosta, kBilancio, kAgenda, kBudget, kBanca};
    // A window's own closing runs through the error boundary, which tells what failed: the windows
    // after it still close.
    for (int area : kOrder)
        if (AreaWindow* window = finestra_area(area)) window->close();
}

}  // namespace vestaro
