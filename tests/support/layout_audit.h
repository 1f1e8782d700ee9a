#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vestaro::test {

// The layout faults of a window as a user sees it, one line each ("Nome: what is wrong"):
// - a visible control not whole inside the visible client area of its window, of every panel that
//   holds it (a control reached only by scrolling its window is not whole) and of `desktop` (the
//   main window's client area, for a child window);
// - two visible controls that overlap while neither holds the other;
// - a label, button, box, tab or heading whose text is wider than the room it has, unless it elides
//   on purpose and its hint shows the whole text.
// The controls inside a list or table (its cells and editors) are the list's own matter, except its
// column headings.
QStringList difetti_layout(QWidget* window, QWidget* desktop = nullptr);

}  // namespace vestaro::test
