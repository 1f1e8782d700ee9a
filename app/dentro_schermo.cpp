#include "app/dentro_schermo.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vestaro {

void dentro_lo_schermo(QWidget* finestra) {
    const QScreen* screen = finestra->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame and the inside together: a window system may not have told the frame's size yet.
    const QRect tutto = finestra->frameGeometry() | finestra->geometry();
    const int x = std::max(area.left(), std::min(tutto.left(), area.right() + 1 - tutto.width()));
    const int y = std::max(area.top(), std::min(tutto.top(), area.bottom() + 1 - tutto.height()));
    // By the shift: pos() is the frame's corner on some window systems, the inside's on others.
    if (x != tutto.left() || y != tutto.top())
        finestra->move(finestra->pos() + QPoint(x - tutto.left(), y - tutto.top()));
}

}  // namespace vestaro
