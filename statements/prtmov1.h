#pragma once

#include <QDate>
#include <QPointer>
#include <QString>

#include "app/families/visore_pagine.h"
#include "statements/comuni.h"
#include "statements/estratto_conto.h"

class QAction;
class QComboBox;

namespace vestaro {

class DatePanel;

// The account statement ("Estratto di conto corrente"): one account's movements of a period, of one
// reason or all, with the value-date check column, the totals and the balance, page by page.
class prtmov1 : public FinestraReport {
    Q_OBJECT

public:
    explicit prtmov1(QWidget* apertore);
    ~prtmov1() override;

    // The load's checks and choices; false, after its message, when there is no account.
    bool Load();

    // --- Public procedures ------------------------------------------------------------------------
    void header_vid();
    void schedaprt();
    // Builds the statement of the chosen account, period and reason on screen. With avvisa_vuoto a
    // period without movements keeps the statement shown and says so (Enter in the reason box).
    void scheda(bool avvisa_vuoto = false);

    // --- Handlers ---------------------------------------------------------------------------------
    void conto_Click();
    void causale_Click();
    void causale_Invio();
    void periodo_cambiato();
    // The chart button: the account's twelve-month chart in place of this window.
    void grafico();

    // --- Controls, for the tests ------------------------------------------------------------------
    QComboBox* conto = nullptr;
    QComboBox* causale = nullptr;
    DatePanel* pnl_dadata = nullptr;
    DatePanel* pnl_adata = nullptr;

    // The statement shown: its lines and sums.
    const Estratto& estratto() const { return estratto_; }
    const IntestazioneConto& intestazione() const { return intestazione_; }

protected:
    // The chart opened from here closes with this window.
    void chiudi_archivi() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void createMenus();
    void carica_causali();
    void leggi_condizioni();
    // Reads the statement of the account, period and reason shown; false when the build stopped.
    bool leggi(Estratto& estratto);

    IntestazioneConto intestazione_;
    CondizioniGiorni condizioni_;
    Estratto estratto_;
    bool rifare_ = false;
    bool interrompi_ = false;
    QPointer<QWidget> grafico_;
};

// Opens the account statement over the money-flows window; null when its load refused.
prtmov1* apri_prtmov1(QWidget* apertore);

}  // namespace vestaro
