#include "tests/support/user_input.h"

#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace vestaro::test {

namespace {

QPoint point(const QWidget* target, QPoint at) { return at == QPoint(-1, -1) ? target->rect().center() : at; }

}  // namespace

bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window, 2000);
}

QWidget* focused() {
    QWidget* widget = QApplication::focusWidget();
    EXPECT_NE(widget, nullptr) << "no widget has the keyboard focus";
    return widget;
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (QWidget* widget = focused()) QTest::keyClick(widget, key, modifiers);
}

void typeText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        QWidget* widget = focused();
        if (!widget) return;
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        if (character.size() == 1 && character[0].unicode() < 0x80)
            QTest::keyClicks(widget, character);
        else
            // A key no ASCII code names, as a keyboard layout or an input method sends it.
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

QWidget* widgetUnder(QWidget* target, QPoint at) {
    QWidget* window = target->window();
    const QPoint inWindow = target->mapTo(window, point(target, at));
    QWidget* hit = window->childAt(inWindow);
    return hit ? hit : window;
}

void clickOn(QWidget* target, Qt::MouseButton button, QPoint at) {
    EXPECT_TRUE(target->isVisible()) << target->objectName().toStdString() << " is not visible";
    const QPoint global = target->mapToGlobal(point(target, at));
    QWidget* hit = widgetUnder(target, at);
    QTest::mouseClick(hit, button, Qt::NoModifier, hit->mapFromGlobal(global));
}

namespace {

// Where the window system sees a point of a visible widget: its native window and the point in it
// and on the screen; no window when the widget's window has none (the test then fails).
struct PuntoFinestra {
    QWindow* handle = nullptr;
    QPointF local;
    QPointF global;
};

PuntoFinestra punto_finestra(QWidget* target, QPoint at) {
    EXPECT_TRUE(target->isVisible()) << target->objectName().toStdString() << " is not visible";
    QWidget* window = target->window();
    PuntoFinestra p{window->windowHandle(), target->mapTo(window, point(target, at)),
                    target->mapToGlobal(point(target, at))};
    EXPECT_NE(p.handle, nullptr) << "the window has no native window";
    return p;
}

}  // namespace

void clickQueued(QWidget* target, Qt::MouseButton button, QPoint at) {
    const auto [handle, local, global] = punto_finestra(target, at);
    if (!handle) return;
    using Queue = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleMouseEvent<Queue>(handle, local, global, button, button,
                                                    QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queue>(handle, local, global, Qt::NoButton, button,
                                                    QEvent::MouseButtonRelease);
}

void pointAt(QWidget* target, QPoint at) {
    const auto [handle, local, global] = punto_finestra(target, at);
    if (!handle) return;
    // The pointer comes into a window before it moves over it.
    static QPointer<QWindow> under;
    if (under != handle) {
        if (under)
            QWindowSystemInterface::handleLeaveEvent<QWindowSystemInterface::SynchronousDelivery>(under);
        QWindowSystemInterface::handleEnterEvent<QWindowSystemInterface::SynchronousDelivery>(handle, local,
                                                                                              global);
        under = handle;
    }
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        handle, local, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
    QCoreApplication::processEvents();
}

void pick(QComboBox* combo, const QString& text) {
    const int wanted = combo->findText(text, Qt::MatchFixedString);
    ASSERT_GE(wanted, 0) << text.toStdString() << " is not listed";
    // The arrow opens the list, also where the rest of the combo is a box to type into.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect arrow =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    clickOn(combo, Qt::LeftButton, arrow.center());
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible()) << "the list did not open";
    int at = list->currentIndex().isValid() ? list->currentIndex().row() : -1;
    if (at < 0) {
        press(Qt::Key_Down);
        at = list->currentIndex().row();
    }
    while (at < wanted) {
        press(Qt::Key_Down);
        ++at;
    }
    while (at > wanted) {
        press(Qt::Key_Up);
        --at;
    }
    const QPointer<QWidget> window = combo->window();
    press(Qt::Key_Return);
    // The list's popup goes and the window system hands the activation back to the combo's window
    // (the offscreen platform leaves it on the closed popup, and gives it back there when the popup
    // is destroyed).
    if (QWidget* active = QApplication::activeWindow();
        window && window->isVisible() && active && active != window && !active->isVisible()) {
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            window->windowHandle());
        QApplication::setActiveWindow(window);
    }
}

}  // namespace vestaro::test
