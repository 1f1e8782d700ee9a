#pragma once

#include <QStringList>

class QLabel;
class QWidget;

namespace vestaro::test {

// The controls of `window` a shown hint lies over, as the user sees them on the screen: visible,
// enabled buttons, boxes, lists, grids, sliders, tabs and labels with a text, the hint's own
// containers left out. Each is named by its object name (its class when it has none); empty when the
// hint leaves every control in view. A control behind another (the window's background picture
// behind its panels) is not one the hint covers. `but` and what it holds are left out: the large box
// a hint may lie at the edge of where the window leaves it no free place.
QStringList controlsUnder(const QLabel* hint, const QWidget* window, const QWidget* but = nullptr);

}  // namespace vestaro::test
