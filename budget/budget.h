#pragma once

#include <QAbstractTableModel>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/areas.h"
#include "budget/vista_mese.h"
#include "platform/dbase/dynaset.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;

namespace vestaro {

class Calcolatrice;
class PanVociCap;
class budprt;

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

// The budget area window: the month's plan of one side by chapter beside the actual amounts, with
// the deviations and the six totals, the entry of a row, the automatic creation of a month, the
// chart's chapters and items, the two prints and the comparative analysis.
class budget : public AreaWindow {
    Q_OBJECT

public:
    explicit budget(QWidget* parent = nullptr);
    ~budget() override;

    void Load() override;
    QWidget* clipBox() const override;
    QWidget* areaPicture() const override;
    Calcolatrice* tastiera() const override { return calcolatrice; }

    // --- Procedures ------------------------------------------------------------------------------

    // The grid's columns and headings.
    void showgrid();
    // The month's totals, both sides.
    void totali();
    // The six totals into their labels.
    void scrivetot();
    // Month and year from the lists.
    void meseanno();
    // Fills the month and year lists with today's month and year.
    void loadmesi();
    // Fills the grid from the view's query.
    void loadgrid();
    // Fills the registration frame's chapter list.
    void loadcapit();
    // Writes the registration frame's row.
    void savebud();
    // The record of the grid row riga_sel becomes the frame's row.
    void verriga();
    // Adds the chart's chapters the month's side does not hold yet.
    void crea_capitoli();

    // --- Handlers --------------------------------------------------------------------------------

    void MSpe_Click();
    void MInc_Click();
    void Budmese_Click();
    void budanno_Click();
    void Toolbar1_ButtonClick(const QString& key);
    void BudAnalisi_Click();
    void MCap_Click();
    void MVoc_Click();
    void MMese_Click();
    void MConti_Click();
    // A left press on a grid cell, the row counted from 1 (the heading is row 0).
    void Grid1_Press(int riga, int colonna);
    // The registration buttons: 0 save, 1 delete, 2 close, 3 new chapter, 4 automatic creation.
    void shut_Click(int index);
    void Form_Resize();

    // --- Controls --------------------------------------------------------------------------------

    QToolBar* Toolbar1 = nullptr;
    QComboBox* Budmese = nullptr;
    QComboBox* budanno = nullptr;
    QLabel* imgback = nullptr;
    QFrame* PanGrid = nullptr;
    QLabel* Titolo = nullptr;
    QTableView* Grid1 = nullptr;
    QGroupBox* FramReg = nullptr;
    QLabel* mesean = nullptr;
    QComboBox* Capit = nullptr;
    QLineEdit* prev = nullptr;
    QLineEdit* cons = nullptr;
    std::array<QPushButton*, 5> shut{};
    std::array<QLabel*, 2> ipertesreg{};
    QGroupBox* FramOpen = nullptr;
    QFrame* VideoClip = nullptr;
    QLabel* img_sfondo = nullptr;
    QWidget* pctVideo = nullptr;
    Calcolatrice* calcolatrice = nullptr;
    QFrame* Pan_Fram = nullptr;
    QGroupBox* FramPrev = nullptr;
    QGroupBox* FramCons = nullptr;
    QLabel* sdoincpre = nullptr;
    QLabel* sdospepre = nullptr;
    QLabel* saldopre = nullptr;
    QLabel* sdoinc = nullptr;
    QLabel* sdospe = nullptr;
    QLabel* saldo = nullptr;
    PanVociCap* pannelloVoci() const { return PanVociCap_; }

    // --- State -----------------------------------------------------------------------------------

    // "spe" once the expenses view was opened, "inc" once the income view was; empty before.
    QString tipo_bud;
    // 1: a save adds a row; 2: it rewrites the frame's row; 0 before the frame first opened.
    int modo_bud = 0;
    // The month and year of the lists.
    int mese_bud = 0;
    int anno_bud = 0;

    ModelloBudget* griglia() const { return griglia_; }
    const TotaliBudget& totali_mese() const { return totali_; }
    // The month view's result: the window's own.
    dbase::Dynaset* rs_budget() const { return rs_budget_.get(); }
    // The record the registration frame holds: the row picked, or the row its last save wrote.
    std::optional<dbase::Dynaset::Bookmark> riga_registrata() const { return riga_; }
    // The hint texts, 1 to 5 at 0 to 4.
    const std::array<QString, 5>& suggerimenti() const { return suggerimenti_; }
    // The analysis window while it is open.
    budprt* analisi() const;
    QAction* toolbarButton(const QString& key) const;
    // The grid's height while the registration frame is closed and while it is open.
    static int altezzaGriglia(bool frameOpen);

protected:
    void closeOwnWindows() override;
    void openView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    void layOut();
    QWidget* createGridPanel();
    QWidget* createEntryFrame();
    QWidget* createSidePanel();
    QWidget* createTotalsPanel();

    data::BudgetSide lato() const;
    void apri_vista(data::BudgetSide side);
    // The refresh after a save, a deletion or a creation.
    void aggiorna_vista();
    void apri_registrazione();
    void chiudi_registrazione();
    void prepara_nuova();
    void rifiuta(QWidget* field);
    void segnala_errore(const QString& message);

    QWidget* client_ = nullptr;
    std::map<QString, QAction*> buttons_;
    QPixmap immagine_area_;
    QPixmap immagine_desktop_;
    ModelloBudget* griglia_ = nullptr;
    PanVociCap* PanVociCap_ = nullptr;
    std::unique_ptr<dbase::Dynaset> rs_budget_;
    std::optional<dbase::Dynaset::Bookmark> riga_;
    TotaliBudget totali_;
    std::array<QString, 5> suggerimenti_;
    QPointer<budprt> analisi_;
};

// Registers the budget's window with the frame's openers.
void registra_budget();

}  // namespace vestaro
