#pragma once

// The agenda's preview pages and printout of a selection (selezione_agenda.h): the heading of the
// preview, the fixed-width pages of deadlines and of appointments, and the printed copies. The lines
// are 80 columns, blank-filled, each field at its column; a memo is cut into pieces of a width, each
// behind its indent (no word wrap).
//
//     const IntestazioneAgenda h = header_vid(selezione, Clock::today());
//     auto rs = seleziona(tabelle().db_agesca3, selezione);
//     if (rs->recordCount() > 0)
//         if (auto pagine = schedavid(rs, righe_per_pagina(altezza), prosegui)) mostra_pagine(visore,
//         *pagine);
//     ...
//     schedaprt(seleziona(tabelle().db_agesca3, selezione), selezione, prosegui);

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "agenda/elenchi_agenda.h"
#include "agenda/selezione_agenda.h"
#include "app/passi_stampa.h"
#include "app/righe_agenda.h"
#include "data/agenda_records.h"
#include "platform/dbase/dynaset.h"

namespace vestaro {

class visore_pagine;

// --- Heading -------------------------------------------------------------------------------------

// The preview's heading panel.
struct IntestazioneAgenda {
    QString data;     // Prt_data: "Stampato  " and today as the short date
    QString titolo;   // Prt_titolo: "SCADENZE SELEZIONATE", "APPUNTAMENTI SELEZIONATI"
    QString periodo;  // Prt_test1: the period, or the selected day
    QString colonne;  // Prt_test3: the column heading and the events filter's name
};
// The heading of a deadline and of an appointment selection (the filter's name is the selection's).
IntestazioneAgenda header_vid(const SelezioneAgenda& selezione, const QDate& oggi);
IntestazioneAgenda header_vidap(const SelezioneAgenda& selezione, const QDate& oggi);

// --- Pages ---------------------------------------------------------------------------------------

// Lines a page holds: the page box's height in twips by 220, to the nearest whole number (15 for the
// box's design height of 3255).
int righe_per_pagina(int altezza_twips);

// The pages of a selection, each the text of one page box (lines joined by CR LF). A full page (its
// counted lines + 2 above the page's lines) ends with 80 blanks; a selection that exactly fills its
// last page ends on an empty page. Each record asks prosegui first; none when it stopped the build.
// The pages read the selection from its first record and hold it while they read. Throws
// dbase::DbError when the records cannot be read.
//
// Deadlines: the line, its note behind 12 blanks in pieces of 69, an empty line; 8 a page of 15 lines.
std::optional<std::vector<QString>> schedavid(std::shared_ptr<dbase::Dynaset> selezione, int righe_pagina,
                                              const Prosegui& prosegui = {});
// Appointments: the first line (the date on the first one and whenever it changes), the note, the
// place line, the address, the person line, the information, each memo behind 20 blanks in pieces
// of 59, an empty line; only first lines and memos count, so 14 a page of 15 lines without memos.
std::optional<std::vector<QString>> schedapvid(std::shared_ptr<dbase::Dynaset> selezione, int righe_pagina,
                                               const Prosegui& prosegui = {});

// The pages into the viewer's boxes, the first on view with the caption "Pagina  1/ n".
void mostra_pagine(visore_pagine& visore, const std::vector<QString>& pagine);

// --- Print ---------------------------------------------------------------------------------------

// The column heading a printout repeats on each page: "x SCADENZA" or "x DATA      ORA    " and the
// filter's name, behind 7 blanks, padded to 80.
QString intestazione_stampa(const SelezioneAgenda& selezione);
// The steps of one copy after the print date, each a line through stampa_riga with the column
// heading: the title, the period (the place and the person of appointments), the column heading,
// each record with its memos in pieces (68 behind 19 blanks for deadlines, 57 behind 29 for
// appointments, one line each), and the last line. The records are read from the first; each asks
// prosegui first, and a stop ends the copy with its last line. Throws dbase::DbError.
std::vector<PassoStampa> passi_stampa_agenda(dbase::Dynaset& selezione,
                                             const SelezioneAgenda& selezione_agenda,
                                             const Prosegui& prosegui = {});

// The printout of a deadline and of an appointment selection through the report printer (printer
// dialog, copies each numbered from page 1, the footers, a cancel printing nothing). False when
// the dialog was cancelled. A failure to read the records throws dbase::DbError once the printer is
// left as the job ended.
bool schedaprt(std::shared_ptr<dbase::Dynaset> selezione, const SelezioneAgenda& selezione_agenda,
               const Prosegui& prosegui = {});
bool schedapprt(std::shared_ptr<dbase::Dynaset> selezione, const SelezioneAgenda& selezione_agenda,
                const Prosegui& prosegui = {});

}  // namespace vestaro
