#include "statements/prtmov1.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/busy_pointer.h"
#include "app/date_picker.h"
#include "app/errori.h"
#include "app/families/chiudi_finestre.h"
#include "app/impaginazione_report.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/stampa.h"
#include "data/flows_records.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"
#include "statements/graph3.h"

namespace vestaro {

using dbase::Dynaset;

prtmov1::prtmov1(QWidget* apertore)
    : FinestraReport(QStringLiteral("prtmov1"), QStringLiteral("Estratto di conto corrente"), apertore) {
    layOut();
    createMenus();
}

prtmov1::~prtmov1() {
    causale->lineEdit()->removeEventFilter(this);
    causale->removeEventFilter(this);
}

void prtmov1::layOut() {
    visore_pagine& v = visore();
    v.setCarattere(QStringLiteral("Courier"), 9.75);
    QFrame* desk = v.pan_desk();
    v.aggiungi_controllo(new QLabel(QStringLiteral("C/C n°"), desk));
    conto = new QComboBox(desk);
    conto->setObjectName(QStringLiteral("conto"));
    conto->setEditable(true);
    conto->setInsertPolicy(QComboBox::InsertAlphabetically);
    conto->setMinimumContentsLength(15);
    colora(conto, false);
    v.aggiungi_controllo(conto);
    connect(conto, &QComboBox::activated, this, &prtmov1::conto_Click);

    v.aggiungi_controllo(new QLabel(QStringLiteral("Causale"), desk));
    causale = new QComboBox(desk);
    causale->setObjectName(QStringLiteral("causale"));
    causale->setEditable(true);
    causale->setInsertPolicy(QComboBox::NoInsert);
    causale->setMinimumContentsLength(20);
    v.aggiungi_controllo(causale);
    connect(causale, &QComboBox::activated, this, &prtmov1::causale_Click);
    // Enter reaches the combo, which has the focus, or its box when the box was given the focus.
    causale->installEventFilter(this);
    causale->lineEdit()->installEventFilter(this);

    const PannelloPeriodo periodo = v.aggiungi_periodo(QStringLiteral("Periodo"));
    pnl_dadata = periodo.pnl_dadata;
    pnl_adata = periodo.pnl_adata;
    connect(periodo.coppia, &DatePair::periodChanged, this, &prtmov1::periodo_cambiato);
    // At the press's left, 600 twips above the bottom panel.
    for (DatePanel* panel : {pnl_dadata, pnl_adata}) selettore_estratto(panel, v, 0, -600, true);

    v.setPulsanti({{ComandoVisore::Grafico, QStringLiteral(" situazione in grafico "), [this] { grafico(); }},
                   {ComandoVisore::Stampa, QStringLiteral(" stampa Estratto c/c "), [this] { schedaprt(); }},
                   {ComandoVisore::Chiudi, QStringLiteral(" esci "), {}},
                   {ComandoVisore::Indietro, QStringLiteral(" sfoglia indietro "), {}},
                   {ComandoVisore::Avanti, QStringLiteral(" sfoglia avanti "), {}}});
}

void prtmov1::createMenus() {
    QMenuBar* barra = body()->menuBar();
    QMenu* menu = barra->addMenu(QStringLiteral("&Estratto di c/c"));
    QAction* chart = menu->addAction(QStringLiteral("Conto Corrente in &Grafico"));
    chart->setObjectName(QStringLiteral("MGraph"));
    connect(chart, &QAction::triggered, this, &prtmov1::grafico);
    QAction* print = menu->addAction(QStringLiteral("&Stampa"));
    print->setObjectName(QStringLiteral("MPrint"));
    connect(print, &QAction::triggered, this, &prtmov1::schedaprt);
    QAction* esci = menu->addAction(QStringLiteral("&Esci"));
    esci->setObjectName(QStringLiteral("MExit"));
    connect(esci, &QAction::triggered, this, [this] { chiudi_questa_finestra(this); });
    visore().setSwitchSize(menu_comuni_estratti(barra, this));
}

bool prtmov1::Load() {
    puntatore_attesa();
    TableHandles& t = tabelle();
    if (!apri_connessioni({&t.db_infocc, &t.db_t96mov, &t.db_open2, &t.db_caucc, &t.db_tr9fig})) {
        puntatore_normale();
        return false;
    }
    const QDate oggi = Clock::today();
    pnl_adata->setDate(oggi);
    if (!conti_aperti()) return false;
    QString ultimo;
    try {
        ultimo = data::lastShown(t.db_tr9fig, data::LastShown::Account);
    } catch (const dbase::DbError&) {
        // The account shown last is only remembered for convenience: without it none is proposed.
    }
    QDate primo;
    try {
        auto rs = Dynaset::open(t.db_t96mov,
                                QStringLiteral("select min(datareg) as primo from t96mov where conto = ?"),
                                {ultimo});
        if (!rs->eof()) primo = rs->value(0).toDate();
    } catch (const dbase::DbError&) {
        // Only the period proposed starts today then: the statement's own reading tells the failure.
    }
    pnl_dadata->setDate(primo.isValid() ? primo : oggi);
    carica_causali();
    intestazione_.periodo = testo_periodo(pnl_dadata->date(), pnl_adata->date());
    carica_conti(conto, intestazione_);
    leggi_condizioni();
    header_vid();
    puntatore_normale();
    return true;
}

void prtmov1::carica_causali() {
    causale->clear();
    try {
        auto rs = Dynaset::open(tabelle().db_caucc,
                                QStringLiteral("select distinct causale from caucc order by causale"));
        QStringList causali;
        for (; !rs->eof(); rs->moveNext())
            if (const QVariant v = rs->value(0); v.isValid()) causali << v.toString();
        causali.sort();
        causale->addItems(causali);
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
    }
    causale->setCurrentIndex(-1);
    causale->setEditText(QString());
}

void prtmov1::leggi_condizioni() {
    try {
        condizioni_ = leggi_condizioni_giorni(tabelle().db_open2, conto->currentText());
    } catch (const dbase::DbError& error) {
        // The value dates must not follow the conditions of the account shown before.
        condizioni_ = {};
        avvisa_errore(error);
    }
}

void prtmov1::header_vid() {
    visore_pagine& v = visore();
    v.Prt_data()->setText(QStringLiteral("Stampato  ") +
                          Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    v.Prt_Titolo()->setText(QStringLiteral("ESTRATTO del CONTO CORRENTE N° ") + conto->currentText());
    v.Prt_test1()->setText(QLatin1Char(' ') + intestazione_.periodo + QLatin1Char(' '));
    v.Prt_test2()->setText(QStringLiteral("TITOLARE : ") + stato().testata2 + QStringLiteral("  BANCA : ") +
                           stato().testata3);
    v.Prt_test3()->setText(kColonneEstratto);
}

bool prtmov1::leggi(Estratto& e) {
    std::unique_ptr<Dynaset> rs;
    const QString motivo = causale->currentText();
    try {
        rs = Dynaset::open(
            tabelle().db_t96mov, query_estratto(!motivo.isEmpty()),
            parametri_estratto(conto->currentText(), pnl_dadata->date(), pnl_adata->date(), motivo));
    } catch (const dbase::DbError& error) {
        // The build ends, and the user is told why the statement shows no movement.
        avvisa_errore(error);
        return true;
    }
    const int datareg = rs->fieldIndex(QStringLiteral("datareg"));
    const int dataval = rs->fieldIndex(QStringLiteral("dataval"));
    const int motivo_i = rs->fieldIndex(QStringLiteral("causale"));
    const int importo = rs->fieldIndex(QStringLiteral("importo"));
    const int daravere = rs->fieldIndex(QStringLiteral("daravere"));
    PausaEventi pausa([this] { return !interrompi_ && !rifare_; }, this);
    try {
        for (; !rs->eof(); rs->moveNext()) {
            if (!pausa.passo()) return false;
            aggiungi_movimento(e,
                               {rs->value(datareg), rs->value(dataval), rs->value(motivo_i),
                                rs->value(importo), rs->value(daravere)},
                               condizioni_);
        }
    } catch (const dbase::DbError& error) {
        // The movements read so far are shown; the user is told that the statement stops there.
        avvisa_errore(error);
    }
    return true;
}

void prtmov1::scheda(bool avvisa_vuoto) {
    if (al_lavoro()) {
        rifare_ = true;
        return;
    }
    const Lavoro lavoro = inizia_lavoro();
    if (!lavoro) return;
    do {
        rifare_ = false;
        puntatore_attesa();
        Estratto e;
        if (!leggi(e)) continue;
        if (e.movimenti.isEmpty() && avvisa_vuoto) {
            puntatore_normale();
            effetto_sonoro(QStringLiteral("MsgInfo"));
            msgBox(QStringLiteral("Non esistono operazioni in conto corrente!"), msg::Information,
                   QStringLiteral(" Attenzione : cambiare i parametri o chiudere la procedura"));
            break;
        }
        header_vid();
        estratto_ = e;
        if (e.movimenti.isEmpty()) {
            impaginazione_report vuota(visore(), 200);
            vuota.fine();
            puntatore_normale();
            effetto_sonoro(QStringLiteral("MsgInfo"));
            msgBox(kNessunMovimentoEstratto, msg::Critical,
                   QStringLiteral(" Attenzione : C/C n° ") + conto->currentText());
            continue;
        }
        pagine_estratto(visore(), e, Clock::today());
    } while (rifare_ && !interrompi_);
    puntatore_normale();
}

void prtmov1::conto_Click() {
    colora(conto, false);
    if (conto->currentText().isEmpty()) {
        rifiuta_conto(conto);
        return;
    }
    leggi_testate(intestazione_, conto->currentText());
    leggi_condizioni();
    scheda();
}

void prtmov1::causale_Click() { scheda(); }

void prtmov1::causale_Invio() { scheda(true); }

void prtmov1::periodo_cambiato() {
    intestazione_.periodo = testo_periodo(pnl_dadata->date(), pnl_adata->date());
    scheda();
}

void prtmov1::schedaprt() {
    if (conto->currentText().isEmpty()) {
        rifiuta_conto(conto);
        return;
    }
    {
        const Lavoro lavoro = inizia_lavoro();
        if (!lavoro) return;
        // What the screen shows is what is printed: the statement of the last build.
        const Estratto e = estratto_;
        const IntestazioneConto h = intestazione_;
        stampa_report(QStringLiteral("Estratto conto"), [&] { stampa_estratto(h, e, Clock::today()); });
    }
    if (rifare_) scheda();
}

void prtmov1::grafico() {
    if (conto->currentText().isEmpty()) {
        rifiuta_conto(conto);
        return;
    }
    grafico_ = apri_graph3(this, conto->currentText(), pnl_dadata->date().year());
}

void prtmov1::chiudi_archivi() {
    if (grafico_) grafico_->close();
}

void prtmov1::closeEvent(QCloseEvent* event) {
    if (al_lavoro()) interrompi_ = true;
    FinestraReport::closeEvent(event);
}

bool prtmov1::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == causale || watched == causale->lineEdit()) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            causale_Invio();
            return true;
        }
    }
    return FinestraReport::eventFilter(watched, event);
}

prtmov1* apri_prtmov1(QWidget* apertore) {
    auto* finestra = new prtmov1(apertore);
    if (!finestra->Load()) {
        delete finestra;
        return nullptr;
    }
    mostra_estratto(finestra, apertore);
    finestra->scheda();
    return finestra;
}

}  // namespace vestaro
