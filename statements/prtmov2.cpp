/*
 * Drives the window that shows and prints one account's interest statement. Load opens the tables
 * and sets the starting choices; a change of account or date then refreshes the header and calls
 * scheda. There calcola runs the movements through CalcoloScalare, passes the totals by rate
 * through two scratch tables and returns the lines to be paged. Printing uses calcola as well,
 * without paging its result on screen. Events can arrive in the middle of a count: rifare_ asks
 * for another pass, and interrompi_ ends the work because the window is closing.
 */
#include "statements/prtmov2.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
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
#include "data/statements_tables.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

using dbase::Dynaset;

prtmov2::prtmov2(QWidget* apertore)
    : FinestraReport(QStringLiteral("prtmov2"), QStringLiteral("Rendiconto Interessi"), apertore) {
    layOut();
    createMenus();
}

prtmov2::~prtmov2() = default;

void prtmov2::layOut() {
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
    // The activated signal comes from a user's choice and not from filling the box in code, so
    // Load can fill the list without starting a build.
    connect(conto, &QComboBox::activated, this, &prtmov2::conto_Click);

    const PannelloPeriodo periodo = v.aggiungi_periodo(QStringLiteral("Periodo"));
    pnl_dadata = periodo.pnl_dadata;
    pnl_adata = periodo.pnl_adata;
    // The two period dates report through the pair's one signal. The interest date stays outside
    // the pair because dataint_scelta must compare it with the to-date before a rebuild.
    connect(periodo.coppia, &DatePair::periodChanged, this, &prtmov2::periodo_cambiato);

    v.aggiungi_controllo(new QLabel(QStringLiteral("Interessi al ..."), desk));
    pnl_dataint = new DatePanel(desk);
    pnl_dataint->setObjectName(QStringLiteral("pnl_dataint"));
    pnl_dataint->setPaired(true);
    v.aggiungi_controllo(pnl_dataint);
    connect(pnl_dataint, &DatePanel::picked, this, &prtmov2::dataint_scelta);
    // At the press's left, 600 twips above the bottom panel.
    for (DatePanel* panel : {pnl_dadata, pnl_adata, pnl_dataint}) selettore_estratto(panel, v, 0, -600, true);

    v.setPulsanti({{ComandoVisore::Stampa, QStringLiteral(" stampa Scalare "), [this] { schedaprt(); }},
                   {ComandoVisore::Chiudi, QStringLiteral(" esci "), {}},
                   {ComandoVisore::Indietro, QStringLiteral(" sfoglia indietro "), {}},
                   {ComandoVisore::Avanti, QStringLiteral(" sfoglia avanti "), {}}});
}

void prtmov2::createMenus() {
    QMenuBar* barra = body()->menuBar();
    QMenu* menu = barra->addMenu(QStringLiteral("&Scalare di c/c"));
    menu->setObjectName(QStringLiteral("MExit"));
    MPrint = menu->addAction(QStringLiteral("&Stampa"));
    MPrint->setObjectName(QStringLiteral("MPrint"));
    connect(MPrint, &QAction::triggered, this, &prtmov2::schedaprt);
    QAction* esci = menu->addAction(QStringLiteral("&Esci"));
    esci->setObjectName(QStringLiteral("MEsci"));
    connect(esci, &QAction::triggered, this, [this] { chiudi_questa_finestra(this); });
    visore().setSwitchSize(menu_comuni_estratti(barra, this));
}

// The to-date and the interest date start at today, the from-date at the oldest value date not
// after today. No dated movement then lies before the period, so the first statement opens without
// a carried-forward row.
bool prtmov2::Load() {
    puntatore_attesa();
    TableHandles& t = tabelle();
    if (!apri_connessioni({&t.db_infocc, &t.db_t96mov, &t.db_open1, &t.db_tr9fig, &t.db_cre, &t.db_deb})) {
        puntatore_normale();
        return false;
    }
    const QDate oggi = Clock::today();
    pnl_adata->setDate(oggi);
    pnl_dataint->setDate(oggi);
    if (!conti_aperti()) return false;
    QDate primo;
    try {
        auto rs = Dynaset::open(t.db_t96mov,
                                QStringLiteral("select min(dataval) as primo from t96mov "
                                               "where datevalue([dataval]) <= datevalue(?)"),
                                {oggi});
        if (!rs->eof()) primo = rs->value(0).toDate();
    } catch (const dbase::DbError& error) {
        // Movements that cannot be read are not missing ones: the user is told why.
        puntatore_normale();
        avvisa_errore(error);
        return false;
    }
    // A select of min() gives one row even when no movement matches, with a null in it. The null
    // becomes an invalid date, so this test finds the empty case, which eof() would miss.
    if (!primo.isValid()) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(QStringLiteral("Non esistono movimenti di Conto Corrente"), msg::Exclamation,
               QStringLiteral(" Procedura annullata "));
        puntatore_normale();
        return false;
    }
    pnl_dadata->setDate(primo);
    intestazione_.periodo = testo_periodo(pnl_dadata->date(), pnl_adata->date());
    carica_conti(conto, intestazione_);
    header_vid();
    puntatore_normale();
    return true;
}

void prtmov2::header_vid() {
    visore_pagine& v = visore();
    v.Prt_data()->setText(QStringLiteral("Stampato  ") +
                          Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    v.Prt_Titolo()->setText(QStringLiteral("CALCOLO SCALARE del CONTO CORRENTE N°") + conto->currentText());
    v.Prt_test1()->setText(QLatin1Char(' ') + intestazione_.periodo + QLatin1Char(' '));
    v.Prt_test2()->setText(QStringLiteral("TITOLARE : ") + stato().testata2 + QStringLiteral("  BANCA : ") +
                           stato().testata3);
    v.Prt_test3()->setText(kColonneScalare);
}

// An empty account is refused before the headings or the statement change. Otherwise the headings
// are read first, since header_vid and then the build follow from them.
void prtmov2::conto_Click() {
    colora(conto, false);
    if (conto->currentText().isEmpty()) {
        rifiuta_conto(conto);
        return;
    }
    leggi_testate(intestazione_, conto->currentText());
    header_vid();
    scheda();
}

void prtmov2::periodo_cambiato() {
    intestazione_.periodo = testo_periodo(pnl_dadata->date(), pnl_adata->date());
    header_vid();
    scheda();
}

void prtmov2::dataint_scelta() {
    // An interest date equal to the to-date is accepted, which is how Load sets the two; an
    // earlier one is refused and starts no rebuild.
    if (pnl_dataint->date() < pnl_adata->date()) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("La [Data Interessi] deve essere successiva [Alla data]"), msg::Information,
               QStringLiteral(" Data errata"));
        pnl_dataint->setBackColour(DatePanel::kRefusedColour);
        return;
    }
    periodo_cambiato();
}

// Shared by screen and print. Conditions and movements are read first, then the rows are computed,
// then the blocks by rate are added. An empty vector means no movements; nullopt means a stop or a
// failure, and a failure has already shown its message.
std::optional<QVector<LineaScalare>> prtmov2::calcola(bool a_video) {
    TableHandles& t = tabelle();
    const QString numero = conto->currentText();
    const QString titolo = QStringLiteral(" Attenzione : C/C n° ") + numero;
    QVector<CondizioneTasso> credito;
    QVector<CondizioneTasso> debito;
    // A count that cannot read every movement, condition and number is no count: interest worked out
    // on a part would pass for the account's. The user is told, and nothing is shown or printed.
    const auto non_completato = [&](const dbase::DbError& e) {
        // The screen is emptied so that the previous figures do not remain under a header that
        // already names the new choice. A failed print leaves the pages alone.
        if (a_video) {
            impaginazione_report vuota(visore(), 200);
            vuota.fine();
        }
        puntatore_normale();
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(
            QStringList{QStringLiteral("Il conteggio degli interessi non è stato completato:"), e.message()},
            msg::Critical, titolo);
        return std::optional<QVector<LineaScalare>>();
    };
    std::unique_ptr<Dynaset> rs;
    try {
        credito = leggi_condizioni_tasso(t.db_open1, numero, QStringLiteral("c"));
        debito = leggi_condizioni_tasso(t.db_open1, numero, QStringLiteral("d"));
        rs = Dynaset::open(t.db_t96mov, query_scalare(), parametri_scalare(numero, pnl_adata->date()));
    } catch (const dbase::DbError& e) {
        return non_completato(e);
    }
    CalcoloScalare calcolo(pnl_dadata->date(), pnl_dataint->date(), std::move(credito), std::move(debito));
    const int dataval = rs->fieldIndex(QStringLiteral("dataval"));
    const int daravere = rs->fieldIndex(QStringLiteral("daravere"));
    const int importo = rs->fieldIndex(QStringLiteral("importo"));
    calcolo.riserva(rs->recordCount());
    // passo() goes by this condition on each movement. Closing the window stops either kind of
    // count; a rebuild request stops a screen count, whose result would be out of date, while a
    // print runs on and schedaprt answers the request afterwards.
    PausaEventi pausa([this, a_video] { return !interrompi_ && !(a_video && rifare_); }, this);
    try {
        for (; !rs->eof(); rs->moveNext()) {
            if (!pausa.passo()) return std::nullopt;
            calcolo.aggiungi({rs->value(dataval).toDate(),
                              rs->value(daravere).toString() == data::kWithdrawal,
                              rs->value(importo).toDouble()});
        }
    } catch (const dbase::DbError& e) {
        return non_completato(e);
    }
    rs.reset();
    calcolo.chiudi();
    // The count includes the carried-forward row, so an account whose movements all precede the
    // from-date still gets a statement.
    if (calcolo.movimenti() == 0) return QVector<LineaScalare>();
    QVector<LineaScalare> righe = calcolo.righe();
    try {
        // The totals are written and then read back, which returns them sorted by rate for the
        // blocks.
        scrivi_numeri(t.db_cre, t.db_deb, calcolo.numeri_credito(), calcolo.numeri_debito());
        righe += blocchi_interessi(leggi_numeri(t.db_cre, data::kCreTable),
                                   leggi_numeri(t.db_deb, data::kDebTable), calcolo.ritenuta(),
                                   pnl_dataint->date());
    } catch (const dbase::DbError& e) {
        return non_completato(e);
    }
    return righe;
}

void prtmov2::scheda() {
    if (al_lavoro()) {
        rifare_ = true;
        return;
    }
    const Lavoro lavoro = inizia_lavoro();
    if (!lavoro) return;
    do {
        // Cleared before the count, not after it, so that a request arriving during the count is
        // still set at the loop's test.
        rifare_ = false;
        puntatore_attesa();
        const std::optional<QVector<LineaScalare>> righe = calcola(true);
        if (interrompi_) break;
        // In this loop continue jumps to the test below: a pass dropped for a new request runs
        // again, while a failed one ends the loop unless a request is waiting.
        if (!righe) continue;
        if (righe->isEmpty()) {
            impaginazione_report vuota(visore(), 200);
            vuota.fine();
            puntatore_normale();
            effetto_sonoro(QStringLiteral("MsgInfo"));
            msgBox(kNessunMovimentoScalare, msg::Critical,
                   QStringLiteral(" Attenzione : C/C n° ") + conto->currentText());
            continue;
        }
        pagine_scalare(visore(), *righe);
    } while (rifare_ && !interrompi_);
    puntatore_normale();
}

void prtmov2::schedaprt() {
    if (conto->currentText().isEmpty()) {
        rifiuta_conto(conto);
        return;
    }
    {
        // This guard lives in an inner block so that the work has ended before scheda() is called
        // below. With work still marked as running, scheda would set rifare_ again and return
        // without building.
        const Lavoro lavoro = inizia_lavoro();
        if (!lavoro) return;
        puntatore_attesa();
        const std::optional<QVector<LineaScalare>> righe = calcola(false);
        puntatore_normale();
        if (!righe) return;
        stampa_report(QStringLiteral("Rendiconto Interessi"), [&] { stampa_scalare(intestazione_, *righe); });
    }
    if (rifare_) scheda();
}

void prtmov2::chiudi_archivi() {
    TableHandles& t = tabelle();
    // Just the two scratch tables are closed here; the other handles that Load opened are left as
    // they are. Resetting the pointers lets scrivi_numeri recognise closed tables.
    for (TableHandles::Db* db : {&t.db_cre, &t.db_deb}) {
        if (*db) (*db)->close();
        db->reset();
    }
}

void prtmov2::closeEvent(QCloseEvent* event) {
    // Set before the base class handles the event, so that a count under way stops at its next
    // step.
    if (al_lavoro()) interrompi_ = true;
    FinestraReport::closeEvent(event);
}

prtmov2* apri_prtmov2(QWidget* apertore) {
    auto* finestra = new prtmov2(apertore);
    // The window is shown after Load agrees, and the first build starts once it is visible.
    if (!finestra->Load()) {
        delete finestra;
        return nullptr;
    }
    mostra_estratto(finestra, apertore);
    finestra->scheda();
    return finestra;
}

}  // namespace vestaro
