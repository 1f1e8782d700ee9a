#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include "data/flows_records.h"
#include "platform/dbase/dynaset.h"

namespace vestaro {

// The four tabs of the money-flows window, by their index.
enum class Scheda { Conto = 0, Bancomat = 1, Carta = 2, Cassa = 3 };

// The journal grid: its heading row is the view's header, then these movement rows.
inline constexpr int kRigheGiornale = 499;

// The three layouts of the journal: account and debit card, credit card, cash.
enum class LayoutGiornale { Conto, Carta, Cassa };

// The period of the toolbar's panels, both ends included.
struct Periodo {
    QDate dadata;
    QDate adata;
};

// From the first of the month three months back to today.
Periodo periodo_predefinito(const QDate& oggi);

// A query of the dialect with its bound values.
struct QueryFlussi {
    QString testo;
    QVariantList parametri;
};

// The t96mov rows of an account whose date (dataval in the value-date view, else datareg) is up to
// adata, newest first. The period's movements are the first of them: one pass gives the journal and
// both balance frames.
QueryFlussi query_movimenti_conto(const QString& conto, bool vista_valuta, const QDate& adata);
// The operations of a credit card in the period, newest first.
QueryFlussi query_operazioni_carta(const QString& numcard, const Periodo& periodo);
// The cash movements of a holder up to adata, newest first; the period's are the first of them.
QueryFlussi query_cassa(double tit, const QDate& adata);
// The value-day conditions of an account of one kind ("v" deposits, "p" withdrawals) dated up to
// adata, newest first.
QueryFlussi query_condizioni(const QString& conto, const QString& tipo, const QDate& adata);

// A value-day condition: from its date on, the value days of one reason.
struct CondizioneValuta {
    QDate data;
    QString causale;
    double giorni = 0;  // Null counts as 0
};
// The conditions in force at the period's end, each kind newest first.
struct CondizioniValuta {
    QVector<CondizioneValuta> versamenti;
    QVector<CondizioneValuta> prelievi;
};
// Reads both kinds for an account. Throws dbase::DbError.
CondizioniValuta leggi_condizioni(const data::Db& open2, const QString& conto, const QDate& adata);

// The "+/-" cell of the value-date view: "?" unless the value date keeps to the rule of its
// direction (a deposit's not before its operation date, any other movement's not after it) and a
// condition of its kind and reason (compared exactly) is dated up to its operation date; then the
// plain count of days between the two dates less the condition's days, its sign reversed for a
// movement that is not a deposit, empty when 0.
QString scarto_valuta(const QVariant& datareg, const QVariant& dataval, const QVariant& daravere,
                      const QVariant& causale, const CondizioniValuta& condizioni);

// Money in and money out of a selection; withdrawals are kept positive and shown without sign.
struct Saldi {
    double versati = 0;
    double prelevati = 0;
    double saldo() const { return versati - prelevati; }
    // Adds a movement: "A" in, any other letter out, a Null direction or amount nothing.
    void conta(const QVariant& daravere, const QVariant& importo);
};

// One movement row of the grid: its cells and the movement's record number.
struct RigaGiornale {
    data::Record movimento = 0;
    QStringList celle;
};

// What the journal and the balance frames show of a selection.
struct LetturaGiornale {
    QVector<RigaGiornale> righe;  // the period's first movements, at most the grid's rows
    Saldi periodo;                // over every movement of the period, also beyond the listed ones
    Saldi alla_data;              // over every movement up to the period's end
    int movimenti = 0;            // the period's movements
};

// Walks an account's selection (query_movimenti_conto). On the debit-card tab only the reason
// "BANCOMAT" belongs to the journal and the period, while every row counts up to the date. In the
// value-date view the rows carry the "+/-" cell; a movement without an operation date ends the
// listing at its row. Throws dbase::DbError.
LetturaGiornale leggi_movimenti_conto(dbase::Dynaset& rs, const Periodo& periodo, bool vista_valuta,
                                      bool bancomat, const CondizioniValuta& condizioni,
                                      int righe = kRigheGiornale);
// Walks a card's selection (query_operazioni_carta): every operation is money out; fees are listed
// apart and counted nowhere. Only the period's sums are filled. Throws dbase::DbError.
LetturaGiornale leggi_operazioni_carta(dbase::Dynaset& rs, int righe = kRigheGiornale);
// Walks a holder's selection (query_cassa). Throws dbase::DbError.
LetturaGiornale leggi_cassa(dbase::Dynaset& rs, const Periodo& periodo, int righe = kRigheGiornale);

// A column of a layout: heading, the sample text that sizes it, alignment, and whether it shows a
// figure (an amount, a date, a count), which is never shown cut.
struct ColonnaGiornale {
    QString intestazione;
    QString campione;
    Qt::Alignment allineamento;
    bool cifra = false;
};
QVector<ColonnaGiornale> colonne_giornale(LayoutGiornale layout, bool vista_valuta);
// A column's width in a font: the widest of its sample text, its heading and, for a date column,
// every "Medium Date" text, plus the cell's margins.
int larghezza_colonna_giornale(const QFont& font, const ColonnaGiornale& colonna, int margins);

// The grid's rows for an item view: kRigheGiornale rows, the listed movements first, empty rows
// after them.
class ModelloGiornale : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Lays the grid out and shows these rows (in one reset, so that a full grid fills at once).
    void mostra(LayoutGiornale layout, bool vista_valuta, QVector<RigaGiornale> righe);
    // Empties every movement cell; the layout stays.
    void svuota();

    LayoutGiornale layout() const { return layout_; }
    const QVector<ColonnaGiornale>& colonne() const { return colonne_; }
    // The listed movements.
    int movimenti() const { return int(righe_.size()); }
    // The record number of the movement on a row (from 0); 0 for an empty row.
    data::Record movimento(int row) const;
    // The text of a cell (row from 0).
    QString cella(int row, int column) const;

private:
    LayoutGiornale layout_ = LayoutGiornale::Conto;
    QVector<ColonnaGiornale> colonne_ = colonne_giornale(LayoutGiornale::Conto, false);
    QVector<RigaGiornale> righe_;
};

}  // namespace vestaro
