#pragma once

#include <QObject>
#include <array>

#include "flows/giornale.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QTableView;
class QWidget;

namespace vestaro {

namespace dbase {
class DbError;
}
class assegni;

// The journal view of the money-flows window: the panel Movimenti with the grid Gridmover of the
// movements of the account, card or cash holder chosen, over the toolbar's period and newest first,
// above the entry panel Pan_mov (the value-date check ChkValuta and the entry's hint ipertemov); and
// in the side column, Pan_Fram with the balance frames FramPer of the period and up to its end.
class VistaGiornale : public QObject {
    Q_OBJECT

public:
    explicit VistaGiornale(assegni& window);

    // The journal panel, for the room under the tab strip; the balances, for the side column.
    // hints: the panel the entry's hover hint floats in.
    QFrame* creaGiornale(QWidget* parent, QWidget* hints);
    QFrame* creaSaldi(QWidget* parent, int larghezza);

    // The journal as tall as `rows` movements (at most twelve, at least four: a lower window gives
    // up the others) over its scroll bar.
    static constexpr int kRigheMassime = 12;
    static constexpr int kRigheMinime = 4;
    void righe_visibili(int rows);
    int righe() const { return righe_; }

    QFrame* Movimenti = nullptr;
    QTableView* Gridmover = nullptr;
    QFrame* Pan_mov = nullptr;
    QCheckBox* ChkValuta = nullptr;
    QLabel* ipertemov = nullptr;
    QFrame* Pan_Fram = nullptr;
    std::array<QGroupBox*, 2> FramPer{};
    QLabel* sdoper_ver = nullptr;
    QLabel* sdoper_prel = nullptr;
    QLabel* sdoper = nullptr;
    QLabel* sdodat_ver = nullptr;
    QLabel* sdodat_prel = nullptr;
    QLabel* sdodat = nullptr;

    // The journal and the balances go by value date (vista_valuta); by operation date otherwise.
    bool per_valuta = false;

    // The grid's rows: each keeps its movement's record number.
    ModelloGiornale* giornale() const { return giornale_; }

    // Balances and journal of the current tab and period in one reading of the tables: what every
    // change of the movement tables calls.
    void aggiorna_movimenti();
    // The journal alone (from the first row for a new entry) and the balances alone.
    void sel_mover();
    void totali_cc();
    void totale_cassa();
    // The journal and the balances of the tab read again after a dialog closed. A read that fails
    // tells the user when the dialog changed the tables (the screen would be wrong otherwise);
    // when it changed nothing, the screen keeps what it showed and the failure is only logged.
    void rileggi(bool changed);
    // The balance frames' captions of a tab.
    void didascalie_saldi(Scheda scheda);
    // A tab without its card or holder: the journal lists nothing and a card tab's balances are 0.
    void senza_scelta();
    void ChkValuta_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int righe_ = kRigheMassime;
    // Reads the current tab's selection for the period; false, after its message, when a query
    // failed (what the window shows stays as it was).
    bool leggi_selezione(LetturaGiornale& lettura, LetturaGiornale& conto_addebito);
    void segnala(const dbase::DbError& error);
    void mostra_saldi(const LetturaGiornale& lettura);
    // The captions of an account's or a card's balances, by operation or value date.
    void didascalie_conto();
    void elenca(LetturaGiornale lettura);
    void disponi_griglia(LayoutGiornale layout);

    assegni& window_;
    ModelloGiornale* giornale_ = nullptr;
    bool avvisa_ = true;  // a failed read tells the user
};

}  // namespace vestaro
