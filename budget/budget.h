#pragma once

#include <QPointer>
#include <QString>

#include "app/areas.h"
#include "data/budget_records.h"

class QComboBox;
class QFrame;

namespace vestaro {

class PanVociCap;
class RegistrazioneBudget;
class VistaBudget;
class budprt;

// The budget area window: the month's plan of one side by chapter beside the actual amounts, with
// the deviations and the six totals, the entry of a row, the automatic creation of a month, the
// chart's chapters and items, the two prints and the comparative analysis.
class budget : public AreaWindow {
    Q_OBJECT

public:
    explicit budget(QWidget* parent = nullptr);
    ~budget() override;

    // --- The window's parts ----------------------------------------------------------------------

    // The month view: title, grid and totals.
    VistaBudget& vista() const { return *vista_; }
    // The registration frame and the frame of the new chapter and the automatic creation.
    RegistrazioneBudget& registrazione() const { return *registrazione_; }
    // The panel on the chart's chapters and items.
    PanVociCap* pannelloVoci() const { return PanVociCap_; }
    // The analysis window while it is open.
    budprt* analisi() const;

    // --- Procedures ------------------------------------------------------------------------------

    // The grid's columns and headings, the view shown.
    void showgrid();
    // Month and year from the lists.
    void meseanno();
    // Fills the month and year lists with today's month and year.
    void loadmesi();
    // The side of the view: income once "inc", expenses otherwise.
    data::BudgetSide lato() const;
    // The refresh after a save, a deletion or a creation: the view from its first row.
    void aggiorna_vista();
    // A failed read or write, told to the user.
    void segnala_errore(const QString& message);

    // --- Handlers --------------------------------------------------------------------------------

    void MSpe_Click();
    void MInc_Click();
    void Budmese_Click();
    void budanno_Click();
    void Toolbar1_ButtonClick(const QString& key) override;
    void BudAnalisi_Click();
    void MCap_Click();
    void MVoc_Click();
    void MMese_Click();
    void MConti_Click();

    // --- Controls of the window's frame ----------------------------------------------------------

    QComboBox* Budmese = nullptr;
    QComboBox* budanno = nullptr;
    // The view's panel: the title, the grid and the two frames under it.
    QFrame* PanGrid = nullptr;

    // --- State -----------------------------------------------------------------------------------

    // "spe" once the expenses view was opened, "inc" once the income view was; empty before.
    QString tipo_bud;
    // The month and year of the lists.
    int mese_bud = 0;
    int anno_bud = 0;

protected:
    void caricaArea() override;
    void disponiVista(const QRect& area) override;
    void closeOwnWindows() override;
    void openView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    void layOut();
    void apri_vista(data::BudgetSide side);

    VistaBudget* vista_ = nullptr;
    RegistrazioneBudget* registrazione_ = nullptr;
    PanVociCap* PanVociCap_ = nullptr;
    QPointer<budprt> analisi_;
};

// Registers the budget's window with the frame's openers.
void registra_budget();

}  // namespace vestaro
