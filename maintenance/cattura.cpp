/*
 * Copies an earlier edition's tables into the working database, one phase per table.
 * cerca_precedente finds the earlier database folder; start_capture then walks the list from
 * fasi(), wraps each earlier table in a Precedenti and hands it to that phase's conversion inside
 * a transaction. The conversions share one Cattura, which carries the count of refused records and
 * the holder found by the homebil phase. The order of the phases is binding: notes are attached to
 * deadlines already captured, and the settings row needs the holder. A LetturaFallita costs one
 * table and the run goes on, while a DbError ends it.
 */
#include "maintenance/cattura.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <functional>
#include <vector>

#include "app/busy_pointer.h"
#include "app/db_utils.h"
#include "app/ripristino.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "data/agenda_records.h"
#include "data/budget_records.h"
#include "data/flows_records.h"
#include "data/ledger_records.h"
#include "data/phonebook_records.h"
#include "data/record_at.h"
#include "data/tables.h"
#include "data/titolari.h"
#include "maintenance/connessione.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/transaction.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/ini.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

using dbase::DbError;
using dbase::Dynaset;

// --- The earlier tables ----------------------------------------------------------------------------

// An earlier table that cannot be read (as opposed to a working table that cannot be written).
struct LetturaFallita {
    // The engine's own message; start_capture copies it into NonTrasferiti::illeggibile.
    QString motivo;
};

// The records of an earlier table in the phase's order, read by field name; a field the edition's
// table lacks, and an empty text, read as no value. Every read failure is a LetturaFallita.
class Precedenti {
    // Reads and writes fail with the same DbError, so each read of the earlier table passes
    // through here to change its type. Without that, start_capture would take a damaged earlier
    // table for a working table that cannot be written and would end the run.
    template <typename Passo>
    static auto leggi(Passo passo) {
        try {
            return passo();
        } catch (const DbError& e) {
            throw LetturaFallita{e.message()};
        }
    }

public:
    // None when the folder holds no such table.
    static std::unique_ptr<Precedenti> apri(const data::Db& prec, const QString& cartella,
                                            const char* tabella, const char* ordine) {
        // A missing table is an ordinary case: it is answered before anything is opened, so it is
        // not reported as unreadable.
        if (trova_file(QDir(cartella).filePath(QLatin1String(tabella) + QStringLiteral(".dbf"))).isEmpty())
            return nullptr;
        try {
            const QString nome = QLatin1String(tabella);
            // The order only when the edition's table has its field: a layout without it is read as it
            // lies.
            const auto campi =
                Dynaset::open(prec, QStringLiteral("select * from %1 where rowid = 0").arg(nome));
            // The query above serves just for its field list. With a scadenza field in agesca the
            // text becomes "select * from agesca order by scadenza"; ordering by a field the table
            // lacks would make the whole open fail.
            QString sql = QStringLiteral("select * from ") + nome;
            if (ordine && campi->fieldIndex(QLatin1String(ordine)) >= 0)
                sql += QStringLiteral(" order by ") + QLatin1String(ordine);
            // The constructor is private, which std::make_unique could not reach; hence the plain
            // new, owned at once by the pointer.
            return std::unique_ptr<Precedenti>(new Precedenti(Dynaset::open(prec, sql)));
        } catch (const DbError& e) {
            throw LetturaFallita{e.message()};
        }
    }

    bool vuota() const { return rs_->recordCount() == 0; }

    // Walks every record and converts it: fatto runs with the records counted so far. A failure of
    // fatto's own (a working table's) goes out as it is.
    template <typename Fatto>
    void per_ogni(Fatto fatto) {
        // The count starts at 1 for the first record. Moving and the end test go through leggi,
        // but fatto does not, so what it throws keeps its type; field reads made inside fatto are
        // still translated by operator[].
        qint64 n = 0;
        for (leggi([this] { rs_->moveFirst(); }); !leggi([this] { return rs_->eof(); });
             leggi([this] { rs_->moveNext(); })) {
            // Forgets the values of the record before. riga_ keeps its old contents, but an entry
            // counts only while its flag in letti_ is true, so leaving this out would repeat the
            // first record's values for the whole table.
            letti_.fill(false);
            fatto(++n);
        }
    }

    // Each field is read once a record, however often a conversion asks for it.
    QVariant operator[](const char* campo) const {
        // The key is the pointer, not the text it points to. Callers must pass string literals: a
        // buffer reused for another name would get the first name's index. The same literal at two
        // addresses merely takes two entries.
        auto it = indici_.find(campo);
        // A field the table lacks is cached as well, with its negative index, so it is searched
        // for once and not at each record.
        if (it == indici_.end()) it = indici_.insert(campo, rs_->fieldIndex(QLatin1String(campo)));
        const int i = *it;
        if (i < 0) return {};
        // The two lists take their size at the first read of a field that exists; until then the
        // fill in per_ogni works on an empty list.
        if (letti_.size() <= i) {
            letti_.resize(rs_->fieldCount(), false);
            riga_.resize(rs_->fieldCount());
        }
        if (!letti_[i]) {
            QVariant valore = leggi([this, i] { return rs_->value(i); });
            // An empty memo is no value, as a blank field is.
            if (valore.typeId() == QMetaType::QString && valore.toString().isEmpty()) valore = QVariant();
            riga_[i] = std::move(valore);
            letti_[i] = true;
        }
        return riga_[i];
    }
    // The field's value as a date when it holds one; else no value.
    QVariant data(const char* campo) const {
        // A value that gives no valid date comes out like a blank one, so callers need just one
        // isValid test for both cases.
        const auto giorno = basic::dateValue((*this)[campo]);
        return giorno && giorno->isValid() ? QVariant(*giorno) : QVariant();
    }

private:
    explicit Precedenti(std::unique_ptr<Dynaset> rs) : rs_(std::move(rs)) {}

    std::unique_ptr<Dynaset> rs_;
    // Mutable because the const operator[] fills these caches. The indexes hold for the life of
    // the dynaset, the two lists below for one record.
    mutable QHash<const char*, int> indici_;
    mutable QList<bool> letti_;  // of the current record, by field
    mutable QList<QVariant> riga_;
};

// --- The run ---------------------------------------------------------------------------------------

// What the phases share while the run goes on.
struct Cattura {
    // The working connection of the current phase: set before the conversion and null between
    // phases, so that nobody uses it after its Connessione has closed it.
    data::Db lavoro;
    // Held by reference: the object passed to start_capture must outlive this struct.
    const Avanzamento& avanzamento;
    QString titolare;
    int scartati = 0;  // records of the phase's earlier table left out
    // The holder's code, empty until the homebil phase has run. If that phase is rolled back,
    // start_capture puts the former value back.
    std::optional<double> tit;
    bool tit_creato = false;
};

// Takes whether the write was accepted. Records a conversion skips before calling this, for a
// missing key or because the working table already has them, do not appear in the count shown to
// the user.
void conta(Cattura& c, bool aggiunto) {
    if (!aggiunto) ++c.scartati;
}

// Walks the earlier table, letting events run, and converts each record.
template <typename Converti>
void ogni_record(Precedenti& prec, Cattura& c, Converti converti) {
    prec.per_ogni([&](qint64 n) {
        c.avanzamento.pausa_ogni(n);
        converti();
    });
}

void fromagesca(Precedenti& p, Cattura& c) {
    // One appender serves the whole table. It is gone when the conversion returns, before
    // start_capture commits the phase.
    data::WholeAppender agesca3(c.lavoro, data::kAgesca3Table);
    ogni_record(p, c, [&] {
        // A deadline needs both a date and a text; the note is left empty here and can be filled
        // by the agenda phase that follows.
        const QVariant scadenza = p.data("scadenza");
        if (!scadenza.isValid() || !p["argom"].isValid()) return;
        conta(c, data::addEarlierDeadline(agesca3, {scadenza, p["argom"], {}}).has_value());
    });
}

// A note goes to the first deadline of its day only while that one has none: a note never replaces a
// note. Otherwise, and on a table without deadlines, it becomes a deadline of its own.
void fromagenda(Precedenti& p, Cattura& c) {
    data::WholeAppender agesca3(c.lavoro, data::kAgesca3Table);
    ogni_record(p, c, [&] {
        const QVariant giorno = p.data("data");
        const QVariant nota = p["note"];
        if (!giorno.isValid() || !nota.isValid()) return;
        // Looked up again for each note, because an earlier note of this same phase may have
        // filled the deadline. With one bare deadline on 3 March and two notes for that day, the
        // first note goes to the deadline; the second finds hasNote set and is added as a deadline
        // of its own. Later deadlines of the day are not tried, even if they have no note.
        const auto prima = data::firstDeadlineOfDay(c.lavoro, giorno.toDate());
        if (prima && !prima->hasNote) {
            // The deadline keeps its own text: the argom of the agenda record is not used on this
            // path.
            conta(c, data::setDeadlineNote(c.lavoro, prima->record, nota));
            return;
        }
        conta(c, data::addEarlierDeadline(agesca3, {giorno, p["argom"], nota}).has_value());
    });
}

// The holder first (found by name ignoring case, else added with the next code, never one in use and
// never 0), then the journal, every entry under that holder.
void fromhome(Precedenti& p, Cattura& c) {
    // The holder is settled before the journal because each entry stores its code. All of it lies
    // in the phase's transaction, so a journal that fails halfway takes a newly added holder back
    // with it. With a missing or empty homebil this function is not called and no holder is looked
    // up or added.
    double tit = 0;
    if (const auto trovato = cerca_titolare(c.lavoro, c.titolare)) {
        tit = trovato->tit;
        data::setCurrentHolder(c.lavoro, tit);
    } else {
        tit = data::addHolder(c.lavoro, c.lavoro, c.titolare);
        c.tit_creato = true;
    }
    // Set before the first entry is read, which is why start_capture saves the old value and
    // restores it when the phase fails.
    c.tit = tit;
    data::WholeAppender homebil(c.lavoro, data::kHomebilTable);
    ogni_record(p, c, [&] {
        const QVariant datareg = p.data("datareg");
        // An amount of 0 is a value and passes; only a missing amount or date drops the entry.
        if (!datareg.isValid() || !p["importo"].isValid()) return;
        conta(c, data::addEarlierEntry(homebil, {datareg, p["importo"], p["daravere"], p["capitolo"],
                                                 p["voce"], p["note"], p["fatto"], p["saldacc"], tit})
                     .has_value());
    });
}

// The prefix, "-" and the number in exactly 16 characters; blank when either part has no value.
QVariant telefono(const QVariant& prefisso, const QVariant& numero) {
    // "02" and "123456" give "02-123456" and seven blanks. A longer result is cut: "0123456" and
    // "1234567890" make 18 characters, of which "0123456-12345678" remains.
    if (!prefisso.isValid() || !numero.isValid()) return {};
    return (prefisso.toString() + QLatin1Char('-') + numero.toString())
        .leftJustified(16, QLatin1Char(' '), true);
}

void fromrubr(Precedenti& p, Cattura& c) {
    data::WholeAppender rubrica(c.lavoro, data::kRubricaTable);
    ogni_record(p, c, [&] {
        // The name is the one field a contact must have. Telephone and fax share the single prefix
        // of the earlier record.
        if (!p["nome"].isValid()) return;
        conta(c, data::addEarlierContact(
                     rubrica, {p["titolo"], p["nome"], p["indirizzo"], p["citta"], p["cap"],
                               telefono(p["prefisso"], p["telefono"]), telefono(p["prefisso"], p["fax"])})
                     .has_value());
    });
}

// The bank codes an account captured without them gets.
const QString kCodiceIgnoto = QStringLiteral("99999");

void frominfo(Precedenti& p, Cattura& c) {
    data::WholeAppender infocc(c.lavoro, data::kInfoccTable);
    ogni_record(p, c, [&] {
        const QVariant conto = p["conto"];
        // An account the working table already has keeps its present data, and the earlier record
        // is passed over without being counted as left out.
        if (!conto.isValid() || data::findAccount(c.lavoro, conto.toString())) return;
        conta(c, data::addEarlierAccount(infocc, {conto, p["titolare"], p["istituto"], p["firme"],
                                                  p["agenzia"], p["note"], kCodiceIgnoto, kCodiceIgnoto})
                     .has_value());
    });
}

void frominfoban(Precedenti& p, Cattura& c) {
    data::WholeAppender infoban(c.lavoro, data::kInfobanTable);
    ogni_record(p, c, [&] {
        const QVariant numero = p["numbanco"];
        // The same rule as for accounts, but the search covers debit cards alone: a card of
        // another kind with this number does not stop the capture.
        if (!numero.isValid() || data::findCard(c.lavoro, data::CardKind::Debit, numero.toString())) return;
        conta(
            c,
            data::addEarlierDebitCard(infoban, {numero, p["numerocc"], p["attiva"], p["note"]}).has_value());
    });
}

void fromcau(Precedenti& p, Cattura& c) {
    data::WholeAppender caucc(c.lavoro, data::kCauccTable);
    ogni_record(p, c, [&] {
        // Unlike accounts and cards, reasons are not looked up first: each one with a text goes to
        // the add function, and a refusal is counted.
        if (!p["causale"].isValid()) return;
        conta(c, data::addEarlierReason(caucc, p["causale"], p["tipoc"]).has_value());
    });
}

void fromop1(Precedenti& p, Cattura& c) {
    data::WholeAppender open1(c.lavoro, data::kOpen1Table);
    ogni_record(p, c, [&] {
        // The account is the one required field. The date below is passed as read, not through
        // Precedenti::data, so a value that is no date is not turned into a blank here.
        if (!p["conto"].isValid()) return;
        conta(c, data::addEarlierRateCondition(
                     open1, {p["conto"], p["tipo"], p["data"], p["massimo"], p["tasso"], p["riten"]})
                     .has_value());
    });
}

void fromop2(Precedenti& p, Cattura& c) {
    data::WholeAppender open2(c.lavoro, data::kOpen2Table);
    ogni_record(p, c, [&] {
        // Same requirement and same treatment of the date as in fromop1.
        if (!p["conto"].isValid()) return;
        conta(c, data::addEarlierValueDayCondition(
                     open2, {p["conto"], p["tipo"], p["data"], p["causale"], p["giorni"]})
                     .has_value());
    });
}

// The value date defaults to the entry date, the amount to 1 and the direction to "D".
void frommover(Precedenti& p, Cattura& c) {
    data::WholeAppender t96mov(c.lavoro, data::kT96movTable);
    ogni_record(p, c, [&] {
        const QVariant datareg = p.data("datareg");
        // These three have no default, so a movement lacking one of them is skipped. A record with
        // just an account, a reason and the entry date 5 March becomes a movement of 1 in
        // direction "D" with value date 5 March.
        if (!p["conto"].isValid() || !p["causale"].isValid() || !datareg.isValid()) return;
        const QVariant dataval = p.data("dataval");
        // The default depends on the value being absent, not on its size: an amount of 0 stays 0.
        const QVariant importo = p["importo"];
        const QVariant daravere = p["daravere"];
        conta(c,
              data::addEarlierMovement(t96mov, {p["conto"], datareg, dataval.isValid() ? dataval : datareg,
                                                p["causale"], importo.isValid() ? importo : QVariant(1.0),
                                                daravere.isValid() ? daravere : QVariant(data::kWithdrawal),
                                                p["assegni"], p["estremi"], p["note"], p["saldacc"]})
                  .has_value());
    });
}

void frompiano(Precedenti& p, Cattura& c) {
    data::WholeAppender piano(c.lavoro, data::kPianoTable);
    ogni_record(p, c, [&] {
        // A chart entry is skipped only for a missing name; its type may be empty.
        if (!p["vox"].isValid()) return;
        conta(c, data::addEarlierChartName(piano, p["vox"], p["tipo"]).has_value());
    });
}

void frombudget(Precedenti& p, Cattura& c) {
    data::WholeAppender budget(c.lavoro, data::kBudgetTable);
    ogni_record(p, c, [&] {
        // Chapter, year and month together place a budget row, so all three are needed. The
        // amounts prevent and consunt may be missing and then go over as no value.
        if (!p["capitolo"].isValid() || !p["anno"].isValid() || !p["mese"].isValid()) return;
        conta(c, data::addEarlierBudgetRow(
                     budget, {p["anno"], p["mese"], p["capitolo"], p["segno"], p["prevent"], p["consunt"]})
                     .has_value());
    });
}

// The settings row: the holder of phase 3 and the earlier last choices of t96fig's first record.
void settings_row(Precedenti* p, Cattura& c) {
    // Stays empty when t96fig is missing, unreadable or without records. The row is written all
    // the same, since the holder has to be recorded even then.
    std::optional<data::EarlierSettings> prec;
    // There is no walk here: the fields are read from the record the dynaset stands on after
    // opening, and nothing moves it while they are read.
    if (p && !p->vuota())
        prec = data::EarlierSettings{(*p)["numerocc"], (*p)["numbanco"], (*p)["agenda"], (*p)["ccban"]};
    // c.tit is empty when the homebil phase did not run or was rolled back.
    conta(c, data::setEarlierSettings(c.lavoro, c.tit, prec));
}

const QString kSenzaRecord = QStringLiteral(" Attenzione : ");

// One of the thirteen phases.
struct FaseCattura {
    const char* tabella;  // the earlier table
    const char* ordine;   // its order; nullptr: as it lies
    const char* lavoro;   // the working table it writes (named when it cannot be written)
    QString riga;         // the progress line; empty: none
    QString didascalia;   // the caption after the line; empty: unchanged
    QString vuota;        // the message when the earlier table holds no record; empty: none
    QString titolo_vuota;
    // A null here has a second effect: start_capture runs the phase even without earlier records,
    // while the others are skipped.
    void (*converti)(Precedenti&, Cattura&);  // nullptr: the settings row
};

// Changing the order changes the result. agenda must follow agesca, as both write the same working
// table and notes look for deadlines already there; t96fig must follow homebil, which finds the
// holder. A phase without a progress line runs under the last one shown, so infocc to t96mov
// appear under CONTI CORRENTI. The first phase needs both line and caption, because start_capture
// opens the window with them.
const std::vector<FaseCattura>& fasi() {
    static const std::vector<FaseCattura> fasi{
        {"agesca", "scadenza", data::kAgesca3Table, QStringLiteral("SCADENZE : cattura dati in corso ..."),
         QStringLiteral("CATTURA DATI da AGENDA"),
         QStringLiteral("Non esistono scadenze nell'agenda di VESTARO 2.x"),
         kSenzaRecord + QStringLiteral("Scadenzario vuoto"), fromagesca},
        {"agenda",
         "data",
         data::kAgesca3Table,
         QStringLiteral("APPUNTI : cattura dati in corso ..."),
         {},
         QStringLiteral("Non esistono appunti in agenda di VESTARO 2.x"),
         kSenzaRecord + QStringLiteral("appunti non presenti"),
         fromagenda},
        {"homebil", "datareg", data::kHomebilTable,
         QStringLiteral("BILANCIO FAMILIARE : cattura dati in corso ..."),
         QStringLiteral("CATTURA DATI da BILANCIO FAMILIARE"),
         QStringLiteral("Non esistono registrazioni contabili in Bilancio Familiare di VESTARO 2.x"),
         kSenzaRecord + QStringLiteral("registrazioni contabili non presenti"), fromhome},
        {"rubrica", "nome", data::kRubricaTable,
         QStringLiteral("RUBRICA TELEFONICA : cattura dati in corso ..."),
         QStringLiteral("CATTURA DATI da RUBRICA TELEFONICA"),
         QStringLiteral("Non esistono nominativi registrati nella Rubrica Telefonica di VESTARO 2.x"),
         kSenzaRecord + QStringLiteral("nominativi non presenti"), fromrubr},
        {"t96fig",
         nullptr,
         data::kTr9figTable,
         QStringLiteral("CONTI CORRENTI : cattura dati in corso ..."),
         QStringLiteral("CATTURA DATI GENERALI da CONTI CORRENTI"),
         {},
         {},
         nullptr},
        {"infocc", "conto", data::kInfoccTable, {}, {}, {}, {}, frominfo},
        {"infoban", "numbanco", data::kInfobanTable, {}, {}, {}, {}, frominfoban},
        {"caucc", "causale", data::kCauccTable, {}, {}, {}, {}, fromcau},
        {"open1", "conto", data::kOpen1Table, {}, {}, {}, {}, fromop1},
        {"open2", "conto", data::kOpen2Table, {}, {}, {}, {}, fromop2},
        {"t96mov", "datareg", data::kT96movTable, {}, {}, {}, {}, frommover},
        {"piano",
         "vox",
         data::kPianoTable,
         QStringLiteral("BUDGET FAMILIARE : cattura dati in corso ..."),
         QStringLiteral("CATTURA DATI GENERALI da BUDGET"),
         {},
         {},
         frompiano},
        {"budget", "datareg", data::kBudgetTable, {}, {}, {}, {}, frombudget},
    };
    return fasi;
}

// Used for a DbError that ends a phase; a table that gave a LetturaFallita is listed by
// avviso_non_trasferiti instead.
Avviso avviso_interrotta(const FaseCattura& fase, const QString& errore) {
    return {
        QStringLiteral("Soundba"),
        msg::Critical,
        {QStringLiteral("La cattura dei dati da VESTARO 2.x si è interrotta: la tabella \"%1\" di VESTARO R7 "
                        "non può essere scritta.")
             .arg(QLatin1String(fase.lavoro)),
         errore,
         QStringLiteral("I dati delle fasi precedenti sono stati trasferiti: per annullare la cattura usare "
                        "RIPRISTINA ORIGINALI R7.")},
        QStringLiteral("ATTENZIONE : Cattura Dati interrotta")};
}

Avviso avviso_non_trasferiti(const QList<NonTrasferiti>& elenco) {
    if (elenco.isEmpty()) return {};
    QStringList righe{QStringLiteral("Alcuni dati di VESTARO 2.x non sono stati trasferiti:")};
    for (const NonTrasferiti& t : elenco) {
        // Not an alternative to the next test: when t96fig cannot be opened, its settings row is
        // still attempted and may be refused, which gives two lines for one table. The
        // two-argument arg fills both places in one pass, so a "%1" inside the engine's message is
        // left alone.
        if (!t.illeggibile.isEmpty())
            righe << QStringLiteral("tabella %1 : non leggibile (%2)").arg(t.tabella, t.illeggibile);
        if (t.record > 0)
            righe << QStringLiteral("tabella %1 : %2 %3")
                         .arg(t.tabella)
                         .arg(t.record)
                         .arg(t.record == 1 ? QStringLiteral("record non trasferito")
                                            : QStringLiteral("record non trasferiti"));
    }
    righe << QStringLiteral(
        "I record non trasferiti contengono un valore che VESTARO R7 non può registrare "
        "(un numero troppo grande, un valore di altro tipo, caratteri non ammessi).");
    return {QStringLiteral("MsgInfo"), msg::Exclamation, righe,
            QStringLiteral("Cattura Dati da VESTARO 2.x")};
}

// The folders of ours an earlier edition's may never be.
bool cartella_nostra(const QString& cartella) {
    const SharedState& s = stato();
    for (const QString& nostra : {s.dir_dbase, s.dir_backup, s.dir_park, cartella_storico()}) {
        // A folder that is not set names nothing to compare with.
        if (nostra.isEmpty()) continue;
        // Both directions are needed. With our tables in c:\vestaro\dbase, a candidate c:\vestaro
        // is none of the four folders, yet the second test refuses it because it holds one.
        if (inside_folder(cartella, nostra) || inside_folder(nostra, cartella)) return true;
    }
    return false;
}

}  // namespace

// Built at the first call and kept, so the references handed out stay valid. The text is also the
// key by which file_ini_di finds the settings file.
const std::array<VersionePrecedente, kVersioniPrecedenti>& versioni_precedenti() {
    static const std::array<VersionePrecedente, kVersioniPrecedenti> versioni{{
        {QStringLiteral("VESTARO '96"), QStringLiteral("vesty96.ini")},
        {QStringLiteral("VESTARO 2.0 (ZOOM!)"), QStringLiteral("vesty20.ini")},
        {QStringLiteral("VESTARO 2.2"), QStringLiteral("vesty22.ini")},
        {QStringLiteral("BRIO VESTA '96"), QStringLiteral("kmb96.ini")},
        {QStringLiteral("BRIO VESTA 2.2"), QStringLiteral("kmb22.ini")},
    }};
    return versioni;
}

QString file_ini_di(const QString& testo) {
    // An exact comparison, case included: the text must be passed just as versioni_precedenti
    // gives it.
    for (const VersionePrecedente& v : versioni_precedenti())
        if (v.testo == testo) return v.file_ini;
    return {};
}

std::optional<Precedente> cerca_precedente(const QString& nome_ini_prec) {
    Precedente p;
    p.ini_prec = trova_file(cartella_windows() + QLatin1Char('/') + nome_ini_prec);
    if (p.ini_prec.isEmpty()) return std::nullopt;
    std::optional<QString> dir;
    try {
        dir = readProfileValue(p.ini_prec, QStringLiteral("Root"), QStringLiteral("dir"), -1);
    } catch (const IniError&) {
        // A settings file that cannot be read counts as an edition not found, so the user gets the
        // same question as for a missing one.
        return std::nullopt;
    }
    p.path_lavoro = percorso_impostazione(dir.value_or(QStringLiteral("c:\\")), stato().dir_floppy);
    // Only the installation folder is tested. A missing dbase folder comes to light in
    // start_capture, when the connection is opened.
    if (p.path_lavoro.isEmpty() || !QFileInfo(p.path_lavoro).isDir()) return std::nullopt;
    p.dbase_prec = QDir::toNativeSeparators(QDir(p.path_lavoro).filePath(QStringLiteral("dbase")));
    if (cartella_nostra(p.path_lavoro) || cartella_nostra(p.dbase_prec)) return std::nullopt;
    return p;
}

EsitoRicerca if_isdir(const QString& nome_ini_prec, Precedente& trovata) {
    // trovata is written only on success; after Riprova or Annullata it still holds what the
    // caller had put there.
    if (const auto p = cerca_precedente(nome_ini_prec)) {
        trovata = *p;
        return EsitoRicerca::Trovata;
    }
    const int risposta = msgBox(
        QStringList{
            QStringLiteral("La ricerca della precedente versione di VESTARO indicata non ha dato esito "
                           "positivo."),
            QStringLiteral("Premere [Ok] per ritentare una nuova selezione o [Annulla] per terminare la "
                           "procedura.")},
        msg::OkCancel + msg::Critical, QStringLiteral("Versione precedente non trovata"));
    // Any answer other than Ok ends the procedure.
    return risposta == msg::Ok ? EsitoRicerca::Riprova : EsitoRicerca::Annullata;
}

EsitoCattura start_capture(const QString& dbase_prec, const QString& titolare,
                           const Avanzamento& avanzamento) {
    EsitoCattura esito;
    const QString lavoro = stato().dir_dbase;
    const std::vector<FaseCattura>& tutte = fasi();
    // The first phase's line and caption are shown here, before the earlier database is opened, so
    // the loop leaves them out for that phase.
    avanzamento.avvia(tutte.front().didascalia, tutte.front().riga);
    // Optional so that it can be opened inside the try, used by all phases and closed by hand
    // after the loop.
    std::optional<Connessione> prec;
    try {
        prec.emplace(dbase_prec, dbase::Connection::Mode::ReadOnly);
    } catch (const DbError& e) {
        // No phase has run: completa keeps its false and tabella_fallita stays empty, so the
        // caller recognises this case by the message alone.
        esito.avviso_interrotta = {
            QStringLiteral("Soundba"),
            msg::Critical,
            {QStringLiteral("Il Database di VESTARO 2.x non può essere letto:"), e.message()},
            QStringLiteral("ATTENZIONE : Cattura Dati interrotta")};
        // This early return must close the progress window itself, as the end of the function does
        // for the other path.
        avanzamento.termina();
        return esito;
    }
    Cattura c{nullptr, avanzamento, titolare, 0, std::nullopt, false};
    for (const FaseCattura& fase : tutte) {
        // Compares addresses, which works because the loop takes its elements by reference from
        // the same list.
        if (&fase != &tutte.front()) {
            if (!fase.riga.isEmpty()) avanzamento.aggiungi(fase.riga);
            if (!fase.didascalia.isEmpty()) avanzamento.intitola(fase.didascalia);
        }
        NonTrasferiti conto{QLatin1String(fase.tabella), 0, {}};
        try {
            std::unique_ptr<Precedenti> p;
            try {
                // A table that cannot be opened leaves p null and its reason in conto. The phase
                // is then skipped, except for the settings row, which can do without it.
                p = Precedenti::apri(prec->db(), dbase_prec, fase.tabella, fase.ordine);
            } catch (const LetturaFallita& e) {
                conto.illeggibile = e.motivo;
            }
            // A missing table is treated like an empty one, message included. For an unreadable
            // table the message is held back, since saying that it has no records would be untrue.
            if (fase.converti && (!p || p->vuota())) {
                if (!fase.vuota.isEmpty() && conto.illeggibile.isEmpty())
                    avanzamento.mostra(
                        {QStringLiteral("MsgInfo"), msg::Information, {fase.vuota}, fase.titolo_vuota});
            } else {
                PuntatoreAttesa attesa;
                // A new connection for each phase. It is declared outside the transaction's block,
                // so the transaction has ended, committed or rolled back, before the connection
                // closes.
                const Connessione working(lavoro);
                c.lavoro = working.db();
                c.scartati = 0;
                // fromhome changes both values before its transaction is committed; these copies
                // undo that in memory when the database is rolled back.
                const std::optional<double> tit_prima = c.tit;
                const bool creato_prima = c.tit_creato;
                try {
                    dbase::Transaction tutta_la_fase;
                    if (fase.converti)
                        fase.converti(*p, c);
                    else
                        settings_row(p.get(), c);
                    // Reached only when the conversion has returned normally. Refused records do
                    // not prevent it: they are counted and the others are kept.
                    tutta_la_fase.commit();
                } catch (const LetturaFallita& e) {
                    // Rolled back: a table read half contributes nothing.
                    conto.illeggibile = e.motivo;
                    // The whole table is now reported as unreadable. If 3 records had been refused
                    // before record 41 failed, adding those 3 would count part of what is already
                    // covered.
                    c.scartati = 0;
                    c.tit = tit_prima;
                    c.tit_creato = creato_prima;
                } catch (...) {
                    // The result is filled from c after the loop, even for an interrupted run, so
                    // a holder that was rolled back must not remain here when the error goes on to
                    // the outer catch.
                    c.tit = tit_prima;
                    c.tit_creato = creato_prima;
                    c.lavoro = nullptr;
                    throw;
                }
                c.lavoro = nullptr;
                conto.record = c.scartati;
                // The shared state changes only after the commit. If the journal could not be
                // read, c.tit is empty again and the current holder stays as it was.
                if (fase.converti == fromhome && c.tit) stato().tit_corrente = *c.tit;
            }
        } catch (const DbError& e) {
            // Leaving the loop here also skips the line that records conto, so refusals of the
            // failed phase are not listed; its records were all rolled back.
            esito.tabella_fallita = QLatin1String(fase.lavoro);
            esito.avviso_interrotta = avviso_interrotta(fase, e.message());
            break;
        }
        if (conto.record > 0 || !conto.illeggibile.isEmpty()) esito.non_trasferiti << conto;
        avanzamento.pausa();
    }
    prec.reset();
    esito.titolare = c.tit;
    esito.titolare_creato = c.tit_creato;
    // Complete means that no phase stopped the run. Unreadable tables and refused records are
    // compatible with it and are told in their own message.
    esito.completa = esito.tabella_fallita.isEmpty();
    esito.avviso_non_trasferiti = avviso_non_trasferiti(esito.non_trasferiti);
    avanzamento.termina();
    return esito;
}

// Also fits a run that left records or whole tables behind, since those do not clear completa.
Avviso avviso_cattura_ultimata() {
    return {
        QStringLiteral("Pausa"),
        msg::Exclamation,
        {QStringLiteral("La procedura di trasferimento dati dalla versione precedente di VESTARO 2.x è stata "
                        "ultimata."),
         QStringLiteral("Si consiglia di verificare l'integrità e la completezza dei dati trasferiti "
                        "direttamente dalle funzioni principali di VESTARO R7.")},
        QStringLiteral("Trasferimento DATABASE completato")};
}

}  // namespace vestaro
