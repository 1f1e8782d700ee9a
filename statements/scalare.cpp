/*
 * Computes a current account's interest by the running-balance method and lays the result out for
 * screen and paper. CalcoloScalare takes movements in value-date order and holds one row open
 * until the next date tells how many days its balance lasted; closing the row writes its line and
 * adds balance x days to the total of its rate. Those totals pass through two scratch tables into
 * blocchi_interessi, which adds the creditor and debtor blocks. The arithmetic stays in scaled
 * integers, and each line carries a type that decides its page breaks, spacing and font.
 */
#include "statements/scalare.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "app/impaginazione_report.h"
#include "app/righe_report.h"
#include "app/stampa.h"
#include "data/statements_tables.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/transaction.h"
#include "platform/runtime/basic.h"
#include "statements/comuni.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

// Rates and withholdings are held as whole ten-thousandths of a percent point: 2.5% is 25000.
constexpr qint64 kDiecimila = 10000;
// interest = rate x numbers / 365 x 10; with the rate in ten-thousandths and the numbers in
// thousandths (balance x days) that is rate4 x balance x days / (365 x 10^6).
constexpr qint64 kDivisoreInteressi = 365LL * 1000000;
// A withholding in ten-thousandths of a percent point, against a whole of 100%.
constexpr qint64 kCentoPerCento = 100 * kDiecimila;

const QString kFormatoTasso = QStringLiteral("##.###");

// Rounds a quotient half away from zero, as Format rounds a figure for display.
__int128 arrotonda(__int128 dividendo, __int128 divisore) {
    // The sign is set aside so that halves round away from zero on both sides: 2500 / 1000 gives
    // (5000 + 1000) / 2000 = 3, and -2500 gives -3. The divisor must not be zero; the callers pass
    // fixed constants.
    const bool negativo = (dividendo < 0) != (divisore < 0);
    const __int128 a = dividendo < 0 ? -dividendo : dividendo;
    const __int128 b = divisore < 0 ? -divisore : divisore;
    const __int128 q = (a * 2 + b) / (b * 2);
    return negativo ? -q : q;
}

// A whole figure as the pattern "###,###,###" writes it: thousands grouped by ".", a leading "-", and
// nothing for 0; written backwards from fine, returning where it starts. Written straight: a
// statement of 100,000 lines formats half a million of them.
char* cifre_indietro(__int128 valore, char* fine) {
    const bool negativo = valore < 0;
    // Negating in the unsigned type also holds for the lowest 128-bit value, whose positive
    // counterpart does not fit the signed type.
    unsigned __int128 resto = negativo ? -static_cast<unsigned __int128>(valore) : valore;
    int cifre = 0;
    const auto cifra = [&](int c) {
        // The separator goes in before the fourth, seventh, tenth digit counted from the right, so
        // 1234567 becomes 1.234.567 and 123 gets none.
        if (cifre > 0 && cifre % 3 == 0) *--fine = '.';
        *--fine = char('0' + c);
        ++cifre;
    };
    // Past 64 bits the long way; the rest, every figure of an account, in 64 bits.
    for (; resto > std::numeric_limits<quint64>::max(); resto /= 10) cifra(int(resto % 10));
    for (auto corto = quint64(resto); corto > 0; corto /= 10) cifra(int(corto % 10));
    if (negativo) *--fine = '-';
    return fine;
}

QString intero(__int128 valore) {
    // The longest 128-bit figure takes 39 digits, 12 separators and a sign, 52 characters, so 64
    // are enough.
    char buffer[64];
    char* const fine = buffer + sizeof buffer;
    const char* inizio = cifre_indietro(valore, fine);
    return QString::fromLatin1(inizio, fine - inizio);
}

QString cifra(__int128 valore, int larghezza) { return cifra_in_colonna(intero(valore), larghezza); }
// Numbers in thousandths shown whole.
__int128 millesimi_interi(__int128 millesimi) { return arrotonda(millesimi, 1000); }
QString numeri(__int128 millesimi, int larghezza) { return cifra(millesimi_interi(millesimi), larghezza); }
QString tasso(Tasso4 t) { return cifra_in_colonna(basic::Format(double(t) / kDiecimila, kFormatoTasso), 6); }
// The division drops the fraction. A balance of 1,000,000 for 30 days at 2.5% is 25000 x
// 30,000,000 / 365,000,000 = 2054.79, giving 2054. The product is formed in 128 bits because rate
// x balance x days can pass 64.
__int128 interessi(Tasso4 t, __int128 millesimi) { return __int128(t) * millesimi / kDivisoreInteressi; }

QString riga80(const QString& testo) { return RigaReport().scrivi(1, testo).testo(); }
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// A movement line built in place, its columns written one after the other as the forms above write
// them, and made a text once: every character of it is ASCII.
class LineaMovimento {
public:
    // Starting from blanks lets an empty field be made by moving n_ alone; each writer advances by
    // its full column width, whatever it wrote.
    LineaMovimento() { std::memset(testo_, ' ', sizeof testo_); }

    void data(const QDate& data) { n_ += scrivi_data_breve(data, testo_ + n_); }
    void spazi(int n) { n_ += n; }
    // As cifra(valore, larghezza), with a trailing text (the debtor interest's "-") behind the figure.
    void cifra(__int128 valore, int larghezza, const char* dopo = "") {
        char buffer[64];
        const int coda = int(std::strlen(dopo));
        char* const fine = buffer + sizeof buffer - coda;
        // The trailing text is placed first, at the buffer's end, and the digits are then written
        // backwards up to it.
        std::memcpy(fine, dopo, size_t(coda));
        const char* inizio = cifre_indietro(valore, fine);
        const int lunga = int(fine - inizio) + coda;
        // A figure too wide for its column becomes asterisks, so a cut number cannot be read as a
        // smaller one and the next columns keep their place.
        if (lunga > larghezza)
            std::memset(testo_ + n_, '*', size_t(larghezza));
        else
            std::memcpy(testo_ + n_ + larghezza - lunga, inizio, size_t(lunga));
        n_ += larghezza;
    }
    // The days column: the count behind one blank, left-aligned in 4; none for 0 or fewer days. A
    // count that the column cannot hold shows as "*" across it.
    void giorni(qint64 giorni) {
        if (giorni >= 1000) {
            std::memset(testo_ + n_, '*', 4);
        } else if (giorni > 0) {
            char* at = testo_ + n_ + 1;
            if (giorni >= 100) *at++ = char('0' + giorni / 100);
            // The test looks at the whole count, not at the tens digit, so that 105 keeps its
            // middle zero: 1, then 10 % 10 = 0, then 5.
            if (giorni >= 10) *at++ = char('0' + giorni / 10 % 10);
            *at = char('0' + giorni % 10);
        }
        n_ += 4;
    }
    // The line of kLarghezzaRiga characters, the tail written from column 72 on, added to righe.
    void aggiungi_a(RigheScalare& righe, const QString& coda) const {
        char16_t riga[kLarghezzaRiga];
        for (int i = 0; i < kLarghezzaRiga; ++i) riga[i] = uchar(testo_[i]);
        // Index 71 is column 72. A tail longer than the space left there is cut.
        const qsizetype lunga = std::min<qsizetype>(coda.size(), kLarghezzaRiga - 71);
        for (qsizetype i = 0; i < lunga; ++i) riga[71 + i] = coda[i].unicode();
        righe.append(RigaScalare::Movimento, QStringView(riga, kLarghezzaRiga));
    }

private:
    char testo_[kLarghezzaRiga + 64];  // room past the line's end: what runs over it is cut
    int n_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// RigheScalare

RigheScalare::RigheScalare(const QVector<LineaScalare>& righe) { *this += righe; }

QVector<LineaScalare> RigheScalare::linee() const {
    QVector<LineaScalare> out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i) out.append((*this)[i]);
    return out;
}

void RigheScalare::reserve(qsizetype righe) {
    tipi_.reserve(size_t(righe));
    inizi_.reserve(size_t(righe) + 1);
    testo_->reserve(righe * kLarghezzaRiga);
}

// The texts lie end to end in one string. The size after appending is both the end of this line
// and the start of the next, so the three members must grow together.
void RigheScalare::append(RigaScalare tipo, QStringView testo) {
    testo_->append(testo);
    tipi_.push_back(tipo);
    inizi_.push_back(testo_->size());
}

RigheScalare& RigheScalare::operator+=(const QVector<LineaScalare>& righe) {
    for (const LineaScalare& r : righe) append(r.tipo, r.testo);
    return *this;
}

// A missing value counts as 0. Rounding, where a plain cast would truncate, keeps 2.375 at 23750
// even if the floating-point product falls a hair below it.
Tasso4 tasso_esatto(const QVariant& valore) {
    if (!valore.isValid() || valore.isNull()) return 0;
    return std::llround(valore.toDouble() * kDiecimila);
}

// The order of the rows is part of the result: condizione_tasso takes the first that fits, so the
// highest threshold must come first and, among equal thresholds, the latest date.
QVector<CondizioneTasso> leggi_condizioni_tasso(const data::Db& open1, const QString& conto,
                                                const QString& tipo) {
    QVector<CondizioneTasso> out;
    auto rs = Dynaset::open(open1,
                            QStringLiteral("select * from open1 where tipo = ? and conto = ? "
                                           "order by massimo desc, data desc"),
                            {tipo, conto});
    const int data = rs->fieldIndex(QStringLiteral("data"));
    const int massimo = rs->fieldIndex(QStringLiteral("massimo"));
    const int tasso = rs->fieldIndex(QStringLiteral("tasso"));
    const int riten = rs->fieldIndex(QStringLiteral("riten"));
    for (; !rs->eof(); rs->moveNext())
        out.append({rs->value(data).toDate(), rs->value(massimo).toDouble(), tasso_esatto(rs->value(tasso)),
                    tasso_esatto(rs->value(riten))});
    return out;
}

// Despite its name, massimo acts as a lower bound on the balance without its sign. With thresholds
// 10,000,000 and 0, a balance of -4,000,000 passes over the first and takes the second. Conditions
// dated after the value date are skipped, as are dated ones when that date is missing. The pointer
// refers into the caller's vector and is good as long as that vector is unchanged; null means that
// nothing applies.
const CondizioneTasso* condizione_tasso(const QVector<CondizioneTasso>& condizioni, double saldo,
                                        const QDate& dataval) {
    const double assoluto = std::abs(saldo);
    for (const CondizioneTasso& c : condizioni) {
        // A condition without a date holds from the first day.
        if (c.data.isValid() && (!dataval.isValid() || c.data.daysTo(dataval) < 0)) continue;
        if (assoluto >= c.massimo) return &c;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// CalcoloScalare

CalcoloScalare::CalcoloScalare(const QDate& dadata, const QDate& dataint, QVector<CondizioneTasso> credito,
                               QVector<CondizioneTasso> debito)
    : dadata_(dadata), dataint_(dataint), credito_(std::move(credito)), debito_(std::move(debito)) {}

// Opens the carried-forward row once, dated at the start of the period, if earlier movements
// exist. It takes saldo_ as it stands, so it must run before the first movement of the period
// changes the balance.
void CalcoloScalare::apri_riporto() {
    if (riporto_ || !prima_del_periodo_) return;
    riporto_ = true;
    aperta_ = Aperta{dadata_, saldo_};
    aperta_riporto_ = true;
}

// Amounts are rounded to whole units. For a period from 1 March, +1000 on 20 February just builds
// the balance. Then -300 on 11 March opens a carried row of 1000 at 1 March, closes it with 10
// days and opens a row of 700. With interest to 31 March, chiudi gives that last row 20 days.
void CalcoloScalare::aggiungi(const MovimentoScalare& m) {
    const qint64 importo = std::llround(m.importo);
    if (dadata_.isValid() && m.dataval.isValid() && m.dataval < dadata_) {
        saldo_ += m.dare ? -importo : importo;
        prima_del_periodo_ = true;
        return;
    }
    apri_riporto();
    saldo_ += m.dare ? -importo : importo;
    if (aperta_)
        chiudi_riga(*aperta_, aperta_->data.daysTo(m.dataval), aperta_riporto_ ? kRiporto : QString());
    aperta_ = Aperta{m.dataval, saldo_};
    aperta_riporto_ = false;
}

// The last row has no following movement, so its days run to the interest date. Opening the
// carried row here serves an account with nothing inside the period; with no movement at all, no
// line is written.
void CalcoloScalare::chiudi() {
    apri_riporto();
    if (!aperta_) return;
    chiudi_riga(*aperta_, aperta_->data.daysTo(dataint_), aperta_riporto_ ? kRiporto : QString());
    // Copied before the reset, because the balance line below still needs this date.
    const QDate ultima = aperta_->data;
    aperta_.reset();
    righe_.append(RigaScalare::FineMovimenti, blanks(kLarghezzaRiga));
    righe_.append(RigaScalare::Saldo, riga80(data_breve(ultima) + QLatin1Char(' ') + cifra(saldo_, 13) +
                                             (saldo_ > 0 ? QStringLiteral("  SALDO A CREDITO")
                                                         : QStringLiteral("  SALDO A DEBITO"))));
}

// The sign of the balance picks the side, zero counting as credit. Days times the absolute balance
// are the numbers in thousandths: 1000 for 10 days is 10000, shown as 10. Without a fitting
// condition the row is booked under rate 0.
void CalcoloScalare::chiudi_riga(const Aperta& riga, qint64 giorni, const QString& coda) {
    const __int128 millesimi = __int128(riga.saldo < 0 ? -riga.saldo : riga.saldo) * giorni;
    const bool debito = riga.saldo < 0;
    const CondizioneTasso* c = condizione_tasso(debito ? debito_ : credito_, double(riga.saldo), riga.data);
    const Tasso4 t = c ? c->tasso : 0;
    // One withholding serves the whole creditor block: that of the last credit row for which a
    // condition was found.
    if (c && !debito) riten_ = c->riten;
    (debito ? deb_ : cre_)[t] += millesimi;
    const __int128 interesse = interessi(t, millesimi);

    LineaMovimento linea;
    linea.data(riga.data);
    linea.spazi(1);
    linea.cifra(riga.saldo, 13);
    linea.spazi(1);
    linea.giorni(giorni);
    linea.spazi(1);
    // Debtor numbers take the left column and creditor numbers the right one. The debtor interest
    // field starts one place further right, at 30 against 29, so that its digits line up with the
    // creditor ones and the "-" stands just past them.
    if (debito) {
        linea.cifra(millesimi_interi(millesimi), 13);
        linea.spazi(2 + 13 + 2);
        linea.cifra(interesse, 11, "-");
    } else {
        linea.spazi(13 + 2);
        linea.cifra(millesimi_interi(millesimi), 13);
        linea.spazi(1);
        linea.cifra(interesse, 11);
    }
    linea.aggiungi_a(righe_, coda);
    ++movimenti_;
}

QVector<NumeriTasso> CalcoloScalare::numeri_credito() const {
    QVector<NumeriTasso> out;
    for (const auto& [t, n] : cre_) out.append({t, qint64(n)});
    return out;
}

QVector<NumeriTasso> CalcoloScalare::numeri_debito() const {
    QVector<NumeriTasso> out;
    for (const auto& [t, n] : deb_) out.append({t, qint64(n)});
    return out;
}

// ---------------------------------------------------------------------------------------------
// The blocks

QVector<LineaScalare> blocchi_interessi(const QVector<NumeriTasso>& cre, const QVector<NumeriTasso>& deb,
                                        Tasso4 riten, const QDate& dataint) {
    QVector<LineaScalare> out;
    const QString alla_data = data_media(dataint);
    // Takes the withholding off a gross amount: at 12.5%, 2054 x 875000 / 1000000 = 1797.25,
    // giving 1797.
    const auto netto = [riten](__int128 lordo) {
        return arrotonda(lordo * (kCentoPerCento - riten), kCentoPerCento);
    };
    if (!cre.isEmpty()) {
        out.append({RigaScalare::TitoloCredito,
                    riga80(QStringLiteral("Conteggio Interessi CREDITORI alla data ") + alla_data)});
        __int128 totale = 0;
        // Kept outside the loop, so a row whose number is missing uses the one of the row before
        // it, or 0 if it is the first.
        __int128 millesimi = 0;
        for (const NumeriTasso& n : cre) {
            // This asks whether a rate is present, not whether it differs from zero: a rate of 0
            // still gets its lines.
            if (!n.tasso) {
                out.append({RigaScalare::TassoNullo, blanks(kLarghezzaRiga)});
                continue;
            }
            if (n.millesimi) millesimi = *n.millesimi;
            // Interest is worked out on the rate's summed numbers and truncated once, so it can
            // exceed the sum of the interest shown on the movement lines, where each row was
            // truncated by itself.
            const __int128 lordo = interessi(*n.tasso, millesimi);
            totale += lordo;
            out.append(
                {RigaScalare::TassoCredito,
                 riga80(QStringLiteral("Tasso   ") + tasso(*n.tasso) + QStringLiteral("      Numeri ") +
                        numeri(millesimi, 13) + QStringLiteral(" Interessi lordi ") + cifra(lordo, 11))});
            out.append({RigaScalare::NettoCredito,
                        riga80(blanks(40) + QStringLiteral(" Interessi netti ") + cifra(netto(lordo), 11))});
        }
        out.append({RigaScalare::TotaleLordo,
                    riga80(blanks(34) + QStringLiteral("Totale Interessi lordi ") + cifra(totale, 11))});
        // The net total comes from the gross total, not from adding the net lines. At 12.5%, two
        // gross amounts of 100 show 88 each, but their total of 200 gives 175.
        out.append({RigaScalare::TotaleNetto,
                    riga80(QStringLiteral("Ritenuta fiscale ") +
                           basic::Format(double(riten) / kDiecimila, kFormatoTasso) + blanks(21) +
                           QStringLiteral("Interessi netti ") + cifra(netto(totale), 11))});
    }
    if (!deb.isEmpty()) {
        out.append({RigaScalare::TitoloDebito,
                    riga80(QStringLiteral("Conteggio Interessi DEBITORI alla data ") + alla_data)});
        __int128 totale = 0;
        __int128 millesimi = 0;
        for (const NumeriTasso& n : deb) {
            // A row without a rate leaves no line here, unlike in the creditor block, where it
            // leaves a blank one.
            if (!n.tasso) continue;
            if (n.millesimi) millesimi = *n.millesimi;
            const __int128 interesse = interessi(*n.tasso, millesimi);
            totale += interesse;
            out.append(
                {RigaScalare::TassoDebito,
                 riga80(QStringLiteral("Tasso   ") + tasso(*n.tasso) + QStringLiteral("      Numeri ") +
                        numeri(millesimi, 13) + QStringLiteral(" Interessi       ") + cifra(interesse, 11) +
                        QLatin1Char('-'))});
        }
        out.append({RigaScalare::TotaleDebito, riga80(blanks(34) + QStringLiteral("Totale Interessi debito") +
                                                      cifra(totale, 11) + QLatin1Char('-'))});
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The scratch tables

void scrivi_numeri(const data::Db& cre_db, const data::Db& deb_db, const QVector<NumeriTasso>& cre,
                   const QVector<NumeriTasso>& deb) {
    // Either handle can be empty, since prtmov2 resets them when it closes its tables. The
    // exception takes the same path as a failed write, and calcola reports it.
    if (!cre_db || !deb_db)
        throw dbase::DbError(QStringLiteral("Le tabelle Cre.dbf e Deb.dbf non sono aperte."));
    // One transaction spans the emptying and refilling of both tables. An exception on the way
    // skips the commit, so new creditor totals are not committed beside old debtor ones.
    dbase::Transaction transazione;
    const auto scrivi = [](const data::Db& db, const char* tabella, const QVector<NumeriTasso>& righe) {
        db->execute(QStringLiteral("delete from ") + QLatin1String(tabella));
        auto rs = Dynaset::open(db, QLatin1String(tabella));
        for (const NumeriTasso& n : righe) {
            rs->addNew();
            if (n.tasso) rs->setValue(QStringLiteral("tax"), double(*n.tasso) / kDiecimila);
            if (n.millesimi) rs->setValue(QStringLiteral("num"), double(*n.millesimi) / 1000);
            rs->update();
        }
    };
    scrivi(cre_db, data::kCreTable, cre);
    scrivi(deb_db, data::kDebTable, deb);
    transazione.commit();
}

// Reverses the scaling of scrivi_numeri: rates times 10000, numbers times 1000, each rounded to a
// whole figure. An empty cell stays an empty optional, which the blocks treat differently from 0.
QVector<NumeriTasso> leggi_numeri(const data::Db& db, const char* tabella) {
    QVector<NumeriTasso> out;
    auto rs = Dynaset::open(
        db, QStringLiteral("select * from ") + QLatin1String(tabella) + QStringLiteral(" order by tax"));
    const int tax = rs->fieldIndex(QStringLiteral("tax"));
    const int num = rs->fieldIndex(QStringLiteral("num"));
    for (; !rs->eof(); rs->moveNext()) {
        NumeriTasso n;
        if (const QVariant v = rs->value(tax); v.isValid()) n.tasso = tasso_esatto(v);
        if (const QVariant v = rs->value(num); v.isValid()) n.millesimi = std::llround(v.toDouble() * 1000);
        out.append(n);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Screen and print

void pagine_scalare(visore_pagine& visore, const RigheScalare& righe) {
    impaginazione_report p(visore, 200);
    const QString vuota = blanks(kLarghezzaRiga);
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const QStringView testo = righe.testo(i);
        // The last line goes through fine(), which ends the paging, so whatever its type it skips
        // the switch and gets no blank line after it.
        if (i == righe.size() - 1) {
            p.fine(testo);
            return;
        }
        switch (righe.tipo(i)) {
            case RigaScalare::Movimento:
            case RigaScalare::TitoloCredito:
            case RigaScalare::TitoloDebito:
            case RigaScalare::NettoCredito:
            case RigaScalare::TassoNullo:
                p.aggiungi_con_test(testo);
                break;
            case RigaScalare::Saldo:
            case RigaScalare::TotaleNetto:
                // The blank line after it; a page it has just filled starts without one.
                if (!p.aggiungi_con_test(testo)) p.aggiungi(vuota);
                break;
            // No page test here: blocchi_interessi puts a net line right after each creditor rate
            // line, and the test is made there.
            case RigaScalare::TassoCredito:
                p.conta();
                p.aggiungi(testo);
                break;
            case RigaScalare::TassoDebito:
                p.conta();
                p.aggiungi_con_test(testo);
                break;
            case RigaScalare::FineMovimenti:
            case RigaScalare::TotaleLordo:
            case RigaScalare::TotaleDebito:
                p.aggiungi(testo);
                break;
        }
    }
    p.fine();
}

void stampa_scalare(const IntestazioneConto& h, const RigheScalare& righe) {
    stampa_titoli_conto(QStringLiteral("CALCOLO SCALARE del CONTO CORRENTE N° "), h);
    QString intestazione;
    // Holds the column heading by reference, so calls made after it is set below pass the new text
    // without further change.
    const auto corpo = [&intestazione](const QString& testo, bool ultima = false) {
        stampa_riga(testo, kCourier, 12, false, intestazione, ultima);
    };
    if (righe.isEmpty()) {
        corpo(kRientro + kRientro + kNessunMovimentoScalare, true);
        return;
    }
    const QString colonne = kRientro + kColonneScalareStampa;
    stampa_riga(colonne, kCourier, 12, true, intestazione, false);
    // Set after the heading itself has been printed with an empty one; from here on each printed
    // line carries it along.
    intestazione = colonne;
    stampa_riga(QString(), kCourier, 12, true, intestazione, false);
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const LineaScalare r = righe[i];
        const bool ultima = i == righe.size() - 1;
        switch (r.tipo) {
            // Nothing is printed, not even a blank. This cannot lose the end-of-print mark,
            // because the creditor block closes with its total lines and a row of this type is
            // therefore not the last.
            case RigaScalare::TassoNullo:
                break;
            case RigaScalare::FineMovimenti:
                corpo(r.testo, ultima);
                break;
            case RigaScalare::TitoloCredito:
            case RigaScalare::TitoloDebito:
                stampa_riga(blanks(15) + r.testo.trimmed(), kTimes, 12, true, intestazione, ultima);
                break;
            case RigaScalare::Saldo:
            case RigaScalare::NettoCredito:
            case RigaScalare::TotaleNetto:
            case RigaScalare::TassoDebito:
                corpo(kRientro + r.testo, ultima);
                // The spacing line is left out at the end, since the line before it has already
                // been sent as the last one.
                if (!ultima) corpo(QString());
                break;
            case RigaScalare::Movimento:
            case RigaScalare::TassoCredito:
            case RigaScalare::TotaleLordo:
            case RigaScalare::TotaleDebito:
                corpo(kRientro + r.testo, ultima);
                break;
        }
    }
}

// There is no lower date limit because movements before the period make up the carried balance.
// The ascending order is required by CalcoloScalare, which takes each row's days from the date
// that follows. The placeholders match the order in parametri_scalare: account, then to-date.
QString query_scalare() {
    return QStringLiteral(
        "select * from t96mov where conto = ? and datevalue([dataval]) <= datevalue(?) order by dataval asc");
}

QVariantList parametri_scalare(const QString& conto, const QDate& adata) { return {conto, adata}; }

}  // namespace vestaro
