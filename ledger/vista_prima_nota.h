#pragma once

#include <QObject>
#include <array>
#include <memory>

#include "ledger/prima_nota.h"
#include "platform/dbase/dynaset.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QTableView;

namespace vestaro {

class Home;

// The journal view of the ledger window: the grid Grid1 of one holder's entries over the period, and
// beside it pct_dati with the filters Opz ("Impegni", "Saldato", "Capitoli", "Voci"), the chapter
// and item lists SelCap and SelVoc and the totals sdoinc, sdospe and saldo. It keeps the journal
// result the grid shows, the window's own.
class VistaPrimaNota : public QObject {
    Q_OBJECT

public:
    // The filters by index.
    enum Filtro { kImpegni = 0, kSaldato = 1, kCapitoli = 2, kVoci = 3 };

    explicit VistaPrimaNota(Home& home);

    // The grid, for the window's PanGrid; the filters and totals panel, for its side column.
    QTableView* creaGriglia(QWidget* parent);
    QFrame* creaDati(QWidget* parent);

    QTableView* Grid1 = nullptr;
    QFrame* pct_dati = nullptr;
    std::array<QCheckBox*, 4> Opz{};
    QComboBox* SelCap = nullptr;
    QComboBox* SelVoc = nullptr;
    QLabel* sdoinc = nullptr;
    QLabel* sdospe = nullptr;
    QLabel* saldo = nullptr;

    ModelloPrimaNota* griglia() const { return griglia_; }
    dbase::Dynaset* rs_homebil() const { return rs_homebil_.get(); }
    const TotaliPrimaNota& totali() const { return totali_; }
    // showgrid has laid the view out.
    bool pronta() const { return pronta_; }

    // The grid's columns, height and width; the filters and totals shown.
    void showgrid();
    // The holder's journal over the period: the query (its text in sql), the grid from the row
    // riga_sel, the totals. A query the engine refuses leaves the previous result in place.
    void leggi(double titolare, const QDate& dadata, const QDate& adata);
    // The journal re-sorted by chapter or by item, from its first row.
    void ordina(OrdinePrimaNota ordine);
    void mostra_totali();

    // A filter box clicked, a chapter or item chosen in its list.
    void Opz_Click(int index);
    void SelCap_Click();
    void SelVoc_Click();
    // The filters' defaults after an entry is saved, deleted or the entry frame closed: "Impegni"
    // and "Saldato" ticked, "Capitoli" and "Voci" unticked with their boxes shown.
    void ripristina_filtri();

    // The grid at its columns' widths, or as wide as room when they do not fit: the chapter and
    // item columns then share what the others leave, never narrower than their headings.
    void adatta_larghezza(int room);
    // The grid's narrowest width: its chapter and item columns as wide as their headings.
    int larghezza_minima() const;

    // The grid's height while the entry frame is closed and while it is open.
    static int altezzaGriglia(bool frameOpen);

private:
    FiltriPrimaNota filtri() const;
    void carica(const QueryPrimaNota& query);
    void riempi_griglia();
    // The chapter or item filter cleared: its box unticked and shown, its list hidden.
    void azzera_filtro(int index);

    Home& home_;
    ModelloPrimaNota* griglia_ = nullptr;
    std::unique_ptr<dbase::Dynaset> rs_homebil_;
    QueryPrimaNota query_;
    TotaliPrimaNota totali_;
    bool pronta_ = false;
    std::array<int, kColonnePrimaNota> larghezze_{};  // the columns' widths for their contents
    std::array<int, 2> minime_nomi_{};                // the chapter and item headings' widths
};

}  // namespace vestaro
