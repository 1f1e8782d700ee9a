#pragma once

// Small pieces the agenda's windows and panels are built from, beside the frame's (app/controlli.h):
// the twips of the design, the window's font. Their hover hints follow the frame's rule
// (app/suggerimento.h).

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QString>
#include <initializer_list>

#include "app/controlli.h"

class QPushButton;
class QWidget;

namespace vestaro {

// Geometry given in twips, laid out at 15 twips per pixel.
constexpr int px(int twips) { return twips / 15; }

// The agenda's font: a small bold sans serif, as its windows were drawn for; the grids' columns are
// measured in it.
QFont carattere_agenda(const QFont& base);

// A window's font given to each of its controls: under the main window's style sheet a font set on a
// window is not handed down to what it holds.
void carattere_a_tutti(QWidget* window);

// A text on as many lines as a width asks: broken at blanks, and inside a word longer than the width.
QString a_righe(const QString& text, const QFontMetrics& metrics, int width);

// Whether a mouse move a panel is told of lies over one of these buttons: a button leaves its moves
// to the panel under it, which must not take them for moves off the button.
bool sopra_pulsanti(const QObject* watched, const QEvent* event,
                    std::initializer_list<const QWidget*> buttons);

// A small square button with a picture and a name, its hint text kept as its accessible name.
QPushButton* pulsante(const QString& name, const QIcon& icon, const QString& hint, QWidget* parent);

}  // namespace vestaro
