#pragma once

#include <QAbstractTableModel>
#include <QObject>
#include <array>
#include <memory>
#include <vector>

#include "budget/vista_mese.h"
#include "platform/dbase/dynaset.h"

class QFrame;
class QGroupBox;
class QLabel;
class QTableView;

namespace vestaro {

class budget;

// The month view's grid: the heading and 499 rows, the month's rows from the first in chapter order.
class ModelloBudget : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void mostra(std::vector<VoceBudget> voci);
    void svuota();
    // The rows listed; the n-th is the grid's row n (from 1).
    const std::vector<VoceBudget>& voci() const { return voci_; }
    // A cell's text, rows counted from 0; empty beyond the rows listed.
    QString cella(int riga, int colonna) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<VoceBudget> voci_;
    std::vector<std::array<QString, kColonneBudget>> celle_;
};

// The budget window's month view: the title Titolo and the grid Grid1 of one side's chapters, and
// the totals panel Pan_Fram with the planned (FramPrev) and the actual (FramCons) income, expenses
// and balance of the whole month. It keeps the month view's result, the window's own.
class VistaBudget : public QObject {
    Q_OBJECT

public:
    explicit VistaBudget(budget& window);

    // The title and the grid, for the window's PanGrid; the totals panel, for its side column.
    QLabel* creaTitolo(QWidget* parent);
    QTableView* creaGriglia(QWidget* parent);
    QFrame* creaTotali(QWidget* parent);

    QLabel* Titolo = nullptr;
    QTableView* Grid1 = nullptr;
    QFrame* Pan_Fram = nullptr;
    QGroupBox* FramPrev = nullptr;
    QGroupBox* FramCons = nullptr;
    QLabel* sdoincpre = nullptr;
    QLabel* sdospepre = nullptr;
    QLabel* saldopre = nullptr;
    QLabel* sdoinc = nullptr;
    QLabel* sdospe = nullptr;
    QLabel* saldo = nullptr;

    ModelloBudget* griglia() const { return griglia_; }
    const TotaliBudget& totali_mese() const { return totali_; }
    dbase::Dynaset* rs_budget() const { return rs_budget_.get(); }

    // The grid's columns and headings; the view and its totals shown.
    void showgrid();
    // The month of one side into the grid from the row riga_sel, then the month's totals; a query the
    // engine refuses leaves the view as it was.
    void loadgrid(data::BudgetSide side, int anno, int mese);
    // The month's totals, both sides.
    void totali(int anno, int mese);
    // The six totals into their labels.
    void scrivetot();

    // The grid's height while the registration frame is closed and while it is open.
    static int altezzaGriglia(bool frameOpen);

private:
    budget& window_;
    ModelloBudget* griglia_ = nullptr;
    std::unique_ptr<dbase::Dynaset> rs_budget_;
    TotaliBudget totali_;
};

}  // namespace vestaro
