#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <exception>
#include <functional>

#include "platform/ui/print_surface.h"

class QTextDocument;
class QTextEdit;

namespace vestaro {

// The printed report's routines, over printSurface(). Printer positions are twips from the top of
// the printable area; a text line's height is the height of "aaaaa" in the current font.

// Prints one report line in a font (name, points, bold). When fewer than three lines are left on the
// page, the page is closed first: the footer (riga_piede) at the current position, a new page and
// pagina_stampa one more, a line holding one blank, the heading in "Courier" 12 bold, and the
// caller's font again. After the document's last line (ultima) the footer goes on the page's last
// line, unless the document has one page only. A report printed in a smaller "Courier" gives its
// size for the heading (punti_intestazione), so that the heading keeps lining up with the columns.
void stampa_riga(const QString& testo, const QString& carattere, double dimensione, bool grassetto,
                 const QString& intestazione, bool ultima, double punti_intestazione = 12);

// The footer line of a page: CR LF, 39 blanks, "- pag. ", the page number with Str's leading blank,
// " -"; printed, it leaves one empty line above the text.
QString riga_piede(int pagina);
// The footer of pagina_stampa on the page's last line: the position goes to the printable height less
// two text heights of the current font.
void piede_in_fondo();

// The print frame of a report window. pagina_stampa becomes 1 and the printer dialog asks for the
// printer and the copies. Cancelled: the open job, if any, is thrown away, nothing is printed and
// false is returned. Otherwise, after a line holding one blank, each copy is a print job of its own:
// the print date ("Stampato  " and today as dd/mm/yyyy, behind 90 blanks, in "Courier New" 8), then
// whatever stampa_copia prints (title lines, column heading, body, the last line with ultima), then
// the end of the job. Each copy's pages are numbered from 1. At the end the user is told
// where the PDF files went, or why a job failed. A printer that takes no jobs now is told before
// anything is printed (stampante_pronta), and false is returned as for a cancel. documento names the
// job and the PDF file.
// A copy whose lines fail (a table that cannot be read) is thrown away, as copia_non_riuscita says,
// and no copy after it is printed; false then.
bool stampa_report(const QString& documento, const std::function<void()>& stampa_copia);

// A copy that failed half-way: its job is thrown away, since a cut report would pass for a whole
// one, and the user is told why. For prints that run their own copies.
void copia_non_riuscita(const std::exception& error);

// Tells the user where the PDF files of the print jobs ended since the last print went, or why a job
// failed; nothing when there is nothing to tell. For prints that run their own copies.
void avvisa_esito_stampa();

// Before a print starts: true when the current printer takes jobs; otherwise tells the user why not
// (its queue refuses them, it cannot be reached) and returns false.
bool stampante_pronta();

// Prints a picture file (bitmap, icon, PNG, JPEG) on a page of its own, at its own size (15 twips a
// pixel) made smaller when it passes the printable area, and ends the job; a file that cannot be read
// prints nothing and says nothing. Drawn straight on the page: no temporary file.
void stampa_immagine(const QString& nome_file, const QString& documento = QStringLiteral("Grafico"));
// The same for a drawing (a chart) of a size in twips, which paints itself into the rectangle given.
void stampa_immagine(const QSizeF& dimensione, const Drawing& disegno,
                     const QString& documento = QStringLiteral("Grafico"));

// Letters. Margins are twips from the edges of the paper of the current printer, turned as the print
// surface is.

// Where a letter is printed inside the margins: a rectangle in twips of the printable area (what the
// printer cannot reach is left out). Empty when the margins leave no width or no height.
QRectF area_lettera(double margine_sinistro, double margine_alto, double margine_destro,
                    double margine_basso);

// Lays the letter box out for the current printer: its lines break at the width of the printed line
// (the paper's width less both margins, inside the printable area), shown at 15 twips a pixel.
// Returns that width in twips; 0, the box left as it was, when the margins leave no width.
int imposta_rtf_stampante(QTextEdit& box, int margine_sinistro, int margine_destro);

// Prints the whole letter on the current printer inside the four margins, page after page, each page
// taking the whole lines that fit (at least one, so that no page is ever empty of text), and ends the
// job; the user is then told where the PDF file went, or why the job failed. The letter is laid out
// here at the printed line's width, whatever the box on screen shows. documento names the job and the
// PDF file. Returns false, printing nothing, when the margins leave no width or no height: the caller
// says so.
bool stampa_rtf(const QTextDocument& lettera, int margine_sinistro, double margine_alto,
                double margine_destro, double margine_basso,
                const QString& documento = QStringLiteral("Lettera"));

}  // namespace vestaro
