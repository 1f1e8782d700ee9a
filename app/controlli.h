#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

#include "app/suggerimento.h"

class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QWidget;

namespace vestaro {

// Small pieces the area windows build their controls from: panels, combos that name a
// record, and the colours of a refused field.

// A panel with a bevel, named as the window names it, painting its own background.
QFrame* pannello(const QString& name, QWidget* parent, QFrame::Shadow shadow = QFrame::Raised);

// A grid of the area windows' views: fixed rows as high as the font and columns the window sizes,
// no row header, one cell or row chosen at a time (rows: whole rows), nothing typed into it, the
// vertical scroll bar always there, the pointer's moves followed.
void griglia_fissa(QTableView* grid, bool rows);

// A combo whose typed text goes to a table field: no completion (the name is kept as typed), no list
// entry added by Enter, only the characters and the length the field holds.
void campo_combo(QComboBox* combo, int length);

// A combo that gives way to its neighbours in a narrow window: as wide as `whole` characters where
// there is room, never narrower than `least`, its whole text always in its hint.
void combo_cedevole(QComboBox* combo, int whole, int least);

// The width a line box needs to show `text` whole: the text, the box's own room beside it and the
// style's frame on both sides.
int larghezza_casella(const QLineEdit* box, const QString& text);

// The combo's list entries, in order.
QStringList voci_di(const QComboBox* combo);
// Shows a text in a combo: its list entry when it has one (same spelling), else as typed text.
void mostra_voce(QComboBox* combo, const QString& text);
// Nothing chosen and nothing typed.
void svuota_combo(QComboBox* combo);

// A field's background: its box, its button face and the viewport a multi-line box paints on.
void colora_campo(QWidget* field, const QColor& colour);
// A refused field turns light cyan (colour 11 of the 16-colour palette) and, unless told not to,
// takes the focus.
void rifiuta_campo(QWidget* field, bool focus = true);
// The field's own colours again, as when it loses the focus after a refusal.
void ripristina_campo(QWidget* field);
// Whether a field shows the refused colour.
bool campo_rifiutato(const QWidget* field);

}  // namespace vestaro
