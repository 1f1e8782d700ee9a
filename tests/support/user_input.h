#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QComboBox;
class QWidget;

namespace vestaro::test {

// Input as a user gives it: keys reach the widget that has the focus, clicks the visible widget that
// lies under the pointer, never an inner widget picked by the test.

// Shows a top-level window and makes it the active one, as the window system does when the user
// brings it to the front; false when it did not become active.
bool showActive(QWidget* window);

// The widget that has the keyboard focus now; the test fails when none has it.
QWidget* focused();

// A key pressed and released on the focused widget.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Text typed on the focused widget, one key per character.
void typeText(const QString& text);

// The widget a press at that point of `target` (its centre when none is given) would reach: the
// deepest visible widget of the window there.
QWidget* widgetUnder(QWidget* target, QPoint at = QPoint(-1, -1));
// A click where the pointer lies over that point of `target` (its centre by default): the press and
// the release go to whatever visible widget is there.
void clickOn(QWidget* target, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1));
// The same click as the window system hands it over while the program is busy: queued, not yet
// delivered. It reaches the widget under the pointer when the event loop next takes user input.
void clickQueued(QWidget* target, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1));

// The pointer moved over that point of `target` (its centre by default), buttons up: the window
// system hands the move to the window, which tells the widgets the pointer leaves and enters and
// passes the move to the one under it.
void pointAt(QWidget* target, QPoint at = QPoint(-1, -1));

// Chooses an entry of a combo's list as a user does: a click on the combo opens the list, the arrow
// keys walk to the entry and Enter takes it. The test fails when the entry is not listed.
void pick(QComboBox* combo, const QString& text);

}  // namespace vestaro::test
