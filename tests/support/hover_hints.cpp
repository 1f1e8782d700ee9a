/*
 * Finds covered controls by geometry: the hint and each candidate are compared as rectangles in
 * screen coordinates, then the middle of their overlap is probed to learn which widget lies there.
 * Nothing is moved or changed, so the result holds for the layout at the time of the call.
 */
#include "tests/support/hover_hints.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace vestaro::test {

namespace {

QRect onScreen(const QWidget* widget) { return {widget->mapToGlobal(QPoint(0, 0)), widget->size()}; }

bool control(const QWidget* widget) {
    // Labels are decided here alone: one with blank text, such as a picture, does not count.
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return !label->text().trimmed().isEmpty();
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QTabBar*>(widget);
}

}  // namespace

QStringList controlsUnder(const QLabel* hint, const QWidget* window, const QWidget* but) {
    QStringList out;
    const QRect place = onScreen(hint);
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget == hint || !widget->isVisible() || !widget->isEnabled() || widget->isAncestorOf(hint) ||
            !control(widget) || (but && (widget == but || but->isAncestorOf(widget))))
            continue;
        // Only where the control is in sight: one lying behind the hint's panel is covered already.
        const QRect common = onScreen(widget).intersected(place);
        // A hint over x 10 to 109 and a control starting at x 110 only touch, so they share
        // nothing.
        if (common.isEmpty()) continue;
        const QWidget* seen = window->childAt(window->mapFromGlobal(common.center()));
        // childAt returns the deepest child, for a list its viewport, so a descendant of the
        // control counts as the control. Only the overlap's centre is tested.
        if (seen != widget && !widget->isAncestorOf(seen)) continue;
        out << (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                               : widget->objectName());
    }
    return out;
}

}  // namespace vestaro::test
