#pragma once

#include <QString>
#include <array>

class QAction;
class QWidget;

namespace vestaro {

// The "&Info" menu of the main window and of every area, report and chart window: "&Leggimi" opens
// the read-me, the on-line instructions item the manual at the window's page, "Informazioni &su ..."
// the about box.

// The family's members: the window, its Info menu, the read-me item, the manual item with its
// caption and the window's manual context, the about item with its caption.
struct MembroInfo {
    const char* finestra;
    const char* menu;
    const char* leggimi;
    const char* manuale;
    const char* didascaliaManuale;
    int contesto;
    const char* informazioni;
    const char* didascaliaInformazioni;
};
const std::array<MembroInfo, 18>& membri_info();
// The row of a window; null for a window that is no member.
const MembroInfo* membro_info(const QString& finestra);
// The manual context of a member window; 0 for any other.
int contesto_finestra(const QString& finestra);

// The read-me item: the read-me at its first page; the help mode ends.
void leggimi_Click();
// The manual item of a member window: the manual at the window's page; the help mode ends.
void istruzioni_Click(const QString& finestra);
// The about item: the about box, modal over parent; the help mode stays as it is.
void informazioni_Click(QWidget* parent = nullptr);

// Connects a member window's three items (any may be null) to the handlers above.
void collega_menu_info(const QString& finestra, QAction* leggimi, QAction* manuale, QAction* informazioni,
                       QWidget* parent);

}  // namespace vestaro
