#pragma once

// The printed lists of the rows a reorganisation phase removed (schedage, schedapp, schedabil,
// schedacassa, schedamov), read from the phase's backup copy in the list's order. Each copy: the
// print date (stampa_report), the list's title behind 40 blanks and an empty line, the heading
// "<title>    DATA LIMITE : dd/mm/yy" behind 15 blanks (cut at 80), the body, and the closing line;
// every line 80 columns, each field at its column, a figure too wide for its column filled with "*".
// The column heading, behind 7 blanks, is repeated at the top of each new page.
//
//     stampa_elenco(fase, backup, elenco_titolari(titcosto), limite);  // a phase that removed rows

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

#include "app/passi_stampa.h"
#include "data/titolari.h"
#include "maintenance/fasi.h"
#include "platform/dbase/dynaset.h"

namespace vestaro {

// The list's source over the backup copy: the whole table in the list's order.
QString query_elenco(Fase fase);
// The list's heading text (testata1): "ELENCO RECORDS ELIMINATI A FINE RIORGANIZZAZIONE" for the
// agenda and the ledger, "ELENCO REGISTRAZIONI ELIMINATE A FINE RIORGANIZZAZIONE" for cash and bank.
QString testata_elenco(Fase fase);

// The steps of one printed copy after the print date, the rows read from the first. titolari: the
// holders in code order, for the ledger's and the cash list's group headings ("TITOLARE : " and the
// name; a holder missing from them is headed by its code). Throws dbase::DbError.
//
// Deadlines: each deadline's line, its note in pieces, an empty line (righe_agenda). Appointments:
// the date on the first and whenever it differs from the one before. Ledger entries and cash rows:
// a group per holder; cash totals per holder ("Totale", "###,##0" of the absolute total, "A" above
// zero, else "D"). Bank movements: a group per account ("CONTO CORRENTE : "), totals with "v" above
// zero, else "p".
std::vector<PassoStampa> passi_elenco(Fase fase, dbase::Dynaset& fonte, const QList<TitolareCosto>& titolari,
                                      const QDate& limite);

// Prints the list of the backup copy on the connection given through the report printer: the printer
// dialog, then each copy from page 1. The rows are read once the dialog is confirmed (query_elenco).
// False, reading and printing nothing, when the dialog was cancelled. Throws dbase::DbError when the
// rows cannot be read.
bool stampa_elenco(Fase fase, const data::Db& backup, const QList<TitolareCosto>& titolari,
                   const QDate& limite);

}  // namespace vestaro
