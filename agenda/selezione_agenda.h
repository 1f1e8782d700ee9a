#pragma once

// The selection of the agenda's preview and print: deadlines or appointments of the selected day or
// of a period, the appointments also by place and by person, each kind by its events filter. The
// day, the period, the place and the person reach the queries only as bound values, the dates as
// dates, so a place with an apostrophe is selected like any other.

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "agenda/elenchi_agenda.h"
#include "data/agenda_records.h"
#include "platform/dbase/dynaset.h"

namespace vestaro {

// A period in force: from one day to another, both included.
struct PeriodoAgenda {
    QDate dal;
    QDate al;
};

// What the preview selects, as its panel shows it.
struct SelezioneAgenda {
    ModoAgenda tipo = ModoAgenda::Scadenze;  // the kind the confirm button names
    QDate giorno;                            // the agenda's selected day: the selection without a period
    std::optional<PeriodoAgenda> periodo;    // the period in force, if any
    QString luogo;                           // appointments only: empty, no place condition
    QString persona;                         // appointments only: empty, no person condition
    int filtro = kEventiAttesi;              // the events filter of the kind
};

// The selection's query: deadlines by date and text, appointments by date and time.
QueryAgenda query_selezione(const SelezioneAgenda& selezione);
// The selection's records, in the query's order, as a result of its own: a build or a printout that
// holds it keeps it whatever the window selects meanwhile. Throws dbase::DbError.
std::shared_ptr<dbase::Dynaset> seleziona(const data::Db& db, const SelezioneAgenda& selezione);

// The message of a selection that found nothing: "Le Scadenze richiamate dai parametri di selezione
// non esistono." or "Gli Appuntamenti richiamati dai parametri di selezione non esistono.".
QString selezione_vuota(ModoAgenda tipo);

// The places and the persons the appointments name, each once (as the engine compares texts), in
// order, the empty ones left out: the lists of the entry panel and of the place and person dialog.
// Throws dbase::DbError.
QStringList luoghi_appuntamenti(const data::Db& ageapp);
QStringList persone_appuntamenti(const data::Db& ageapp);

}  // namespace vestaro
