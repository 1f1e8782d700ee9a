#pragma once

#include <QColor>
#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "app/families/visore_pagine.h"
#include "app/finestre_collegate.h"
#include "data/ledger_records.h"

class QAction;
class QComboBox;

namespace vestaro {

class DatePanel;

// --- The lines, without the windows ----------------------------------------------------------------

// Where a line is meant for: the debit-card statement places its printed columns otherwise.
enum class Supporto { Schermo, Stampa };

// An operation as the statements read it; a Null field leaves its columns blank.
struct Operazione {
    QVariant datareg;
    QVariant dataval;  // debit card
    QVariant importo;
    QVariant spese;     // credit card
    QVariant testo1;    // assegni (debit card), desc (credit card), rif (cash)
    QVariant testo2;    // note (debit card), rif (credit card)
    QVariant daravere;  // cash
};

// The statement lines, 80 characters each: values in columns, a figure the column cannot hold
// filled with "*", a text longer than its column cut.
QString riga_banco(const Operazione& o, Supporto supporto);
QString riga_carta(const Operazione& o);
QString riga_cassa(const Operazione& o);
QString totali_banco(double importo, Supporto supporto);
QString totali_carta(double importo, double spese);
// The cash balance without its sign, then "  A" above zero, "  D" at zero or below.
QString totali_cassa(double saldo);

// The sums of a statement, kept as its rows are built.
struct TotaliOperazioni {
    double importo = 0;
    double spese = 0;
    double saldo = 0;  // cash: "A" adds, anything else subtracts
};

// The statement on screen: one line per row tested for full pages, then a blank line and the
// totals line ending the last page.
void pagine_operazioni(visore_pagine& visore, int divisore, const QStringList& righe, const QString& totali);

// --- The windows -------------------------------------------------------------------------------------

// What the three like statement windows share: a choice list (a card or a holder), the period handed
// by the window that opened them, the heading panels, the statement built page by page and printed.
class EstrattoOperazioni : public FinestraReport {
    Q_OBJECT

public:
    // How one window of the three differs from the others.
    struct Aspetto {
        QString nome;  // the window's name
        QString caption;
        QString etichetta;   // the choice list's label
        QColor colore;       // ... its text colour
        int divisore = 140;  // twips per screen line
        bool sola_lettura = false;
        QString nessun_registro;  // the message when the registry is empty
        int stile_registro = 0;
        QString suono_registro;
        QString titolo_vuoto;  // the empty period's message title, before the choice
        QString colonne;       // Prt_test3
        QString colonne_stampa;
        QString documento;  // the print job's name
    };

    ~EstrattoOperazioni() override;

    // The load: the period the opener handed (today without one), the registry (none: its message,
    // and false: the window is not shown), the list filled and the last choice selected, which builds
    // its statement.
    bool Load(const ContestoCollegata& contesto);
    // The last choice selected in the list, as a user's choice; nothing when it is not listed (blank
    // headings and an empty page until the user chooses).
    void preseleziona();

    // --- Public procedures ------------------------------------------------------------------------
    void header_vid();
    void scheda();
    void schedaprt();

    // --- Handlers ---------------------------------------------------------------------------------
    void scelta_Click();
    void periodo_cambiato();

    // --- Controls, for the tests ------------------------------------------------------------------
    QComboBox* scelta = nullptr;  // Banco, Carta_add or Tit_cassa
    DatePanel* pnl_dadata = nullptr;
    DatePanel* pnl_adata = nullptr;
    QAction* MPrint = nullptr;
    QAction* MGraph = nullptr;  // the cash window's chart item

    // The rows of the last selection and the totals of the last build.
    const std::vector<Operazione>& operazioni() const { return operazioni_; }
    const TotaliOperazioni& totali() const { return totali_; }

protected:
    EstrattoOperazioni(const Aspetto& aspetto, QWidget* apertore);

    // Set by a window's constructor: false when its table connections could not be opened (the user
    // was told why), and the window does not load.
    bool archivi_aperti_ = true;

    // The registry's entries for the list; throws dbase::DbError.
    virtual QStringList elenco() = 0;
    // The entry selected at load; empty for none.
    virtual QString preselezione() = 0;
    // The selection of an entry: its account or holder found and the rows of the period read into
    // operazioni. False when nothing is found: no rows are read.
    virtual bool seleziona(const QString& voce) = 0;
    // The cash window redraws nothing for a holder it cannot find.
    virtual bool ridisegna_senza_scelta() const { return true; }
    virtual QString riga(const Operazione& o, Supporto supporto) const = 0;
    virtual void somma(TotaliOperazioni& t, const Operazione& o) const = 0;
    virtual QString riga_totali(const TotaliOperazioni& t, Supporto supporto) const = 0;
    // Prt_test1 and Prt_test2.
    virtual QString intestazione1() const = 0;
    virtual QString intestazione2() const = 0;
    // The printed title lines before the period (steps b and c).
    virtual void stampa_titoli() const = 0;
    // The indent of the no-operation line in print.
    virtual int rientro_nessuna() const { return 7; }
    // The totals line printed: PrtCards ends it with two empty lines.
    virtual QString totali_stampati(const TotaliOperazioni& t) const {
        return riga_totali(t, Supporto::Stampa);
    }

    void createMenu(const QString& menu, const QString& stampa_nome, const QString& esci_nome,
                    bool con_grafico = false);
    // The buttons: close, print, [chart,] back, forward.
    void crea_pulsanti(bool con_grafico);
    virtual void grafico() {}
    void chiudi_archivi() override;

    // Reads rows of a query into operazioni; a failed query leaves them as they were.
    void leggi(const data::Db& db, const QString& sql, const QVariantList& parametri,
               const std::vector<QString>& campi);

    std::vector<Operazione> operazioni_;
    QPointer<QWidget> grafico_;  // the chart opened from the window, closed with it

private:
    void layOut();
    QString periodo_titolo() const;

    Aspetto aspetto_;
    TotaliOperazioni totali_;
};

// Opens a statement window over its opener (the money-flows window) on what the opener handed: its
// load, then shown in its place, then its last choice selected. Null when the load refused (the
// window is deleted unseen).
EstrattoOperazioni* apri_estratto(EstrattoOperazioni* finestra, QWidget* apertore,
                                  const ContestoCollegata& contesto);

}  // namespace vestaro
