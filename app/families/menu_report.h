#pragma once

class QAction;
class QMenuBar;
class QMdiSubWindow;

namespace vestaro {

// The names a report window gives the common menus' items, as its area spells them.
struct NomiMenuReport {
    int area;                            // whose music "Base Musicale" plays
    const char* musica = "SoundOut";     // the music item
    const char* finestre = "&Finestra";  // the windows menu's caption
    const char* questa = "closewin";     // close this window
    const char* tutte = "closeall_win";  // close all windows
    const char* opzioni = nullptr;       // the options menu's name, when it has one
};

// The menus every report and chart window carries after its own: "&Opzioni" (music, desktop
// pictures, window size), the windows menu (close this window, close all), "&Info" (the read-me,
// the window's manual page, the about box) and "&?" (the help mode). Returns the window-size item,
// whose caption the window's resize follows.
QAction* menu_comuni_report(QMenuBar* barra, QMdiSubWindow* finestra, const NomiMenuReport& nomi);

}  // namespace vestaro
