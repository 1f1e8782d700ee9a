#pragma once

// The call-unit counter without its window: the tariff in force for the chosen number's category,
// then, tick by tick of the phone book's one-second timer, the call's seconds, units and cost, and the
// texts the counter window shows. It measures time only: it works with or without the modem.

#include <QDateTime>
#include <QString>
#include <memory>

#include "app/avviso.h"
#include "app/tariffe.h"

namespace vestaro {

namespace dbase {
class Connection;
}

// How a start of the count ended.
enum class EsitoConteggio {
    Avviato,              // counting from now on
    SenzaCategoria,       // the list shows "Nessuna" or nothing
    CategoriaNonTrovata,  // no tabCAT row for the code
    FasciaNonTrovata,     // no band of the category in force (no tabFSC row, an empty band code)
    TariffaNonTrovata,    // no tabTAR row for the category and band
    DurataNonValida,      // the tariff's unit length (lack) is not a positive number
    TabelleIlleggibili,   // a tariff table cannot be read
};

struct AvvioConteggio {
    EsitoConteggio esito = EsitoConteggio::SenzaCategoria;
    // What the window shows: the reason a count did not start, or, for a count started on a tariff
    // whose unit cost is not a number, that no amount is counted. Empty otherwise.
    Avviso avviso;
};

// The tariff code of a category list's item: its first two characters without blanks ("5 Urbana"
// gives "5").
QString codice_tariffa(const QString& voce_categoria);

// The counter of one call at a time. The tariff found at the start holds for the whole call.
class Contascatti {
public:
    // The seconds counter stops here.
    static constexpr qint16 kMassimoSecondi = 32767;

    // "&Avvia Contascatti" with the text of the category list of the chosen number, on the working
    // folder's connection (tabCAT, tabFSC, tabTAR) and the holiday table of the shared handles. A
    // category that is "Nessuna", or a tariff the tables do not give whole, starts nothing: the count
    // already running stops, and nothing of an earlier look-up is kept. Otherwise the seconds start
    // at 0 and the units and amount at the category's start values.
    AvvioConteggio avvia(const std::shared_ptr<dbase::Connection>& db, const QString& voce_categoria);
    // The look-up of the start: the tariff of the code at the clock's day and time, its start values,
    // lookup_time and call_unit_start. The reason it gives no count, or Avviato.
    EsitoConteggio lookup_tariff(const std::shared_ptr<dbase::Connection>& db, const QString& codice);
    // "&Fine Conteggio", "&Disconnetti", closing the counter window: the values stay as they are.
    void ferma() { counting_ = false; }

    // What a tick did.
    struct Tick {
        bool contato = false;  // the count runs: the seconds grew (up to kMassimoSecondi)
        bool scatto = false;   // a unit was completed: units and amount grew
    };
    // One tick of the one-second timer: a second more and, once a unit's length has passed on the
    // clock since the unit began (across midnight too), a unit and its cost; the next unit is timed
    // from this tick.
    Tick tick();

    // --- State -----------------------------------------------------------------------------------

    bool counting() const { return counting_; }
    qint16 call_seconds() const { return call_seconds_; }
    double call_units() const { return call_units_; }
    double call_amount() const { return call_amount_; }
    double unit_seconds() const { return unit_seconds_; }
    double unit_cost() const { return unit_cost_; }
    // Whether the tariff gave a unit cost: without one no amount is shown.
    bool importo_noto() const { return importo_noto_; }
    const QString& lookup_time() const { return lookup_time_; }
    const QDateTime& call_unit_start() const { return call_unit_start_; }
    const QString& codice() const { return codice_; }
    const TariffaChiamata& tariffa() const { return tariffa_; }

    // --- The counter window's texts -------------------------------------------------------------

    QString testo_secondi() const;  // Lbl_Sec: "17"
    QString testo_scatti() const;   // Lbl_Sca: "3"
    QString testo_importo() const;  // lbl_imp: "L. 381"; empty when the tariff gave no unit cost
    // The window's caption: "Contascatti", or minimised units, " - " and the amount ("3 - L. 381").
    QString didascalia(bool ridotta) const;

private:
    void azzera();

    bool counting_ = false;
    qint16 call_seconds_ = 0;
    double call_units_ = 0;
    double call_amount_ = 0;
    double unit_seconds_ = 0;
    double unit_cost_ = 0;
    bool importo_noto_ = true;
    QString lookup_time_;
    QDateTime call_unit_start_;
    QString codice_;
    TariffaChiamata tariffa_;
    QString errore_;  // why the tables could not be read
};

// The message of a count that did not start (empty for Avviato); codice and tariffa name what is
// missing, dettaglio why a table could not be read.
Avviso avviso_conteggio(EsitoConteggio esito, const QString& codice, const TariffaChiamata& tariffa,
                        const QString& dettaglio = {});

}  // namespace vestaro
