#include "app/families/chiudi_finestre.h"

#include <QWidget>
#include <array>

#include "app/areas.h"

namespace vestaro {

void chiudi_questa_finestra(QWidget* window) {
    if (window) window->close();
}

void chiudi_tutte_le_finestre() {
    static constexpr std::array kOrder = {kRubrica, kPosta, kBilancio, kAgenda, kBudget, kBanca};
    for (int area : kOrder) {
        try {
            if (AreaWindow* window = finestra_area(area)) window->close();
        } catch (...) {
        }
    }
}

}  // namespace vestaro
