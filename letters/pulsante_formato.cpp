/*
 * Shows a QAction as a flat tool button and hatches its face while the mixed state is on; text,
 * icon and pressed state come from the action.
 */
#include "letters/pulsante_formato.h"

#include <QAction>
#include <QPainter>

namespace vestaro {

PulsanteFormato::PulsanteFormato(QAction* action, QWidget* parent) : QToolButton(parent) {
    setObjectName(action->objectName());
    setDefaultAction(action);
    setAutoRaise(true);
    // Without focus of its own, the button leaves the keyboard in the letter when clicked.
    setFocusPolicy(Qt::NoFocus);
}

void PulsanteFormato::setMisto(bool misto) {
    if (misto_ == misto) return;
    misto_ = misto;
    setAccessibleDescription(misto ? QStringLiteral("misto") : QString());
    update();
}

void PulsanteFormato::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    // The hatch goes on after the base class has painted, so it lies over the face; two pixels at
    // the edge stay clear.
    if (!misto_) return;
    QPainter painter(this);
    painter.fillRect(rect().adjusted(2, 2, -2, -2),
                     QBrush(palette().color(QPalette::Mid), Qt::Dense5Pattern));
}

}  // namespace vestaro
