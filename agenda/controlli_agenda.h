#pragma once

// Small pieces the agenda's windows and panels are built from: the twips of the design, the
// window's font, panels, hover hints and the colours of a refused field.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QPoint>
#include <QString>
#include <initializer_list>

class QLabel;
class QPushButton;
class QWidget;

namespace vestaro {

// Geometry given in twips, laid out at 15 twips per pixel.
constexpr int px(int twips) { return twips / 15; }

// A refused field: light cyan, colour 11 of the 16-colour palette.
inline const QColor kCampoRifiutato(0, 255, 255);

// The agenda's font: a small bold sans serif, as its windows were drawn for; the grids' columns are
// measured in it.
QFont carattere_agenda(const QFont& base);

// A window's font given to each of its controls: under the main window's style sheet a font set on a
// window is not handed down to what it holds.
void carattere_a_tutti(QWidget* window);

// A panel with a bevel, named as the window names it.
QFrame* pannello(const QString& name, QWidget* parent, QFrame::Shadow shadow = QFrame::Raised);

// A light yellow hover hint, hidden until a control shows it. It lets every press through, so a
// hint never takes the press meant for what lies beneath.
QLabel* suggerimento(const QString& name, QWidget* parent);
// Shows a hint with its text at a point of its parent, kept inside the parent.
void mostra_suggerimento(QLabel* hint, const QString& text, QPoint at);
// Shows a hint just above a control (below it when there is no room above), inside the hint's
// parent, covering none of the control.
void suggerimento_su(QLabel* hint, const QWidget* control, const QString& text);

// A text on as many lines as a width asks: broken at blanks, and inside a word longer than the width.
QString a_righe(const QString& text, const QFontMetrics& metrics, int width);

// Whether a mouse move a panel is told of lies over one of these buttons: a button leaves its moves
// to the panel under it, which must not take them for moves off the button.
bool sopra_pulsanti(const QObject* watched, const QEvent* event,
                    std::initializer_list<const QWidget*> buttons);

// A small square button with a picture and a name, its hint text kept as its accessible name.
QPushButton* pulsante(const QString& name, const QIcon& icon, const QString& hint, QWidget* parent);

// A refused field turns light cyan and, when asked, takes the focus.
void rifiuta_campo(QWidget* field, bool focus);
// The field's own colours again.
void ripristina_campo(QWidget* field);
// Whether a field shows the refused colour.
bool campo_rifiutato(const QWidget* field);

}  // namespace vestaro
