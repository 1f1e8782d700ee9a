#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

namespace vestaro::test {

// Lets the posted layout work run, as the event loop does before the next paint.
inline void settle() {
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Why a widget is not wholly on view ("" when it is): hidden, or cut by one of its parents up to its
// top-level window (a report window's viewport, the main window's client area).
inline QString notWhole(const QWidget* widget) {
    if (!widget->isVisible()) return widget->objectName() + QStringLiteral(" hidden");
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        const QRect inParent(widget->mapTo(parent, QPoint(0, 0)), widget->size());
        if (!parent->rect().contains(inParent))
            return widget->objectName() + QStringLiteral(" cut by ") + parent->objectName() + " (" +
                   parent->metaObject()->className() + ")";
        if (parent->isWindow()) break;
    }
    return {};
}

// The width a caption's text takes in the widget's font.
inline int textWidth(const QWidget* widget, const QString& text) {
    return widget->fontMetrics().horizontalAdvance(text);
}

// A label or button showing its whole caption in its font and its width.
inline bool captionWhole(const QLabel* label) {
    return label->width() >= textWidth(label, label->text()) + 2 * label->margin();
}
inline bool captionWhole(const QAbstractButton* button) {
    return button->width() >= textWidth(button, button->text());
}

}  // namespace vestaro::test
