/*
 * Centres a dialog over a given window, or over the main window, and leaves it where it is when
 * there is neither.
 */
#include "letters/posizione.h"

#include <QRect>
#include <QWidget>

#include "app/MainMDI.h"

namespace vestaro {

void centra_finestra(QWidget& dialog, const QWidget* sopra) {
    if (!sopra) sopra = MainMDI::instance();
    if (!sopra) return;
    // A top-level window's frame is already in screen coordinates; an inner window's position is
    // relative to its parent and has to be mapped.
    const QRect area =
        sopra->isWindow() ? sopra->frameGeometry() : QRect(sopra->mapToGlobal(QPoint(0, 0)), sopra->size());
    const QRect frame = dialog.frameGeometry();
    dialog.move(area.left() + (area.width() - frame.width()) / 2,
                area.top() + (area.height() - frame.height()) / 2);
}

}  // namespace vestaro
