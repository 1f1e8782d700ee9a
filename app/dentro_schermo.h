#pragma once

class QWidget;

namespace vestaro {

// Moves a shown window (a picker, a popup) so that its frame lies inside the available area of its
// screen: a place worked out from a panel near the screen's edge would leave part of it where the
// user cannot reach. A window larger than the area keeps its top left corner on it.
void dentro_lo_schermo(QWidget* finestra);

}  // namespace vestaro
