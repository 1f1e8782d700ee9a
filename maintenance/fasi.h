#pragma once

// The five phases of the reorganisation, one per dated table, in their fixed order, with what each
// chooses (one predicate: the rows dated up to the limit and, for the three marked tables, marked
// "1") and what it tells.

#include <QString>
#include <array>

namespace vestaro {

enum class Fase { Scadenze, Appuntamenti, Registrazioni, Cassa, Movimenti };
inline constexpr int kFasi = 5;
inline constexpr std::array<Fase, kFasi> kTutteLeFasi{Fase::Scadenze, Fase::Appuntamenti, Fase::Registrazioni,
                                                      Fase::Cassa, Fase::Movimenti};

struct DescrizioneFase {
    const char* tabella;      // the working table and its backup copy
    const char* campo_data;   // the date the limit is compared with
    const char* campo_segno;  // the mark that must be "1"; nullptr for cash and bank
    QString ordine;           // the selection's order (" order by ...")
    QString riga;             // the progress line
    QString nome;             // the phase as a failure message names it
    QString vuota;            // the message when nothing is dated up to the limit
    QString titolo_vuota;     // its title (with a leading blank)
};

const DescrizioneFase& descrizione(Fase fase);

// The caption of the progress window while the phases run.
inline const QString kTitoloRiorganizzazione =
    QStringLiteral("RIORGANIZZAZIONE DATABASE di VESTARO : fasi in elaborazione");

// The phase's predicate, its one "?" bound to the limit date as a date: the date field holds a date on
// or before the limit, and the mark (where the phase has one) is "1". It is never Null, so that "not"
// before it chooses exactly the other rows: those after the limit, without a date, with another mark
// or none.
QString condizione_fase(Fase fase);

}  // namespace vestaro
