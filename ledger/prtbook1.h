#pragma once

#include <QDate>
#include <QString>
#include <memory>

#include "app/families/visore_pagine.h"
#include "ledger/registrazioni_report.h"

class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;

namespace vestaro {

class DatePanel;
class Home;
class SelettoreTitolare;

// --- The trial balance's lines and pages, without the window -----------------------------------------

// The sums of one side, "D" expenses and "A" income, of a group or of the whole report.
struct SommeBilancino {
    double dare = 0;
    double avere = 0;
    // An entry's importo on its side ("A" income, anything else an expense), pending ones in full.
    void aggiungi(const RegistrazioneReport& r);
};

// The screen lines, 80 characters each (columns from 1): group heading, entry, partial totals,
// totals, balance. Amounts are right-aligned in 13 columns, "*" across them when they do not fit.
QString riga_gruppo_bilancino(bool per_capitoli, const QString& nome);
QString riga_registrazione_bilancino(const RegistrazioneReport& r, bool per_capitoli);
// A side's partial total (avere: income); senza_etichetta under an expense partial total.
QString riga_parziale_bilancino(bool avere, double somma, bool senza_etichetta);
QString riga_totale_bilancino(bool avere, double somma, bool senza_etichetta);
QString riga_saldo_bilancino(const SommeBilancino& totali);
// The printed forms of the lines that differ from the screen's (the others are printed behind a
// margin of 7): amounts in columns 46-58 and the letter in 74.
QString riga_parziale_stampa(bool avere, double somma, bool senza_etichetta);
QString riga_totale_spese_stampa(double somma);

// The column headings: the screen's follows the grouping; the printed one is fixed.
QString intestazione_bilancino(bool per_capitoli);
inline const QString kIntestazioneStampaBilancino =
    QStringLiteral("       DATA      VOCE                           IMPORTO      RESIDUO S");

// Builds the trial balance of the entries into the viewer's pages, grouped by chapter or by item:
// a heading and the partial totals of each group, then the totals and the balance. An empty
// source leaves one empty page. prosegui is asked before each entry; false stops the build (false
// is returned).
bool scheda_bilancino(visore_pagine& visore, SorgenteRegistrazioni& registrazioni, bool per_capitoli,
                      const Prosegui& prosegui = {});

// The printed trial balance's headings.
struct IntestazioneBilancino {
    bool consolidato = false;
    QString titolare;   // the holder combo's text
    QString selezione;  // "Tutti i Movimenti" ...
    QString periodo;    // " dal ... al ..."
};
// Prints one copy after its print date: headings, then the entries as on screen, or the line saying
// there are none.
void stampa_bilancino(const IntestazioneBilancino& intestazione, SorgenteRegistrazioni& registrazioni,
                      bool per_capitoli);

// The selection of the report: which entries by their state ("Saldato" and "Impegni").
struct FiltroBilancino {
    bool consolidato = false;
    double tit = 0;
    QDate dadata;
    QDate adata;
    bool per_capitoli = true;
    QString selettore;  // a chapter or an item (bound); empty: all
    bool saldato = false;
    bool impegni = false;
};
// The query and its bound value: the holder, the period, the chapter or item, the state, ordered by
// group and date.
QString query_bilancino(const FiltroBilancino& filtro);
// "Tutte le Partite Saldate", "Tutti gli Impegni" or "Tutti i Movimenti".
QString testo_selezione_bilancino(bool saldato, bool impegni);
// The default period: from the first of last month to the first of the month three months on.
std::pair<QDate, QDate> periodo_bilancino(const QDate& oggi);

// --- The window ------------------------------------------------------------------------------------

// The trial balance ("Bilancino di Verifica"): the entries of a period by chapter or by item, with
// each group's partial totals, the totals and the balance, page by page; the charts open from it.
class prtbook1 : public FinestraReport {
    Q_OBJECT

public:
    explicit prtbook1(QWidget* home);
    ~prtbook1() override;

    void Load();

    // --- Public procedures ------------------------------------------------------------------------
    // Queries the entries the controls select and rebuilds headings and pages; an empty result
    // says so and leaves them as they were. A request while a build runs stops it and starts again.
    void filtra_cmd();
    void OpenTIT();
    void chktit();
    void header_vid();
    void schedaprt();

    // --- Handlers ---------------------------------------------------------------------------------
    void Titolare_Click();
    void Titolare_Invio(bool vuoto);
    void fattosi_Click();
    void fattono_Click();
    void SelCmd_Click();
    void vox_Click();
    void MGraph_Click();
    void periodo_cambiato();

    // --- Controls and state, for the tests --------------------------------------------------------
    QComboBox* Titolare = nullptr;
    QComboBox* vox = nullptr;
    QPushButton* SelCmd = nullptr;
    QCheckBox* fattosi = nullptr;
    QCheckBox* fattono = nullptr;
    DatePanel* pnl_dadata = nullptr;
    DatePanel* pnl_adata = nullptr;
    QAction* MCap_order = nullptr;
    QAction* MCons = nullptr;
    QAction* MPrev = nullptr;
    QAction* MGraph = nullptr;
    QAction* MBil_Print = nullptr;

    bool per_capitoli() const { return per_capitoli_ == 1; }
    const QString& testo_selezione() const { return testo_selezione_; }
    const QString& testo_periodo() const { return testo_periodo_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void layOut();
    void loadvox(const QString& tipo);
    void imposta_periodo();
    FiltroBilancino filtro() const;
    // Opens the query into the current result; a query the engine refuses leaves the one before.
    // The entries of the filter into rs_; false, told and with no entries, when they cannot be read.
    bool interroga(const FiltroBilancino& filtro);
    // Builds the pages of the current result: false when a request or the closing stopped it.
    bool scheda();
    void selezione_cambiata();

    SelettoreTitolare* selettore_ = nullptr;
    int per_capitoli_ = 1;
    QString testo_selezione_;
    QString testo_periodo_;
    std::unique_ptr<dbase::Dynaset> rs_;
    bool rifare_ = false;
    bool interrompi_ = false;
};

// Opens the trial balance from the ledger window, which hides while it lives.
prtbook1* apri_prtbook1(Home& home);

}  // namespace vestaro
