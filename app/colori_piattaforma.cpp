#include "app/colori_piattaforma.h"

#include <QApplication>

namespace vestaro {

QPalette colori_piattaforma() {
    QPalette p = QApplication::palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        if (role == QPalette::NoRole) continue;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, QPalette::ColorRole(role), p.color(group, QPalette::ColorRole(role)));
    }
    return p;
}

}  // namespace vestaro
