#pragma once

#include <QPalette>

namespace vestaro {

// The platform's own colours for a panel that lies on a window of another colour. Every role is set
// rather than inherited: a palette equal to the application's would let the window's colour through.
QPalette colori_piattaforma();

}  // namespace vestaro
