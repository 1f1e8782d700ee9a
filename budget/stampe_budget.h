#pragma once

// The budget window's two prints without the window: the month's budget (income, then expenses) and
// the chart of chapters and items, a page each. Both go straight to the printer after the printer
// dialog, one job per copy, without a footer.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "budget/vista_mese.h"
#include "data/budget_records.h"
#include "platform/ui/print_surface.h"

namespace vestaro {

// The width of the prints' line buffer.
constexpr int kBufferStampa = 80;

// The month print's table in "Courier": at 12 points its lines, 7 blanks and 71 columns, pass the
// printable width of an A4 page by a character and the percentage's last figure would be cut; at 10
// they fit, with the layout unchanged.
inline const PrintFont kTabellaStampa{QStringLiteral("Courier"), 10, false};

// A line of a print: the blanks before the buffer, the buffer (cut to 80 characters or padded with
// blanks), its font, and the line breaks after it, each leaving an empty line.
struct RigaBudgetStampa {
    QString testo;
    PrintFont carattere;
    int a_capo = 0;
    bool pagina_nuova = false;  // a new page starts before the line
};
using DocumentoBudget = std::vector<RigaBudgetStampa>;

// The 80-character buffer behind `rientro` blanks.
QString riga_buffer(int rientro, const QString& testo);

// The month print's column heading, and the buffers of a row and of a side's totals.
inline const QString kIntestazioneStampaMese =
    QStringLiteral("CAPITOLO                PREVENTIVO   CONSUNTIVO  DIFFERENZA      %");
QString riga_voce_stampa(const VoceBudget& voce);
QString riga_totali_stampa(double prevent, double consunt);

// One copy of the month print of `mese` of `anno`, from the rows of each side in chapter order.
DocumentoBudget documento_mese(int anno, int mese, const QDate& oggi, const std::vector<VoceBudget>& incassi,
                               const std::vector<VoceBudget>& spese);
// One copy of the chart print: the chapters on a page, the items on the next.
DocumentoBudget documento_piano(const QDate& oggi, const QStringList& capitoli, const QStringList& voci);

// Prints a document into the job under way on the current printer; a line that would pass the
// printable height starts a new page, as a printer's own line advance does.
void stampa_documento(const DocumentoBudget& documento);

// The two prints: the pointer busy, the printer dialog, then each copy a job of its own, read afresh
// from the tables through result sets of their own; where the PDF files went is told at the end.
// False when the dialog was cancelled: nothing is printed and no job is left open. A table that
// cannot be read prints its side or its list as empty.
bool schedabud(const data::Db& budget, int anno, int mese);
bool schedaconti(const data::Db& piano);

}  // namespace vestaro
