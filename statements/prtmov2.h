#pragma once

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

#include "app/families/visore_pagine.h"
#include "statements/comuni.h"
#include "statements/scalare.h"

class QAction;
class QComboBox;

namespace vestaro {

class DatePanel;

// The interest statement ("Rendiconto Interessi") of one current account: its movements by value
// date with balances, days, numbers and interest, the creditor and debtor blocks, page by page.
class prtmov2 : public FinestraReport {
    Q_OBJECT

public:
    explicit prtmov2(QWidget* apertore);
    ~prtmov2() override;

    // The load's checks and choices; false, after its message, when there is no account or no
    // movement at all: the window is not to be shown.
    bool Load();

    // --- Public procedures ------------------------------------------------------------------------
    void header_vid();
    void schedaprt();
    // Computes the statement of the chosen account and period and pages it on screen; a request
    // while one runs is done again once it ends.
    void scheda();

    // --- Handlers ---------------------------------------------------------------------------------
    void conto_Click();
    void periodo_cambiato();
    void dataint_scelta();

    // --- Controls, for the tests ------------------------------------------------------------------
    QComboBox* conto = nullptr;
    DatePanel* pnl_dadata = nullptr;
    DatePanel* pnl_adata = nullptr;
    DatePanel* pnl_dataint = nullptr;
    QAction* MPrint = nullptr;

    const IntestazioneConto& intestazione() const { return intestazione_; }

protected:
    void chiudi_archivi() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layOut();
    void createMenus();
    // The statement's lines; none when the account has no movement up to the to-date; nullopt when
    // the build stopped or the scratch tables could not be written (its message said so).
    std::optional<QVector<LineaScalare>> calcola(bool a_video);

    IntestazioneConto intestazione_;
    bool rifare_ = false;      // a rebuild was asked for while one ran
    bool interrompi_ = false;  // the window closes: the build under way stops
};

// Opens the interest statement over the money-flows window; null when its load refused.
prtmov2* apri_prtmov2(QWidget* apertore);

}  // namespace vestaro
