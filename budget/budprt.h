#pragma once

#include <QString>
#include <array>

#include "app/families/visore_pagine.h"
#include "budget/analisi.h"

class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vestaro {

class budget;

// The comparative analysis ("ANALISI COMPARATIVA"): planned against actual amounts chapter by
// chapter, every month from one onward or chosen months of two years, page by page, with its print.
// While it is shown the budget window is hidden.
class budprt : public FinestraReport {
    Q_OBJECT

public:
    explicit budprt(budget* finestra_budget, QWidget* parent = nullptr);
    ~budprt() override;

    // The opening: the lists, the first report from the budget window's month, then the window shown
    // and the budget window hidden; with nothing to show the window closes again at once and false is
    // returned.
    bool Load();

    // --- Procedures ------------------------------------------------------------------------------

    void loadmesi();
    // Month and year from the lists; the four boxes preset with that month of the year before and of
    // the year chosen.
    void meseanno();
    void header_vid();
    // Builds the screen pages of the report asked last; false when its query found no row.
    bool scheda();
    // Prints the report shown, as it was asked.
    void schedaprt();

    // --- Handlers --------------------------------------------------------------------------------

    // 0 "Situazione dal", 1 "Confronto" (also Enter in one of the four boxes).
    void Opt_Click(int index);
    void Budmese_Click();
    void budanno_Click();
    void MMese_Click();
    void MConti_Click();

    // --- Controls --------------------------------------------------------------------------------

    QComboBox* Budmese = nullptr;
    QComboBox* budanno = nullptr;
    QLineEdit* meseda = nullptr;
    QLineEdit* annoda = nullptr;
    QLineEdit* mesea = nullptr;
    QLineEdit* annoa = nullptr;
    std::array<QRadioButton*, 2> Opt{};
    QAction* MMese = nullptr;
    QAction* MConti = nullptr;

    // --- State -----------------------------------------------------------------------------------

    int mese_bud = 0;
    int anno_bud = 0;
    // The report shown, as it was asked: its print asks the same.
    const RichiestaAnalisi& richiesta() const { return richiesta_; }
    bool caricamento() const { return caricamento_; }

private:
    void createMenus();
    void createControls();
    RichiestaAnalisi situazione() const;
    // Runs the report's query; false when it failed (told to the user).
    bool leggi(const RichiestaAnalisi& richiesta, std::vector<VoceAnalisi>& voci) const;

    budget* budget_;
    RichiestaAnalisi richiesta_;
    bool caricamento_ = false;
};

}  // namespace vestaro
