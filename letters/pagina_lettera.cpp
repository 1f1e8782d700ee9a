/*
 * Works out the geometry of a letter's page and prints the letter. disegno_pagina picks a scale
 * and places the page box; that scale is then given to area_disegno, which places the text area
 * inside the box. stampa_lettera goes through the dialog, the printer's readiness and the margins
 * in that order, and a failure at one step ends the print there.
 */
#include "letters/pagina_lettera.h"

#include <QTextDocument>
#include <cmath>

#include "app/sound_effects.h"
#include "app/stampa.h"
#include "platform/runtime/basic.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr double kMmPerInch = 25.4;
// The largest fraction tried: a drawing smaller than that says nothing of the page.
constexpr int kScalaMassima = 50;

// A length divided by the scale, to the nearest whole number with halves to even.
int ridotto(double twips, int scala) { return int(std::nearbyint(twips / scala)); }

}  // namespace

// 1440 twips are 25.4 mm, shown as 25; 308 twips are 5.43 mm, shown as 5.
int millimetri(int twips) { return basic::CLng(twips / kTwipsPerInch * kMmPerInch); }

QString testo_margine(int twips) { return QString::number(millimetri(twips)) + QStringLiteral(" mm"); }

DisegnoPagina disegno_pagina(const QSizeF& carta, const QRect& stanza, const QSize& massimo) {
    DisegnoPagina disegno;
    // Both sides must fit: paper of 12240 x 15120 at 1:5 needs 2448 x 3024. At kScalaMassima the
    // loop stops even if the box is still too large.
    while (disegno.scala < kScalaMassima && (ridotto(carta.width(), disegno.scala) > massimo.width() ||
                                             ridotto(carta.height(), disegno.scala) > massimo.height()))
        ++disegno.scala;
    const int larghezza = ridotto(carta.width(), disegno.scala);
    const int altezza = ridotto(carta.height(), disegno.scala);
    const int sinistra = stanza.left() + int(std::nearbyint((stanza.width() - larghezza) / 2.0));
    const int alto = stanza.top() + int(std::nearbyint((stanza.height() - altezza) / 2.0));
    disegno.pagina = QRect(sinistra, alto, larghezza, altezza);
    return disegno;
}

QRect area_disegno(const QSizeF& carta, int scala, int sinistro, int destro, int alto, int basso) {
    // Margins wider than the paper make a length negative, and QRect then counts as invalid. Such
    // a result becomes the plain empty QRect, so callers have one value to test.
    const QRect area(ridotto(sinistro, scala), ridotto(alto, scala),
                     ridotto(carta.width() - sinistro - destro, scala),
                     ridotto(carta.height() - alto - basso, scala));
    return area.isValid() ? area : QRect();
}

void avvisa_margini() {
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(QStringLiteral("I margini scelti non lasciano spazio al testo sul foglio della stampante."),
           msg::Exclamation, QStringLiteral("Attenzione"));
}

EsitoStampa stampa_lettera(const QTextDocument& lettera, const PaginaLettera& pagina) {
    PrintSurface& printer = printSurface();
    const PrinterChoice scelta = dialogService().printer(printer.printers(), printer.currentPrinter());
    if (!scelta.accepted) return EsitoStampa::Annullata;
    printer.choosePrinter(scelta.printer);
    if (!stampante_pronta()) return EsitoStampa::Rifiutata;
    // Checked after choosePrinter, because the room left depends on the paper of the printer just
    // chosen.
    if (area_lettera(pagina.margin_left, pagina.margin_top, pagina.margin_right, pagina.margin_bottom)
            .isEmpty()) {
        avvisa_margini();
        return EsitoStampa::Rifiutata;
    }
    // Each copy tells where its file went as it ends.
    for (int copia = 0; copia < scelta.copies; ++copia)
        stampa_rtf(lettera, pagina.margin_left, pagina.margin_top, pagina.margin_right, pagina.margin_bottom);
    return EsitoStampa::Stampata;
}

}  // namespace vestaro
