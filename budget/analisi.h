#pragma once

// The comparative analysis of the budget without its window: the query of each report, its row
// filter, its lines on screen and on paper, the screen pages and the printed copy.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/passi_stampa.h"
#include "budget/vista_mese.h"
#include "platform/ui/print_surface.h"

namespace vestaro {

// A row of the budget table as the analysis reads it.
struct VoceAnalisi {
    QString anno;
    QString mese;
    QString segno;
    QString capitolo;
    std::optional<double> prevent;
    std::optional<double> consunt;
};

// What a report asks, as it was when the report was built: its print asks the same.
struct RichiestaAnalisi {
    bool confronto = false;  // "Confronto"; otherwise "Situazione dal"
    // "Situazione dal": the month and year from which on, and the lists' texts for the headings.
    int mese = 1;
    int anno = 0;
    QString testo_mese;
    QString testo_anno;
    // "Confronto": the four boxes, as confronto_completo left them.
    QString meseda;
    QString annoda;
    QString mesea;
    QString annoa;
};

// The "Confronto" boxes completed: an empty "from" month empties the "to" month, an empty "to" month
// takes the "from" month, an empty "to" year the "from" year. False when the "from" year is empty.
bool confronto_completo(QString& meseda, QString& annoda, QString& mesea, QString& annoa);

// The report's query: the months from the one asked onward ("Situazione dal"), or every month of the
// years from the "from" year to the "to" year ("Confronto"), in the order of year, month (both as
// numbers), side and chapter.
QueryBudget query_analisi(const RichiestaAnalisi& richiesta);
// Whether a row of the query shows: every row in "Situazione dal"; in "Confronto" the rows of the
// "from" year and month and of the "to" year and month (of every month when the month boxes are
// empty), the years between them not.
bool voce_mostrata(const VoceAnalisi& voce, const RichiestaAnalisi& richiesta);
// The rows of a query's result, from its first record. Throws dbase::DbError.
std::vector<VoceAnalisi> leggi_analisi(dbase::Dynaset& rs);

// The headings of the window's top panel.
inline const QString kTitoloAnalisi = QStringLiteral("ANALISI di BILANCIO COMPARATIVA");
inline const QString kColonneAnalisiVideo =
    QStringLiteral("CAPITOLO                    PREVENTIVO     CONSUNTIVO    DIFFERENZA     %");
inline const QString kColonneAnalisiStampa =
    QStringLiteral("CAPITOLO                  PREVENTIVO    CONSUNTIVO   DIFFERENZA     %");
QString sottotitolo_video(const RichiestaAnalisi& richiesta);
QString sottotitolo_stampa(const RichiestaAnalisi& richiesta);

// The two layouts of the report's lines: the screen's, and the printed one, whose cells stand one
// column further right.
enum class SupportoAnalisi { Schermo, Stampa };

// Sums of planned and actual amounts: of a group as they are, of a month or of the whole report net
// (income added, expenses subtracted).
struct SommeAnalisi {
    double prevent = 0;
    double consunt = 0;
};

// The report's lines. The percentage cells take six columns, one more than the design's five: no
// deviation of a row or a group is below -100, so "-33,33" shows whole; a figure longer than its
// cell shows "*" across it.
QString riga_intestazione_analisi(const VoceAnalisi& voce);
QString riga_voce_analisi(const VoceAnalisi& voce, SupportoAnalisi supporto);
QString riga_gruppo_analisi(const SommeAnalisi& gruppo, SupportoAnalisi supporto);
// con_segno: a month that changed shows its nets with their sign, the last month without.
QString riga_mese_analisi(const SommeAnalisi& netto, bool con_segno, SupportoAnalisi supporto);
QString riga_progressivi_analisi(const SommeAnalisi& netto, SupportoAnalisi supporto);

// The screen pages of a report of `righe_pagina` lines a page: every side of every month on pages of
// its own, each page closed when its lines are full. No row at all gives one empty page.
QStringList pagine_analisi(const std::vector<VoceAnalisi>& voci, const RichiestaAnalisi& richiesta,
                           int righe_pagina);

// The printed report's table in "Courier": at 12 points its rows, 7 blanks and 75 columns, pass the
// printable width of an A4 page; at 10 they fit, with the layout unchanged.
inline const PrintFont kTabellaAnalisi{QStringLiteral("Courier"), 10, false};

// A step of a printed copy after its print date.
using PassoStampaAnalisi = PassoStampa;
// The steps of one copy: title, subtitle, then the groups, a new page for every month after the
// first; the last line carries the last-line flag.
std::vector<PassoStampaAnalisi> passi_stampa_analisi(const std::vector<VoceAnalisi>& voci,
                                                     const RichiestaAnalisi& richiesta);
// Prints one copy's steps on the print surface.
inline void stampa_passi_analisi(const std::vector<PassoStampaAnalisi>& passi) { stampa_passi(passi); }

}  // namespace vestaro
