#pragma once

class QAction;

namespace vestaro {

// The "&Immagini su Desktop" item (switch_img) of a window, chosen: Qt has already moved its check
// mark, so a ticked item now means pictures on (immagini_desktop = 1), a cleared one pictures off.
// The main window's item takes the same mark (the main window's own item copies nothing). For the
// run only: nothing is written to the settings.
void menu_immagini(QAction* item);

// A window's activation: its item takes the main window's check mark.
void immagini_da_principale(QAction* item);

}  // namespace vestaro
