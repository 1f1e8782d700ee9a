#pragma once

// The page a letter is printed on: its four margins and the paper's orientation, the millimetres the
// page set-up shows, the drawing of the page and its printable area, and the letter's print.

#include <QRect>
#include <QSizeF>
#include <QString>

#include "platform/ui/print_surface.h"

class QTextDocument;

namespace vestaro {

// Margins in twips from the paper's edges; 1440 each whenever the letters window opens.
constexpr int kMargineIniziale = 1440;

// The letter's page as the page set-up leaves it.
struct PaginaLettera {
    int margin_left = kMargineIniziale;
    int margin_right = kMargineIniziale;
    int margin_top = kMargineIniziale;
    int margin_bottom = kMargineIniziale;
    PageOrientation page_orientation = PageOrientation::Portrait;
    bool operator==(const PaginaLettera&) const = default;
};

// A margin step: 5 mm in the panel, 283 twips in the margin; margins stay from 5 to 100 mm.
constexpr int kPassoMm = 5;
constexpr int kPassoTwips = 283;
constexpr int kMinimoMm = 5;
constexpr int kMassimoMm = 100;

// A margin in whole millimetres (halves to even), and as its panel shows it: "25 mm".
int millimetri(int twips);
QString testo_margine(int twips);

// The page drawn at a fraction of its size (1:5, or smaller when the paper would not fit the room),
// in twips of the dialog.
struct DisegnoPagina {
    int scala = 5;  // the page's size divided by this
    QRect pagina;   // the page box
};

// The page box of a paper (twips) at 1:5, or at the next fraction whose box is no larger than
// massimo: centred across the room's width and, in height, on the room's middle.
DisegnoPagina disegno_pagina(const QSizeF& carta, const QRect& stanza, const QSize& massimo);
// The printable area for four margins inside a page box of that scale: left = left margin / scale,
// width = (paper width - left - right) / scale, and so in height, each length taken to the nearest
// whole number with halves to even. Empty when the margins leave no room.
QRect area_disegno(const QSizeF& carta, int scala, int sinistro, int destro, int alto, int basso);

// Tells that the margins leave the paper no room for the text.
void avvisa_margini();

// How a letter's print ended.
enum class EsitoStampa {
    Annullata,  // the printer dialog was cancelled
    Rifiutata,  // the printer takes no jobs now, or the margins leave no room on its paper (told)
    Stampata,
};

// The printer dialog, then the whole letter on the printer chosen, inside the page's margins, each
// copy chosen a job of its own; the user is then told where the PDF files went.
EsitoStampa stampa_lettera(const QTextDocument& lettera, const PaginaLettera& pagina);

}  // namespace vestaro
