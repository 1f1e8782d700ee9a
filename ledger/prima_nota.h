#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <array>

#include "platform/dbase/dynaset.h"

namespace vestaro {

// The journal grid: its heading row is the view's header, then these entry rows and columns.
inline constexpr int kRighePrimaNota = 499;
inline constexpr int kColonnePrimaNota = 8;
// The chapter and item columns: in a narrow window their names may be cut, and show whole as hints.
inline constexpr int kColonnaCapitolo = 6;
inline constexpr int kColonnaVoce = 7;

// The filters of the journal view as the window shows them.
struct FiltriPrimaNota {
    bool impegni = false;   // "Impegni" ticked: pending entries
    bool saldato = false;   // "Saldato" ticked: settled entries
    bool capitoli = false;  // "Capitoli" ticked ...
    QString capitolo;       // ... and the chapter chosen in SelCap (empty: none yet)
    bool voci = false;      // "Voci" ticked ...
    QString voce;           // ... and the item chosen in SelVoc (empty: none yet)
};

// The journal's order: the query's own, or a re-sort by chapter or by item.
enum class OrdinePrimaNota { Data, Capitoli, Voci };

// The journal query of one holder over a period.
struct QueryPrimaNota {
    QString selezione;       // "select * from homebil where ..." up to its order
    QVariantList parametri;  // the chosen chapter or item, bound to "?"
    OrdinePrimaNota ordine = OrdinePrimaNota::Data;

    // The whole text: the selection and its order.
    QString testo() const;
    // The same entries in another order.
    QueryPrimaNota ordinata(OrdinePrimaNota order) const;
};

// The query for the holder's entries from dadata to adata, dates included, with at most one filter
// criterion: the chosen chapter, else the chosen item, else one of the two states when only one
// of "Impegni" and "Saldato" is ticked. A chapter "tutti" or an item "tutte" filters nothing.
QueryPrimaNota query_prima_nota(double tit, const FiltriPrimaNota& filtri, const QDate& dadata,
                                const QDate& adata);

// The totals of the journal view and its balance.
struct TotaliPrimaNota {
    double incassi_saldati = 0;     // settled, side "A"
    double spese_saldate = 0;       // settled, any other side
    double incassi_da_saldare = 0;  // pending, side "A"
    double spese_da_saldare = 0;    // pending, any other side

    double incassi() const { return incassi_saldati + incassi_da_saldare; }
    double spese() const { return spese_saldate + spese_da_saldare; }
    double saldo_prima_nota() const {
        return incassi_saldati - spese_saldate + incassi_da_saldare - spese_da_saldare;
    }
};

// One entry row of the grid: the texts of its eight cells and the entry's record number.
struct RigaPrimaNota {
    dbase::Dynaset::Bookmark registrazione = 0;
    std::array<QString, kColonnePrimaNota> celle;
};

// What the grid shows of a journal result.
struct LetturaPrimaNota {
    QVector<RigaPrimaNota> righe;  // the first entries of the result, at most the grid's rows
    TotaliPrimaNota totali;        // over every entry of the result, also beyond the listed ones
    int registrazioni = 0;         // the entries the totals cover
};

// Walks the result from its first record. Entries whose saldacc is "X" are neither listed nor
// totalled; every other entry adds its importo (when it has one) to the total of its state and
// side, and the first ones fill the rows. Throws dbase::DbError.
LetturaPrimaNota leggi_prima_nota(dbase::Dynaset& rs, int righe = kRighePrimaNota);

// A grid row's cells for the current record of a journal result.
RigaPrimaNota riga_prima_nota(const dbase::Dynaset& rs);

// The columns: heading, the sample text that sizes the column, alignment.
QString intestazione_colonna(int column);
QString campione_colonna(int column);
Qt::Alignment allineamento_colonna(int column);
// The widest texts a column's cells show in their fixed forms: the dates as "Medium Date", the
// amounts up to twelve digits, "Sì"/"No", "Nota"; none for the free texts.
QStringList contenuti_colonna(int column);
// A column's width in a font: the widest of its sample text, its heading and its fixed forms, so
// that no heading or date is cut, plus the cell's margins.
int larghezza_colonna(const QFont& font, int column, int margins);

// The grid's rows for an item view: kRighePrimaNota rows, the listed entries first, empty rows
// after them.
class ModelloPrimaNota : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Shows these rows (in one reset, so that a full grid fills at once).
    void mostra(QVector<RigaPrimaNota> righe);
    // Empties every entry cell.
    void svuota();

    // The listed entries.
    int registrazioni() const { return int(righe_.size()); }
    // The record number of the entry on a row (from 0); 0 for an empty row.
    dbase::Dynaset::Bookmark registrazione(int row) const;
    // The text of a cell (row from 0).
    QString cella(int row, int column) const;

private:
    QVector<RigaPrimaNota> righe_;
};

}  // namespace vestaro
