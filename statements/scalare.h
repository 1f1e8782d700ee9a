#pragma once

// The interest statement's computation, without the window: the movements of an account in
// value-date order give lines with the running balance, the days each balance lasts, its numbers
// (balance x days / 1000) and their interest at the rate the account's conditions give; the numbers
// summed by rate give the creditor and debtor blocks.
//
// Figures are exact: amounts are whole lire, rates and withholdings are held as stored (four
// decimals, in ten-thousandths), numbers in thousandths, and every interest is the integer part of an
// exact quotient, so a figure never comes out one lira short from a rounding of the computer's.

#include <QDate>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVector>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/ledger_records.h"
#include "platform/runtime/text_buffer.h"

namespace vestaro {

class visore_pagine;
struct IntestazioneConto;

// A rate or a withholding in ten-thousandths of a percent point: 2.5% is 25000.
using Tasso4 = qint64;
// A stored rate (open1's tasso and riten, cre's and deb's tax) as ten-thousandths; Null is 0.
Tasso4 tasso_esatto(const QVariant& valore);

// A rate condition of one side of an account: from its date on, for a balance reaching its threshold.
struct CondizioneTasso {
    QDate data;
    double massimo = 0;  // whole lire; a balance equal to it qualifies
    Tasso4 tasso = 0;
    Tasso4 riten = 0;  // withholding on creditor interest
};

// The credit ("c") or debit ("d") conditions of an account, in the order they are walked: threshold
// descending, then date descending. Throws dbase::DbError.
QVector<CondizioneTasso> leggi_condizioni_tasso(const data::Db& open1, const QString& conto,
                                                const QString& tipo);

// The condition that gives a line its rate: the first, in the order above, whose date is on or before
// the value date and whose threshold the balance's absolute value reaches; null when none does.
const CondizioneTasso* condizione_tasso(const QVector<CondizioneTasso>& condizioni, double saldo,
                                        const QDate& dataval);

// A movement as the statement reads it: "D" takes the amount off the balance, anything else adds it.
struct MovimentoScalare {
    QDate dataval;
    bool dare = false;
    double importo = 0;  // Null reads as 0
};

// The numbers of one rate, as cre and deb hold them: a Null tax or num stays Null.
struct NumeriTasso {
    std::optional<Tasso4> tasso;
    std::optional<qint64> millesimi;  // numbers in thousandths
};

// What a line of the statement is: the screen pages count and test each kind in its own way, and the
// print gives each its font and the blank line after it.
enum class RigaScalare {
    Movimento,      // a movement, or the opening line
    FineMovimenti,  // the blank line after the movements
    Saldo,          // "SALDO A CREDITO" / "SALDO A DEBITO"
    TitoloCredito,  // "Conteggio Interessi CREDITORI alla data ..."
    TassoCredito,   // a creditor rate's numbers and gross interest
    NettoCredito,   // its net interest
    TassoNullo,     // a creditor row without a rate: a blank line
    TotaleLordo,    // the creditor gross total
    TotaleNetto,    // the withholding and the net total
    TitoloDebito,   // "Conteggio Interessi DEBITORI alla data ..."
    TassoDebito,    // a debtor rate's numbers and interest
    TotaleDebito,   // the debtor total
};

struct LineaScalare {
    RigaScalare tipo;
    QString testo;  // 80 characters
};

// The lines of a statement in their order: the kind of each, their texts one after the other in one
// text. A statement of 100,000 movements holds no text of its own per line.
class RigheScalare {
public:
    RigheScalare() = default;
    // The lines of a list, in its order.
    RigheScalare(const QVector<LineaScalare>& righe);  // NOLINT: a list of lines stands for them

    qsizetype size() const { return qsizetype(tipi_.size()); }
    bool isEmpty() const { return tipi_.empty(); }
    RigaScalare tipo(qsizetype i) const { return tipi_[size_t(i)]; }
    QStringView testo(qsizetype i) const {
        return testo_->view(inizi_[size_t(i)], inizi_[size_t(i) + 1] - inizi_[size_t(i)]);
    }
    // A line with a text of its own.
    LineaScalare operator[](qsizetype i) const { return {tipo(i), testo(i).toString()}; }
    QVector<LineaScalare> linee() const;

    // Room for that many lines of 80 characters, taken at once.
    void reserve(qsizetype righe);
    void append(RigaScalare tipo, QStringView testo);
    RigheScalare& operator+=(const QVector<LineaScalare>& righe);

private:
    std::vector<RigaScalare> tipi_;
    std::vector<qsizetype> inizi_{0};  // where each line starts in the text, and where the last ends
    std::unique_ptr<TextBuffer> testo_ = std::make_unique<TextBuffer>();
};

// The text of the opening line, behind its figures: the movements before the from-date, summed.
inline const QString kRiporto = QStringLiteral("RIPORTO");

// The movement lines of a statement, fed one movement at a time in value-date order. Movements
// before the from-date only make the opening balance; the first line is then an opening line on the
// from-date, so that its days and numbers count the balance the account had. Each line's days run to
// the next line's value date, the last line's to the interest date.
class CalcoloScalare {
public:
    // dadata: null for no opening line (every movement listed).
    CalcoloScalare(const QDate& dadata, const QDate& dataint, QVector<CondizioneTasso> credito,
                   QVector<CondizioneTasso> debito);

    // Room for the lines of that many movements and the closing ones, the interest blocks included,
    // taken at once.
    void riserva(int movimenti) { righe_.reserve(qsizetype(movimenti) + 64); }
    void aggiungi(const MovimentoScalare& movimento);
    // The last line, to the interest date, then the blank line and the balance line. Nothing when no
    // line was opened.
    void chiudi();

    const RigheScalare& righe() const { return righe_; }
    // The lines handed over, without a copy; none left.
    RigheScalare prendi_righe() { return std::exchange(righe_, RigheScalare()); }
    // Lines of movements (the opening line included).
    int movimenti() const { return movimenti_; }
    // The numbers summed by rate, creditor (cre) and debtor (deb), in rate order.
    QVector<NumeriTasso> numeri_credito() const;
    QVector<NumeriTasso> numeri_debito() const;
    // The withholding of the last credit condition matched; 0 when none was.
    Tasso4 ritenuta() const { return riten_; }
    qint64 saldo() const { return saldo_; }

private:
    struct Aperta {
        QDate data;
        qint64 saldo = 0;
    };
    void apri_riporto();
    void chiudi_riga(const Aperta& riga, qint64 giorni, const QString& coda);

    QDate dadata_;
    QDate dataint_;
    QVector<CondizioneTasso> credito_;
    QVector<CondizioneTasso> debito_;
    qint64 saldo_ = 0;
    bool prima_del_periodo_ = false;  // movements before the from-date were seen
    bool riporto_ = false;            // the opening line was opened
    std::optional<Aperta> aperta_;    // the line waiting for the next value date
    bool aperta_riporto_ = false;     // ... and it is the opening line
    Tasso4 riten_ = 0;
    int movimenti_ = 0;
    RigheScalare righe_;
    // Numbers by rate, in thousandths: products of a balance and its days may pass 64 bits.
    std::map<Tasso4, __int128> cre_;
    std::map<Tasso4, __int128> deb_;
};

// The closing blocks from the numbers read back from cre and deb, in rate order: the creditor block
// when cre has rows, the debtor block when deb has.
QVector<LineaScalare> blocchi_interessi(const QVector<NumeriTasso>& cre, const QVector<NumeriTasso>& deb,
                                        Tasso4 riten, const QDate& dataint);

// Empties cre and deb and writes the numbers into them, both in one transaction: a failure leaves
// both as they were. Throws dbase::DbError.
void scrivi_numeri(const data::Db& cre_db, const data::Db& deb_db, const QVector<NumeriTasso>& cre,
                   const QVector<NumeriTasso>& deb);
// Reads a scratch table back ("select * from cre order by tax"). Throws dbase::DbError.
QVector<NumeriTasso> leggi_numeri(const data::Db& db, const char* tabella);

// The movements of an account up to a value date, oldest first (the account bound).
QString query_scalare();
QVariantList parametri_scalare(const QString& conto, const QDate& adata);

// The statement on screen, 200 twips a line: each kind of line counted and tested as the pages of
// the interest statement count them; the last line ends the last page.
void pagine_scalare(visore_pagine& visore, const RigheScalare& righe);
// One printed copy after its print date: the title block, the column heading (repeated on each new
// page) and the lines in their fonts; without lines, the line saying there is no movement.
void stampa_scalare(const IntestazioneConto& intestazione, const RigheScalare& righe);

// The message of an account without movements in the period.
inline const QString kNessunMovimentoScalare =
    QStringLiteral("Nessun movimento di danaro è stato individuato nel periodo indicato");

// The column headings of the screen and of the print.
inline const QString kColonneScalare =
    QStringLiteral("VALUTA           SALDI  GG  Num.DEBITORI   Num.CREDITORI   Interessi");
inline const QString kColonneScalareStampa =
    QStringLiteral("VALUTA         SALDI  GG  Num.DEBITORI  Num.CREDITORI  Interessi");

}  // namespace vestaro
