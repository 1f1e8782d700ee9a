#include "statements/estratto_operazioni.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <cmath>

#include "app/busy_pointer.h"
#include "app/date_picker.h"
#include "app/errori.h"
#include "app/families/chiudi_finestre.h"
#include "app/impaginazione_report.h"
#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/stampa.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"
#include "statements/comuni.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

const QString kFormatoTotale = QStringLiteral("###,##0");
const QString kTotali = QStringLiteral("Totali");

QString testo(const QVariant& v) { return v.isValid() ? v.toString() : QString(); }

// An amount in its column; a Null amount leaves it blank.
void importo(RigaReport& r, int da, int a, const QVariant& v, const QString& formato = kFormatoImporto) {
    if (v.isValid()) r.importo(da, a, v.toDouble(), formato);
}

}  // namespace

QString riga_banco(const Operazione& o, Supporto s) {
    RigaReport r;
    const bool stampa = s == Supporto::Stampa;
    r.a_sinistra(1, 8, data_breve(o.datareg));
    r.a_destra(stampa ? 11 : 10, stampa ? 18 : 17, data_breve(o.dataval));
    importo(r, stampa ? 21 : 19, stampa ? 32 : 30, o.importo);
    r.a_sinistra(stampa ? 34 : 32, stampa ? 48 : 46, testo(o.testo1));
    r.a_sinistra(stampa ? 51 : 48, stampa ? 75 : 72, testo(o.testo2));
    return r;
}

QString riga_carta(const Operazione& o) {
    RigaReport r;
    r.a_sinistra(1, 8, data_breve(o.datareg));
    r.a_sinistra(10, 34, testo(o.testo1));
    importo(r, 36, 47, o.importo);
    importo(r, 49, 56, o.spese);
    r.a_sinistra(58, 72, testo(o.testo2));
    return r;
}

QString riga_cassa(const Operazione& o) {
    RigaReport r;
    r.a_sinistra(1, 8, data_breve(o.datareg));
    importo(r, 10, 21, o.importo);
    r.a_sinistra(24, 24, testo(o.daravere));
    r.a_sinistra(27, 51, testo(o.testo1));
    return r;
}

QString totali_banco(double somma, Supporto s) {
    RigaReport r;
    r.scrivi(1, kTotali);
    if (s == Supporto::Stampa)
        r.importo(21, 32, somma, kFormatoTotale);
    else
        r.importo(19, 30, somma, kFormatoTotale);
    return r;
}

QString totali_carta(double somma, double spese) {
    RigaReport r;
    r.scrivi(1, kTotali);
    r.importo(36, 47, somma, kFormatoTotale);
    r.importo(49, 56, spese, QStringLiteral("###,###,##0"));
    return r;
}

QString totali_cassa(double saldo) {
    RigaReport r;
    r.scrivi(1, kTotali);
    r.importo(10, 21, std::abs(saldo), kFormatoTotale);
    r.scrivi(22, saldo > 0 ? QStringLiteral("  A") : QStringLiteral("  D"));
    return r;
}

void pagine_operazioni(visore_pagine& visore, int divisore, const QStringList& righe, const QString& totali) {
    impaginazione_report p(visore, divisore);
    for (const QString& linea : righe) p.aggiungi_con_test(linea);
    p.aggiungi(QString(kLarghezzaRiga, QLatin1Char(' ')));
    p.fine(totali);
}

// ---------------------------------------------------------------------------------------------
// EstrattoOperazioni

EstrattoOperazioni::EstrattoOperazioni(const Aspetto& aspetto, QWidget* apertore)
    : FinestraReport(aspetto.nome, aspetto.caption, apertore), aspetto_(aspetto) {
    layOut();
}

EstrattoOperazioni::~EstrattoOperazioni() = default;

void EstrattoOperazioni::chiudi_archivi() {
    if (grafico_) grafico_->close();
}

void EstrattoOperazioni::layOut() {
    visore_pagine& v = visore();
    v.setSolaLettura(aspetto_.sola_lettura);
    QFrame* desk = v.pan_desk();
    auto* etichetta = new QLabel(aspetto_.etichetta, desk);
    QPalette colori = etichetta->palette();
    colori.setColor(QPalette::WindowText, aspetto_.colore);
    etichetta->setPalette(colori);
    v.aggiungi_controllo(etichetta);
    scelta = new QComboBox(desk);
    scelta->setObjectName(QStringLiteral("scelta"));
    scelta->setEditable(false);
    scelta->setMinimumContentsLength(20);
    v.aggiungi_controllo(scelta);
    connect(scelta, &QComboBox::activated, this, &EstrattoOperazioni::scelta_Click);

    const PannelloPeriodo periodo = v.aggiungi_periodo(QStringLiteral("Periodo :"));
    pnl_dadata = periodo.pnl_dadata;
    pnl_adata = periodo.pnl_adata;
    connect(periodo.coppia, &DatePair::periodChanged, this, &EstrattoOperazioni::periodo_cambiato);
    // 800 twips left of the press and 1000 above it, counted from the top of the bottom panel.
    for (DatePanel* panel : {pnl_dadata, pnl_adata}) selettore_estratto(panel, v, -800, -1000, false);
}

void EstrattoOperazioni::crea_pulsanti(bool con_grafico) {
    std::vector<PulsanteVisore> pulsanti{
        {ComandoVisore::Chiudi, QStringLiteral(" esci "), {}},
        {ComandoVisore::Stampa, QStringLiteral(" stampa "), [this] { schedaprt(); }}};
    if (con_grafico)
        pulsanti.push_back({ComandoVisore::Grafico, QStringLiteral(" grafico "), [this] { grafico(); }});
    pulsanti.push_back({ComandoVisore::Indietro, QStringLiteral(" sfoglia indietro "), {}});
    pulsanti.push_back({ComandoVisore::Avanti, QStringLiteral(" sfoglia avanti "), {}});
    visore().setPulsanti(pulsanti);
}

void EstrattoOperazioni::createMenu(const QString& menu, const QString& stampa_nome, const QString& esci_nome,
                                    bool con_grafico) {
    QMenuBar* barra = body()->menuBar();
    QMenu* primo = barra->addMenu(menu);
    MPrint = primo->addAction(QStringLiteral("&Stampa"));
    MPrint->setObjectName(stampa_nome);
    connect(MPrint, &QAction::triggered, this, &EstrattoOperazioni::schedaprt);
    if (con_grafico) {
        MGraph = primo->addAction(QStringLiteral("&Grafico di Cassa"));
        MGraph->setObjectName(QStringLiteral("MGraph"));
        connect(MGraph, &QAction::triggered, this, [this] { grafico(); });
        primo->addSeparator();
    }
    QAction* esci = primo->addAction(QStringLiteral("&Esci"));
    esci->setObjectName(esci_nome);
    connect(esci, &QAction::triggered, this, [this] { chiudi_questa_finestra(this); });
    visore().setSwitchSize(menu_comuni_estratti(barra, this));
}

bool EstrattoOperazioni::Load(const ContestoCollegata& contesto) {
    if (!archivi_aperti_) return false;
    puntatore_attesa();
    // A statement opens on the period its opener (the money-flows window) shows.
    if (contesto.dadata.isValid() && contesto.adata.isValid()) {
        pnl_dadata->setDate(contesto.dadata);
        pnl_adata->setDate(contesto.adata);
    } else {
        pnl_dadata->setDate(Clock::today());
        pnl_adata->setDate(Clock::today());
    }
    QStringList voci;
    try {
        voci = elenco();
    } catch (const dbase::DbError& error) {
        // A registry that cannot be read is no empty one: the user is told why, and the window stays shut.
        puntatore_normale();
        avvisa_errore(error);
        return false;
    }
    if (voci.isEmpty()) {
        effetto_sonoro(aspetto_.suono_registro);
        msgBox(aspetto_.nessun_registro, aspetto_.stile_registro,
               QStringLiteral(" Attenzione : Procedura annullata"));
        puntatore_normale();
        return false;
    }
    voci.sort();
    scelta->addItems(voci);
    scelta->setCurrentIndex(-1);
    puntatore_normale();
    return true;
}

void EstrattoOperazioni::preseleziona() {
    QString voce;
    try {
        voce = preselezione();
    } catch (const dbase::DbError&) {
        // The entry shown last is only remembered for convenience: without it the window opens on
        // none, and the user picks one.
    }
    const int indice = voce.isEmpty() ? -1 : scelta->findText(voce, Qt::MatchFixedString);
    if (indice < 0) {
        header_vid();
        return;
    }
    scelta->setCurrentIndex(indice);
    scelta_Click();
}

EstrattoOperazioni* apri_estratto(EstrattoOperazioni* finestra, QWidget* apertore,
                                  const ContestoCollegata& contesto) {
    if (!finestra->Load(contesto)) {
        delete finestra;
        return nullptr;
    }
    mostra_estratto(finestra, apertore);
    finestra->preseleziona();
    return finestra;
}

QString EstrattoOperazioni::periodo_titolo() const {
    return QStringLiteral("Estratto delle Operazioni effettuate nel periodo ") +
           data_media(pnl_dadata->date()) + QStringLiteral(" - ") + data_media(pnl_adata->date());
}

void EstrattoOperazioni::header_vid() {
    visore_pagine& v = visore();
    v.Prt_data()->setText(QStringLiteral("Stampato  ") +
                          Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    v.Prt_Titolo()->setText(periodo_titolo());
    v.Prt_test1()->setText(intestazione1());
    v.Prt_test2()->setText(intestazione2());
    v.Prt_test3()->setText(aspetto_.colonne);
}

void EstrattoOperazioni::scelta_Click() {
    const QString voce = scelta->currentText();
    if (!seleziona(voce) && !ridisegna_senza_scelta()) return;
    header_vid();
    scheda();
}

void EstrattoOperazioni::periodo_cambiato() {
    if (scelta->currentIndex() < 0) {
        header_vid();
        return;
    }
    scelta_Click();
}

void EstrattoOperazioni::leggi(const data::Db& db, const QString& sql, const QVariantList& parametri,
                               const std::vector<QString>& campi) {
    std::vector<Operazione> righe;
    try {
        auto rs = Dynaset::open(db, sql, parametri);
        std::vector<int> indici;
        for (const QString& campo : campi) indici.push_back(campo.isEmpty() ? -1 : rs->fieldIndex(campo));
        const auto valore = [&rs](int indice) { return indice < 0 ? QVariant() : rs->value(indice); };
        for (; !rs->eof(); rs->moveNext())
            righe.push_back({valore(indici[0]), valore(indici[1]), valore(indici[2]), valore(indici[3]),
                             valore(indici[4]), valore(indici[5]), valore(indici[6])});
    } catch (const dbase::DbError& error) {
        // The rows of the entry shown before must not pass for this one's, nor a part for the whole.
        operazioni_.clear();
        avvisa_errore(error);
        return;
    }
    operazioni_ = std::move(righe);
}

void EstrattoOperazioni::scheda() {
    const Lavoro lavoro = inizia_lavoro();
    if (!lavoro) return;
    puntatore_attesa();
    totali_ = {};
    QStringList righe;
    for (const Operazione& o : operazioni_) {
        somma(totali_, o);
        righe << riga(o, Supporto::Schermo);
    }
    if (righe.isEmpty()) {
        impaginazione_report vuota(visore(), aspetto_.divisore);
        vuota.fine();
        puntatore_normale();
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("Nessuna operazione è stata effettuata nel periodo indicato"), msg::Critical,
               aspetto_.titolo_vuoto + scelta->currentText());
        return;
    }
    pagine_operazioni(visore(), aspetto_.divisore, righe, riga_totali(totali_, Supporto::Schermo));
    puntatore_normale();
}

void EstrattoOperazioni::schedaprt() {
    const Lavoro lavoro = inizia_lavoro();
    if (!lavoro) return;
    const auto campo = [](const QString& testo) {
        return testo.leftJustified(kLarghezzaRiga, QLatin1Char(' '), true);
    };
    stampa_report(aspetto_.documento, [&] {
        totali_ = {};
        QString intestazione;
        stampa_titoli();
        stampa_riga(QString(30, QLatin1Char(' ')) + campo(periodo_titolo()) + kCrLf, kTimes, 12, true,
                    intestazione, false);
        const auto corpo = [&intestazione](const QString& testo, bool ultima = false) {
            stampa_riga(testo, kCourier, 12, false, intestazione, ultima);
        };
        if (operazioni_.empty()) {
            corpo(QString(rientro_nessuna(), QLatin1Char(' ')) +
                  campo(QStringLiteral("Nessuna operazione è stata effettuata nel periodo indicato")));
        } else {
            const QString colonne = kRientro + campo(aspetto_.colonne_stampa) + kCrLf;
            stampa_riga(colonne, kCourier, 12, true, intestazione, false);
            intestazione = colonne;
            for (const Operazione& o : operazioni_) {
                somma(totali_, o);
                corpo(kRientro + riga(o, Supporto::Stampa));
            }
        }
        corpo(QString(kLarghezzaRiga, QLatin1Char(' ')));
        corpo(kRientro + totali_stampati(totali_), true);
    });
}

}  // namespace vestaro
