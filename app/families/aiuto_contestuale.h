#pragma once

#include <QString>
#include <Qt>
#include <functional>

class QWidget;

namespace vestaro {

// Shows a page of a help file: the help window installs itself here when it comes; until then no
// page opens.
using ApriPaginaAiuto = std::function<void(const QString& file, int context)>;
void setApriPaginaAiuto(ApriPaginaAiuto opener);

// Opens the manual (help_manuale) at a context and ends the help mode. Without a help window
// nothing happens, and the mode stays as it was. True when a page was asked for.
bool apri_pagina_manuale(int context);

// A control's own help handler: a right press while the help mode is on opens its page. True when
// the press was taken for help.
bool aiuto_controllo(Qt::MouseButton button, int context);

// The same for a page of another help file (the read-me, help_leggimi).
bool apri_pagina_aiuto(const QString& file, int context);

// A help target's pointer as the mouse moves over it: the help pointer ("Help.ico" of the pictures
// folder) while the help mode is on, the default pointer otherwise.
void puntatore_aiuto(QWidget* target);

}  // namespace vestaro
