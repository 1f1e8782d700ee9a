#pragma once

namespace vestaro {

// The screen's mouse pointer: the arrow with hourglass while a long step runs, the default after.
// Setting the same pointer twice changes nothing; outside a GUI application both do nothing.
void puntatore_attesa();
void puntatore_normale();

}  // namespace vestaro
