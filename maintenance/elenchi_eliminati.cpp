/*
 * Builds and prints the lists of records eliminated by a reorganisation, one list for each of five
 * tables read from a backup database. stampa_elenco opens the source in the order set by elenco,
 * passi_elenco turns it into a sequence of print steps, and the same steps are then printed for
 * each copy. The corpo_ functions write through Passi, which gives each line the column heading to
 * repeat after a page break. Lists with holders or accounts detect a new group by comparing
 * neighbouring rows, so they depend on the source being sorted by that key first.
 */
#include "maintenance/elenchi_eliminati.h"

#include <array>
#include <cmath>
#include <optional>

#include "app/righe_agenda.h"
#include "app/righe_report.h"
#include "app/stampa.h"
#include "data/flows_records.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"

namespace vestaro {

namespace {

using dbase::Dynaset;
using Tipo = PassoStampa::Tipo;

// Titles may use a proportional face, but the body places its fields by character column and needs
// a fixed-pitch one.
const PrintFont kTitoli{QStringLiteral("Times New Roman"), 12, true};
const PrintFont kCorpo{QStringLiteral("Courier"), 12, false};
const PrintFont kCorpoGrassetto{QStringLiteral("Courier"), 12, true};
// No decimals, and at least one digit, so a total of 0 prints as 0.
const QString kFormatoTotale = QStringLiteral("###,##0");

// What tells the five lists apart besides their bodies.
struct Elenco {
    QString titolo;     // behind 40 blanks
    QString colonne;    // the column heading
    // Starts with a blank because query_elenco joins it directly to the table name. Where a list
    // has groups, the group key must come first, or one holder or account would be split into
    // several groups.
    QString ordine;     // the source's order
    QString documento;  // the print job's name
};

const Elenco& elenco(Fase fase) {
    // Indexed by the numeric value of Fase without a check, so the rows must stand in the order of
    // the enumeration.
    static const std::array<Elenco, kFasi> elenchi{{
        {QStringLiteral("SCADENZE in AGENDA"), QStringLiteral("x SCADENZA"),
         QStringLiteral(" order by scadenza"), QStringLiteral("Scadenze eliminate")},
        {QStringLiteral("APPUNTAMENTI IN AGENDA"), QStringLiteral("x DATA      ORA    "),
         QStringLiteral(" order by datapp"), QStringLiteral("Appuntamenti eliminati")},
        {QStringLiteral("BILANCIO FAMILIARE"),
         QStringLiteral("DATA        IMPORTO D/A CAPITOLO            VOCE                FATTO"),
         QStringLiteral(" order by tit, datareg"), QStringLiteral("Registrazioni eliminate")},
        {QStringLiteral("CASSA CONTANTE"), QStringLiteral("DATA          IMPORTO D/A RIFERIMENTI"),
         QStringLiteral(" order by tit, datareg"), QStringLiteral("Movimenti di cassa eliminati")},
        {QStringLiteral("CONTI CORRENTI"), QStringLiteral("DATA      VALUTA        IMPORTO p/v CAUSALE"),
         QStringLiteral(" order by conto, dataval"), QStringLiteral("Movimenti di conto corrente eliminati")},
    }};
    return elenchi[size_t(fase)];
}

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
// A text as an 80-column line: blank-filled, cut at the 80th column.
QString riga80(const QString& testo) { return testo.leftJustified(kLarghezzaRiga, QLatin1Char(' '), true); }

QString data_breve(const QVariant& valore) {
    const std::optional<QDate> giorno = basic::dateValue(valore);
    // A value that is no date gives an empty text and leaves its column blank.
    return giorno ? data_report(*giorno, false) : QString();
}

QString testo(const Dynaset& rs, const char* campo) { return rs.value(QLatin1String(campo)).toString(); }

// A row's amount in the report's pattern into columns da to a; blank without an amount.
void importo(RigaReport& riga, int da, int a, const QVariant& valore) {
    if (valore.isValid()) riga.importo(da, a, valore.toDouble());
}

// A group's total as the balances count it: "A" adds, another direction subtracts, a row without
// direction or amount changes nothing.
void somma(double& totale, const Dynaset& rs) {
    // Entries of 100 with "A", 30 with "D" and 50 without a direction give a total of 70.
    const QVariant valore = rs.value(QStringLiteral("importo"));
    if (!valore.isValid()) return;
    const QVariant daravere = rs.value(QStringLiteral("daravere"));
    if (data::isDeposit(daravere))
        totale += valore.toDouble();
    else if (data::isWithdrawal(daravere))
        totale -= valore.toDouble();
}

QString riga_totale(double totale, int spazio, const QString& sopra, const QString& sotto) {
    // The sign is dropped from the figure and shown by the letter behind it; a total of 0 takes
    // sotto. spazio puts the figure under the amounts: "Totale" and 3 blanks fill 9 columns, so 12
    // digits' width covers columns 10 to 21 of the cash list and the letter falls in column 24.
    // With 13 blanks they are columns 20 to 31 and 34, as in the account list.
    return riga80(QStringLiteral("Totale") + blanks(spazio) +
                  cifra_in_colonna(basic::Format(std::abs(totale), kFormatoTotale), 12) + blanks(2) +
                  (totale > 0 ? sopra : sotto));
}

// The holder's name for a group heading; its code when the holders lack it.
QString nome_titolare(const QVariant& tit, const QList<TitolareCosto>& titolari) {
    // A row without a holder gets an empty name rather than being looked up as code 0.
    if (!tit.isValid()) return {};
    for (const TitolareCosto& t : titolari)
        if (t.tit == tit.toDouble()) return t.nometit;
    return basic::CStr(tit.toDouble());
}

// One copy's steps being built: every line repeats the column heading after a page break.
class Passi {
public:
    // The 7 blanks match those the bodies put before each row, which keeps the heading above its
    // columns.
    explicit Passi(const QString& colonne) : intestazione_(blanks(7) + riga80(colonne) + kCrLf) {}

    // ultima marks the closing step of the list. Each body sets it on its last line and on no
    // other.
    void riga(const QString& testo, const PrintFont& carattere, bool ultima = false) {
        passi_.push_back({Tipo::Riga, testo, carattere, intestazione_, ultima});
    }
    void colonne() { riga(intestazione_, kCorpoGrassetto); }
    void titolare(const QString& nome) {
        riga(blanks(15) + QStringLiteral("TITOLARE : ") + nome + kCrLf, kTitoli);
        colonne();
    }
    const QString& intestazione() const { return intestazione_; }
    // Open to change because passi_scadenza and passi_appuntamento append their steps directly,
    // and because passi_elenco moves the finished list out.
    std::vector<PassoStampa>& passi() { return passi_; }

private:
    QString intestazione_;
    std::vector<PassoStampa> passi_;
};

template <typename Record>
void per_ogni_riga(Dynaset& rs, Record record) {
    // Returns before moveFirst on an empty source. The bodies still write their closing line, so a
    // list without rows also has a last step.
    if (rs.recordCount() == 0) return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) record(rs);
}

// The group of a row: a new one begins at the first row and whenever the key changes.
class Gruppi {
public:
    // Asks and updates at once, so it must be called exactly once a row, and aperto must be read
    // before it: after the call there is always an open group.
    bool cambia(const QVariant& chiave) {
        const bool nuovo = primo_ || !uguali(chiave, ultima_);
        primo_ = false;
        ultima_ = chiave;
        return nuovo;
    }
    bool aperto() const { return !primo_; }

private:
    // Holders by number, accounts by text as the engine compares them (ignoring case).
    static bool uguali(const QVariant& a, const QVariant& b) {
        // Without this test a row with no holder would join holder 0, since an absent value
        // converts to 0. Two absent keys do count as the same group.
        if (a.isValid() != b.isValid()) return false;
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
        return a.toDouble() == b.toDouble();
    }
    // Needed beside ultima_, which starts without a value: a first row with no key would otherwise
    // seem to continue a group.
    bool primo_ = true;
    QVariant ultima_;
};

void corpo_scadenze(Passi& p, Dynaset& rs) {
    per_ogni_riga(
        rs, [&](const Dynaset& r) { passi_scadenza(p.passi(), data::readDeadline(r), p.intestazione()); });
    // The last row is not known as such while walking, so a blank line carries the end mark.
    p.riga(blanks(kLarghezzaRiga), kCorpo, true);
}

void corpo_appuntamenti(Passi& p, Dynaset& rs) {
    // Lives outside the walk because it decides from the days already seen whether a row shows its
    // date.
    DateAppuntamenti date;
    per_ogni_riga(rs, [&](const Dynaset& r) {
        const data::Appointment a = data::readAppointment(r);
        passi_appuntamento(p.passi(), a, date.mostra(a.day), p.intestazione());
    });
    p.riga(blanks(kLarghezzaRiga), kCorpoGrassetto, true);
}

void corpo_registrazioni(Passi& p, Dynaset& rs, const QList<TitolareCosto>& titolari) {
    Gruppi gruppi;
    per_ogni_riga(rs, [&](const Dynaset& r) {
        const QVariant tit = r.value(QStringLiteral("tit"));
        // Only headings depend on the group here; unlike the cash list, this one has no totals.
        if (gruppi.cambia(tit)) {
            p.riga(QString(), kTitoli);
            p.titolare(nome_titolare(tit, titolari));
        }
        RigaReport riga;
        riga.scrivi(1, data_breve(r.value(QStringLiteral("datareg"))));
        importo(riga, 10, 21, r.value(QStringLiteral("importo")));
        riga.a_sinistra(24, 24, testo(r, "daravere"))
            .a_sinistra(27, 46, testo(r, "capitolo"))
            .a_sinistra(48, 67, testo(r, "voce"));
        // Any text in fatto gives the mark, whatever it says.
        if (!testo(r, "fatto").isEmpty()) riga.scrivi(71, QStringLiteral("x"));
        p.riga(blanks(7) + riga.testo(), kCorpo);
    });
    p.riga(blanks(kLarghezzaRiga), kCorpo, true);
}

void corpo_cassa(Passi& p, Dynaset& rs, const QList<TitolareCosto>& titolari) {
    const auto totale_titolare = [](double totale) {
        return riga_totale(totale, 3, QStringLiteral("A"), QStringLiteral("D"));
    };
    Gruppi gruppi;
    double totale = 0;
    per_ogni_riga(rs, [&](const Dynaset& r) {
        const QVariant tit = r.value(QStringLiteral("tit"));
        // Read before cambia, which would make it true: it tells a change between two holders,
        // where a total is due, from the first row, where there is none yet.
        const bool aperto = gruppi.aperto();
        if (gruppi.cambia(tit)) {
            // The total still belongs to the previous holder, so it goes out before the reset and
            // the new heading.
            if (aperto) {
                p.riga(QString(), kCorpoGrassetto);
                p.riga(blanks(7) + totale_titolare(totale) + kCrLf, kCorpo);
            }
            totale = 0;
            p.riga(QString(), kCorpo);
            p.titolare(nome_titolare(tit, titolari));
        }
        RigaReport riga;
        riga.scrivi(1, data_breve(r.value(QStringLiteral("datareg"))));
        importo(riga, 10, 21, r.value(QStringLiteral("importo")));
        riga.a_sinistra(24, 24, testo(r, "daravere")).a_sinistra(27, 51, testo(r, "rif"));
        somma(totale, r);
        p.riga(blanks(7) + riga.testo(), kCorpo);
    });
    p.riga(QString(), kCorpo);
    // The last holder has no following row to trigger its total, so it is written after the walk.
    // With an empty source this line shows 0 and "D".
    p.riga(blanks(7) + totale_titolare(totale), kCorpo, true);
}

void corpo_movimenti(Passi& p, Dynaset& rs) {
    const auto totale_conto = [](double totale) {
        return riga_totale(totale, 13, QStringLiteral("v"), QStringLiteral("p"));
    };
    Gruppi gruppi;
    double totale = 0;
    per_ogni_riga(rs, [&](const Dynaset& r) {
        const QVariant conto = r.value(QStringLiteral("conto"));
        const bool aperto = gruppi.aperto();
        // Follows corpo_cassa: close the account before, set the total to 0, then write the
        // heading. Accounts differing only in case count as one.
        if (gruppi.cambia(conto)) {
            if (aperto) p.riga(blanks(7) + totale_conto(totale) + kCrLf + kCrLf, kCorpo);
            totale = 0;
            p.riga(QString(), kCorpo);
            p.riga(blanks(15) + QStringLiteral("CONTO CORRENTE : ") + conto.toString() + kCrLf, kTitoli);
            p.colonne();
        }
        const QVariant daravere = r.value(QStringLiteral("daravere"));
        RigaReport riga;
        riga.scrivi(1, data_breve(r.value(QStringLiteral("datareg"))))
            .scrivi(10, data_breve(r.value(QStringLiteral("dataval"))));
        importo(riga, 20, 31, r.value(QStringLiteral("importo")));
        if (data::isDeposit(daravere))
            riga.scrivi(34, QStringLiteral("v"));
        else if (daravere.toString() == data::kWithdrawal)
            riga.scrivi(34, QStringLiteral("p"));
        riga.a_sinistra(37, 72, testo(r, "causale"));
        somma(totale, r);
        p.riga(blanks(7) + riga.testo(), kCorpo);
    });
    p.riga(QString(), kCorpo);
    // Closes the last account, and carries the end mark for the list.
    p.riga(blanks(7) + totale_conto(totale), kCorpo, true);
}

}  // namespace

QString query_elenco(Fase fase) {
    return QStringLiteral("select * from ") + QLatin1String(descrizione(fase).tabella) + elenco(fase).ordine;
}

QString testata_elenco(Fase fase) {
    return fase == Fase::Cassa || fase == Fase::Movimenti
               ? QStringLiteral("ELENCO REGISTRAZIONI ELIMINATE A FINE RIORGANIZZAZIONE")
               : QStringLiteral("ELENCO RECORDS ELIMINATI A FINE RIORGANIZZAZIONE");
}

std::vector<PassoStampa> passi_elenco(Fase fase, Dynaset& fonte, const QList<TitolareCosto>& titolari,
                                      const QDate& limite) {
    const Elenco& e = elenco(fase);
    Passi p(e.colonne);
    p.riga(blanks(40) + riga80(e.titolo) + kCrLf, kTitoli);
    p.riga(blanks(15) + riga80(testata_elenco(fase) + QStringLiteral("    DATA LIMITE : ") +
                               basic::Format(limite, QStringLiteral("Short Date"))),
           kTitoli);
    // The first two lists have no groups, so their column heading is written here once. The other
    // bodies write it under each holder or account, and adding it here would print it twice.
    switch (fase) {
        case Fase::Scadenze:
            p.colonne();
            corpo_scadenze(p, fonte);
            break;
        case Fase::Appuntamenti:
            p.colonne();
            corpo_appuntamenti(p, fonte);
            break;
        case Fase::Registrazioni:
            corpo_registrazioni(p, fonte, titolari);
            break;
        case Fase::Cassa:
            corpo_cassa(p, fonte, titolari);
            break;
        case Fase::Movimenti:
            corpo_movimenti(p, fonte);
            break;
    }
    // passi() returns a reference, so without the move the whole list would be copied.
    return std::move(p.passi());
}

bool stampa_elenco(Fase fase, const data::Db& backup, const QList<TitolareCosto>& titolari,
                   const QDate& limite) {
    // Kept outside the callback so that the table is read and the steps are built for the first
    // copy only; the later ones reuse them.
    std::optional<std::vector<PassoStampa>> passi;
    // Holds the failure until printing is over, so that no DbError passes through stampa_report.
    std::optional<dbase::DbError> errore;
    const bool stampato = stampa_report(elenco(fase).documento, [&] {
        if (errore) return;
        try {
            // If stampa_report does not call back at all, the backup is not opened.
            if (!passi) {
                const auto fonte = Dynaset::open(backup, query_elenco(fase));
                passi = passi_elenco(fase, *fonte, titolari, limite);
            }
            stampa_passi(*passi);
        } catch (const dbase::DbError& e) {
            // The copies after a failed one would fail the same way; the caller says why.
            errore = e;
        }
    });
    // Thrown again once stampa_report has returned, so a read failure reaches the caller as an
    // exception and not as a false result.
    if (errore) throw *errore;
    return stampato;
}

}  // namespace vestaro
