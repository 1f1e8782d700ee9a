#pragma once

class QAction;

namespace vestaro {

// The window-size item every window carries: a maximised main window becomes normal and the item
// offers "&A tutto schermo"; otherwise the main window is maximised and the item offers
// "&640x480 pixel". The main window's resize then lays the frame out and stores the state.
// item may be null (the main window's own item, whose caption the resize sets).
void formato_finestra(QAction* item);

}  // namespace vestaro
