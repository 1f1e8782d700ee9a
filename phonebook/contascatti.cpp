/*
 * Counts the units and cost of a phone call under a tariff read from the database, keeping one
 * count in the object's members. avvia reduces the category text to a code, lookup_tariff loads
 * the tariff and the start values, and a successful result sets counting_. From then on the caller
 * drives the count through tick, which adds a second and, when one is due, a unit with its cost.
 * The text methods format that state for display, and avviso_conteggio turns a failed start into a
 * message.
 */
#include "phonebook/contascatti.h"

#include "phonebook/categorie.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"

namespace vestaro {

namespace {

const QString kTitoloMancante = QStringLiteral("Tariffa mancante");
const QString kCompletare =
    QStringLiteral("Completare le tabelle delle tariffe nei Parametri di Configurazione.");

QString valuta(double importo) { return basic::Format(importo, QStringLiteral("Currency")); }

}  // namespace

// Taking two characters before dropping the blanks accepts codes of one or two characters: "12
// Estero" gives "12", while "5 Urbana" is first cut to "5 " and then to "5".
QString codice_tariffa(const QString& voce_categoria) {
    QString codice = voce_categoria.left(2);
    codice.remove(QLatin1Char(' '));
    return codice;
}

// Clears what a look-up fills in, so that a failed one leaves no values of an earlier tariff.
// counting_, call_seconds_ and codice_ are not touched here: avvia sets the first two and
// lookup_tariff the third.
void Contascatti::azzera() {
    call_units_ = 0;
    call_amount_ = 0;
    unit_seconds_ = 0;
    unit_cost_ = 0;
    importo_noto_ = true;
    lookup_time_.clear();
    call_unit_start_ = {};
    tariffa_ = {};
    errore_.clear();
}

EsitoConteggio Contascatti::lookup_tariff(const std::shared_ptr<dbase::Connection>& db,
                                          const QString& codice) {
    azzera();
    codice_ = codice;
    // One clock reading serves the search, lookup_time_ and call_unit_start_, so the band chosen
    // and the start of the first unit refer to the same instant.
    const QDateTime adesso = Clock::now();
    try {
        tariffa_ = cerca_tariffa(db, codice, adesso);
    } catch (const dbase::DbError& e) {
        // The throw comes before the assignment to tariffa_, which therefore stays as azzera left
        // it; the text kept here becomes the detail line of the message avvia builds.
        errore_ = e.message();
        return EsitoConteggio::TabelleIlleggibili;
    }
    // trovata tells how far the search got, and each stage short of the full tariff maps to its
    // own outcome, so the message can name the table to complete.
    switch (tariffa_.trovata) {
        case TariffaTrovata::Niente:
            return EsitoConteggio::CategoriaNonTrovata;
        case TariffaTrovata::Categoria:
            return EsitoConteggio::FasciaNonTrovata;
        case TariffaTrovata::Fascia:
            return EsitoConteggio::TariffaNonTrovata;
        case TariffaTrovata::Tariffa:
            break;
    }
    // A length of 0 would count a unit at every tick.
    if (!tariffa_.secondi_scatto || !(*tariffa_.secondi_scatto > 0)) return EsitoConteggio::DurataNonValida;
    // Missing start values count as 0, so a tariff without them still starts.
    call_units_ = tariffa_.scatti_iniziali.value_or(0);
    call_amount_ = tariffa_.costo_iniziale.value_or(0);
    unit_seconds_ = *tariffa_.secondi_scatto;
    // A missing unit cost does not stop the count: units still grow, 0 is added to the amount, and
    // this flag makes testo_importo return an empty text instead of an incomplete sum.
    importo_noto_ = tariffa_.costo_scatto.has_value();
    unit_cost_ = tariffa_.costo_scatto.value_or(0);
    lookup_time_ = adesso.time().toString(QStringLiteral("hh:mm:ss"));
    call_unit_start_ = adesso;
    return EsitoConteggio::Avviato;
}

AvvioConteggio Contascatti::avvia(const std::shared_ptr<dbase::Connection>& db,
                                  const QString& voce_categoria) {
    AvvioConteggio avvio;
    if (voce_categoria.isEmpty() || voce_categoria == kNessuna) {
        avvio.avviso = avviso_conteggio(EsitoConteggio::SenzaCategoria, {}, {});
        return avvio;
    }
    avvio.esito = lookup_tariff(db, codice_tariffa(voce_categoria));
    if (avvio.esito != EsitoConteggio::Avviato) {
        // An earlier count does not go on under a tariff that is no longer the one asked for.
        counting_ = false;
        avvio.avviso = avviso_conteggio(avvio.esito, codice_, tariffa_, errore_);
        return avvio;
    }
    // Reset here because azzera leaves the seconds alone; counting_ is set after the look-up has
    // filled in the unit length that tick compares against.
    call_seconds_ = 0;
    counting_ = true;
    if (!importo_noto_)
        avvio.avviso = {QStringLiteral("MsgInfo"),
                        msg::Information,
                        {QString::fromUtf8("Il costo dello scatto della tariffa %1 manca o non è un numero:")
                             .arg(codice_ + tariffa_.fascia),
                         QString::fromUtf8("l'importo della chiamata non viene conteggiato.")},
                        QStringLiteral("Contascatti")};
    return avvio;
}

// Seconds count the calls of this method, while units are measured on the clock, so a late timer
// affects the two differently. At most one unit is added per call, however long the gap since the
// last one.
Contascatti::Tick Contascatti::tick() {
    if (!counting_) return {};
    // Stops at the largest value a qint16 holds, since one more would not fit; units and amount go
    // on growing.
    if (call_seconds_ < kMassimoSecondi) ++call_seconds_;
    const QDateTime adesso = Clock::now();
    const double trascorsi = double(call_unit_start_.msecsTo(adesso)) / 1000;
    // A unit ends at the first tick at or after its length. With 2.5 seconds per unit and ticks at
    // 1, 2 and 3 seconds, the unit ends at 3 and the next is timed from there, not from 2.5.
    if (trascorsi < unit_seconds_) return {true, false};
    call_unit_start_ = adesso;
    call_units_ += 1;
    call_amount_ += unit_cost_;
    return {true, true};
}

QString Contascatti::testo_secondi() const { return QString::number(call_seconds_); }

QString Contascatti::testo_scatti() const { return basic::CStr(call_units_); }

QString Contascatti::testo_importo() const { return importo_noto_ ? valuta(call_amount_) : QString(); }

QString Contascatti::didascalia(bool ridotta) const {
    if (!ridotta) return QStringLiteral("Contascatti");
    if (!importo_noto_) return testo_scatti();
    return testo_scatti() + QStringLiteral(" - ") + testo_importo();
}

// Works from its arguments alone, so it can be called without a counter. dettaglio is used for
// unreadable tables and ignored for the other outcomes.
Avviso avviso_conteggio(EsitoConteggio esito, const QString& codice, const TariffaChiamata& tariffa,
                        const QString& dettaglio) {
    // The tariff is named by category code followed by band: "5" and "A" give "5A". With no band
    // found it is just the category code.
    const QString tariffa_cod = codice + tariffa.fascia;
    const auto mancante = [](const QString& riga) {
        return Avviso{QStringLiteral("MsgInfo"), msg::Exclamation, {riga, kCompletare}, kTitoloMancante};
    };
    switch (esito) {
        // Leaves the switch for the empty message at the end, which means there is nothing to
        // report.
        case EsitoConteggio::Avviato:
            break;
        case EsitoConteggio::SenzaCategoria:
            return {QStringLiteral("MsgInfo"),
                    msg::Information,
                    {QStringLiteral("Selezionare una CATEGORIA")},
                    QStringLiteral("Valore mancante")};
        case EsitoConteggio::CategoriaNonTrovata:
            return mancante(
                QString::fromUtf8("La categoria %1 non è nella tabella delle categorie.").arg(codice));
        case EsitoConteggio::FasciaNonTrovata:
            return mancante(QStringLiteral("Nessuna fascia oraria della categoria %1 in vigore a quest'ora.")
                                .arg(codice));
        case EsitoConteggio::TariffaNonTrovata:
            return mancante(
                QString::fromUtf8("La tariffa %1 non è nella tabella delle tariffe.").arg(tariffa_cod));
        case EsitoConteggio::DurataNonValida:
            return mancante(
                QString::fromUtf8("La durata dello scatto della tariffa %1 manca o non è un numero "
                                  "positivo di secondi.")
                    .arg(tariffa_cod));
        case EsitoConteggio::TabelleIlleggibili:
            return {QStringLiteral("soundba"),
                    msg::Critical,
                    {QStringLiteral("Tabelle delle tariffe non leggibili:"), dettaglio},
                    kTitoloMancante};
    }
    return {};
}

}  // namespace vestaro
