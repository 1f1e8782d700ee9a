#include "ledger/prtbook1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <cmath>

#include "app/date_picker.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/chiudi_finestre.h"
#include "app/families/menu_report.h"
#include "app/impaginazione_report.h"
#include "app/passo_lungo.h"
#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/stampa.h"
#include "data/ledger_records.h"
#include "ledger/Home.h"
#include "ledger/controlli_report.h"
#include "ledger/graph2.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

constexpr int kImportoDa = 39;
constexpr int kImportoA = 51;
constexpr int kLarghezzaImporto = 13;
constexpr int kColonnaLettera = 67;

const QString kVuota(kLarghezzaRiga, QLatin1Char(' '));
const QString kMargine(7, QLatin1Char(' '));
const QString kRientroTotali(18, QLatin1Char(' '));
const QString kCapitolo = QStringLiteral("Capitolo");
const QString kNessuna = QStringLiteral("Non esistono REGISTRAZIONI CONTABILI nel periodo indicato");

QString lettera(bool avere) { return avere ? QStringLiteral("A") : QStringLiteral("D"); }

QString riga_importo(const QString& etichetta, double somma, const QString& lettera_lato) {
    RigaReport riga;
    if (!etichetta.isEmpty()) riga.scrivi(12, etichetta);
    riga.importo(kImportoDa, kImportoA, somma).scrivi(kColonnaLettera, lettera_lato);
    return riga;
}

// The entries of a build in query order, grouped: an entry of another chapter (or item) than the
// last opens a group; one without a chapter (or item) stays in the group before it.
class PercorsoBilancino {
public:
    struct Passo {
        RegistrazioneReport voce;
        bool nuovo_gruppo = false;  // its group starts here
        bool chiude = false;        // ... and closes the one open before
        SommeBilancino chiuso;      // the closed group's sums
    };

    PercorsoBilancino(SorgenteRegistrazioni& sorgente, bool per_capitoli, const Prosegui& prosegui)
        : sorgente_(sorgente), per_capitoli_(per_capitoli), prosegui_(prosegui) {
        sorgente_.dall_inizio();
    }

    std::optional<Passo> prossimo() {
        for (;;) {
            if (prosegui_ && !prosegui_()) {
                fermato_ = true;
                return std::nullopt;
            }
            std::optional<RegistrazioneReport> voce = sorgente_.prossima();
            if (!voce) return std::nullopt;
            if (voce->nascosta()) continue;
            Passo passo;
            passo.voce = std::move(*voce);
            const QString& nome = per_capitoli_ ? passo.voce.capitolo : passo.voce.voce;
            // Names compare ignoring case, as the query sorts them: "Casa" and "casa" are one group.
            // The same name, as most entries have, needs no folding.
            if (!nome.isEmpty() && nome != ultimo_ && nome.compare(ultimo_, Qt::CaseInsensitive) != 0) {
                passo.nuovo_gruppo = true;
                passo.chiude = aperto_;
                passo.chiuso = gruppo_;
                gruppo_ = {};
                ultimo_ = nome;
            }
            gruppo_.aggiungi(passo.voce);
            totali_.aggiungi(passo.voce);
            aperto_ = true;
            return passo;
        }
    }

    const SommeBilancino& gruppo() const { return gruppo_; }
    const SommeBilancino& totali() const { return totali_; }
    bool fermato() const { return fermato_; }

private:
    SorgenteRegistrazioni& sorgente_;
    bool per_capitoli_;
    Prosegui prosegui_;
    QString ultimo_;
    bool aperto_ = false;  // an entry line is out
    SommeBilancino gruppo_;
    SommeBilancino totali_;
    bool fermato_ = false;
};

// A group's partial totals between two empty lines, the second tested for the page.
void parziali_schermo(impaginazione_report& p, const SommeBilancino& g) {
    p.aggiungi(kVuota);
    if (g.dare != 0) p.aggiungi(riga_parziale_bilancino(false, g.dare, false));
    if (g.avere != 0) p.aggiungi(riga_parziale_bilancino(true, g.avere, g.dare != 0));
    p.aggiungi_con_test(kVuota);
}

void riga_stampa(const QString& testo, bool grassetto, bool ultima = false) {
    stampa_riga(testo, QStringLiteral("Courier"), 12, grassetto, kIntestazioneStampaBilancino, ultima);
}

void parziali_stampa(const SommeBilancino& g, bool per_capitoli) {
    if (g.dare != 0) {
        riga_stampa(riga_parziale_stampa(false, g.dare, false), false);
        riga_stampa(QString(), false);
    }
    if (g.avere != 0) {
        riga_stampa(riga_parziale_stampa(true, g.avere, g.dare != 0), false);
        riga_stampa(QString(), false);
        if (per_capitoli && g.dare == 0) riga_stampa(QString(), false);
    }
}

}  // namespace

void SommeBilancino::aggiungi(const RegistrazioneReport& r) {
    if (!r.importo) return;
    (data::isIncome(r.daravere) ? avere : dare) += *r.importo;
}

QString riga_gruppo_bilancino(bool per_capitoli, const QString& nome) {
    return RigaReport().scrivi(
        1, (per_capitoli ? QStringLiteral("CAPITOLO : ") : QStringLiteral("VOCE : ")) + nome);
}

namespace {

// The last date written: entries in date order within a group mostly repeat it.
struct DataScritta {
    QDate data;
    char testo[10];
    int lunga = -1;  // -1: none written yet, or one only the general format writes
};

// An entry's line written over the blanks of riga.
void scrivi_registrazione_bilancino(RigaReport& riga, const RegistrazioneReport& r, bool per_capitoli,
                                    DataScritta& ultima) {
    if (ultima.lunga < 0 || ultima.data != r.datareg) {
        ultima.data = r.datareg;
        ultima.lunga = data_report(r.datareg, true, ultima.testo);
    }
    if (ultima.lunga >= 0)
        riga.scrivi(1, QLatin1String(ultima.testo, ultima.lunga));
    else
        riga.scrivi(1, data_report(r.datareg, true));
    riga.a_sinistra(12, 36, per_capitoli ? r.voce : r.capitolo);
    if (r.importo) riga.importo(kImportoDa, kImportoA, *r.importo);
    if (r.pendente()) {
        riga.scrivi(52, QLatin1String("!"));
        if (r.residuo) riga.importo(53, 65, *r.residuo);
    }
    if (!r.daravere.isEmpty()) riga.scrivi(kColonnaLettera, QStringView(r.daravere).first(1));
}

}  // namespace

QString riga_registrazione_bilancino(const RegistrazioneReport& r, bool per_capitoli) {
    RigaReport riga;
    DataScritta data;
    scrivi_registrazione_bilancino(riga, r, per_capitoli, data);
    return riga;
}

QString riga_parziale_bilancino(bool avere, double somma, bool senza_etichetta) {
    return riga_importo(senza_etichetta ? QString() : QStringLiteral("TOTALE PARZIALE "), somma,
                        lettera(avere));
}

QString riga_totale_bilancino(bool avere, double somma, bool senza_etichetta) {
    return riga_importo(senza_etichetta ? QString() : QStringLiteral("TOTALI"), somma, lettera(avere));
}

QString riga_saldo_bilancino(const SommeBilancino& totali) {
    const bool avere = totali.avere > totali.dare;
    return riga_importo(avere ? QStringLiteral("SALDO AVERE") : QStringLiteral("SALDO DARE"),
                        std::abs(totali.avere - totali.dare), lettera(avere));
}

QString riga_parziale_stampa(bool avere, double somma, bool senza_etichetta) {
    return kRientroTotali +
           (senza_etichetta ? QString(27, QLatin1Char(' '))
                            : QStringLiteral("TOTALE PARZIALE ") + QString(11, QLatin1Char(' '))) +
           importo_in_colonna(somma, kLarghezzaImporto) + QString(15, QLatin1Char(' ')) + lettera(avere);
}

QString riga_totale_spese_stampa(double somma) {
    return kRientroTotali + QStringLiteral("TOTALI") + QString(21, QLatin1Char(' ')) +
           importo_in_colonna(somma, kLarghezzaImporto) + QString(15, QLatin1Char(' ')) + lettera(false);
}

QString intestazione_bilancino(bool per_capitoli) {
    return per_capitoli
               ? QStringLiteral("DATA       VOCE                             IMPORTO       RESIDUO S")
               : QStringLiteral("DATA       CAPITOLO                         IMPORTO       RESIDUO S");
}

bool scheda_bilancino(visore_pagine& visore, SorgenteRegistrazioni& registrazioni, bool per_capitoli,
                      const Prosegui& prosegui) {
    impaginazione_report p(visore, 140);
    if (registrazioni.conteggio() == 0) {
        p.fine();
        return true;
    }
    PercorsoBilancino percorso(registrazioni, per_capitoli, prosegui);
    RigaReport riga;  // every entry's line written over the one before
    DataScritta data;
    while (const auto passo = percorso.prossimo()) {
        // Each entry counts once when taken up and once for its line.
        p.conta();
        if (passo->nuovo_gruppo) {
            if (passo->chiude) parziali_schermo(p, passo->chiuso);
            p.aggiungi_con_test(
                riga_gruppo_bilancino(per_capitoli, per_capitoli ? passo->voce.capitolo : passo->voce.voce));
        }
        riga.svuota();
        scrivi_registrazione_bilancino(riga, passo->voce, per_capitoli, data);
        p.aggiungi_con_test(riga.testo());
    }
    if (percorso.fermato()) return false;
    parziali_schermo(p, percorso.gruppo());
    const SommeBilancino& t = percorso.totali();
    if (t.dare != 0) p.aggiungi(riga_totale_bilancino(false, t.dare, false));
    if (t.avere != 0) p.aggiungi(riga_totale_bilancino(true, t.avere, t.dare != 0));
    p.fine(riga_saldo_bilancino(t));
    return true;
}

void stampa_bilancino(const IntestazioneBilancino& h, SorgenteRegistrazioni& registrazioni,
                      bool per_capitoli) {
    const QString times = QStringLiteral("Times New Roman");
    const QString rientro(23, QLatin1Char(' '));
    const auto titolo = [&](const QString& testo, int vuote) {
        stampa_riga(rientro + testo, times, 12, true, QString(), false);
        for (int i = 0; i < vuote; ++i) stampa_riga(QString(), times, 12, true, QString(), false);
    };
    titolo(QStringLiteral("BILANCINO DI VERIFICA"), 0);
    titolo(h.consolidato ? QStringLiteral("CONSOLIDATO FAMILIARE") : QStringLiteral("di ") + h.titolare, 1);
    titolo(h.selezione + h.periodo, 1);
    if (registrazioni.conteggio() == 0) {
        riga_stampa(kMargine + kNessuna, false, true);
        return;
    }
    riga_stampa(kIntestazioneStampaBilancino, true);
    riga_stampa(QString(), true);
    PercorsoBilancino percorso(registrazioni, per_capitoli, {});
    while (const auto passo = percorso.prossimo()) {
        if (passo->nuovo_gruppo) {
            if (passo->chiude) parziali_stampa(passo->chiuso, per_capitoli);
            riga_stampa(kMargine + riga_gruppo_bilancino(
                                       per_capitoli, per_capitoli ? passo->voce.capitolo : passo->voce.voce),
                        true);
            riga_stampa(QString(), true);
        }
        riga_stampa(kMargine + riga_registrazione_bilancino(passo->voce, per_capitoli), false);
    }
    parziali_stampa(percorso.gruppo(), per_capitoli);
    const SommeBilancino& t = percorso.totali();
    if (t.dare != 0) riga_stampa(riga_totale_spese_stampa(t.dare), false);
    if (t.avere != 0) {
        riga_stampa(kMargine + riga_totale_bilancino(true, t.avere, t.dare != 0), false);
        riga_stampa(QString(), false);
    }
    riga_stampa(kMargine + riga_saldo_bilancino(t), false, true);
}

QString query_bilancino(const FiltroBilancino& f) {
    QString sql = QStringLiteral("select * from homebil where ") + criterio_titolare(f.consolidato, f.tit) +
                  criterio_periodo(f.dadata, f.adata);
    if (!f.selettore.isEmpty())
        sql += f.per_capitoli ? QStringLiteral(" and capitolo = ?") : QStringLiteral(" and voce = ?");
    if (f.saldato && !f.impegni) sql += QStringLiteral(" and fatto = '1'");
    if (f.impegni && !f.saldato) sql += QStringLiteral(" and fatto = '0'");
    return sql + (f.per_capitoli ? QStringLiteral(" order by capitolo,datareg")
                                 : QStringLiteral(" order by voce,datareg"));
}

QString testo_selezione_bilancino(bool saldato, bool impegni) {
    if (saldato && !impegni) return QStringLiteral("Tutte le Partite Saldate");
    if (impegni && !saldato) return QStringLiteral("Tutti gli Impegni");
    return QStringLiteral("Tutti i Movimenti");
}

std::pair<QDate, QDate> periodo_bilancino(const QDate& oggi) {
    int anno = oggi.year();
    int mese = oggi.month() - 1;
    if (mese <= 0) {
        mese = 12;
        --anno;
    }
    const QDate dal(anno, mese, 1);
    mese += 4;
    if (mese > 12) {
        mese -= 12;
        ++anno;
    }
    return {dal, QDate(anno, mese, 1)};
}

// ---------------------------------------------------------------------------------------------
// The window

prtbook1::prtbook1(QWidget* home)
    : FinestraReport(QStringLiteral("prtbook1"), QStringLiteral("Bilancino di Verifica"), home) {
    layOut();
    createMenus();
    if (home) home->installEventFilter(this);
}

prtbook1::~prtbook1() {
    // It filters the holder combo's events: gone before the widgets are destroyed.
    delete selettore_;
}

void prtbook1::layOut() {
    visore_pagine& v = visore();
    QFrame* desk = v.pan_desk();
    v.aggiungi_controllo(new QLabel(QStringLiteral("Titolare"), desk));
    Titolare = new QComboBox(desk);
    Titolare->setObjectName(QStringLiteral("Titolare"));
    Titolare->setMinimumContentsLength(16);
    v.aggiungi_controllo(Titolare);
    selettore_ = new SelettoreTitolare(Titolare, this);
    connect(Titolare, &QComboBox::activated, this, &prtbook1::Titolare_Click);
    connect(selettore_, &SelettoreTitolare::invio, this, &prtbook1::Titolare_Invio);

    vox = new QComboBox(desk);
    vox->setObjectName(QStringLiteral("vox"));
    vox->setEditable(true);
    vox->setInsertPolicy(QComboBox::NoInsert);
    vox->setMinimumContentsLength(16);
    connect(vox, &QComboBox::activated, this, &prtbook1::vox_Click);
    v.aggiungi_controllo(vox);
    SelCmd = new QPushButton(kCapitolo, desk);
    SelCmd->setObjectName(QStringLiteral("SelCmd"));
    connect(SelCmd, &QPushButton::clicked, this, &prtbook1::SelCmd_Click);
    v.aggiungi_controllo(SelCmd);

    fattosi = new QCheckBox(QStringLiteral("Saldato"), desk);
    fattosi->setObjectName(QStringLiteral("fattosi"));
    fattosi->installEventFilter(this);
    connect(fattosi, &QCheckBox::clicked, this, &prtbook1::fattosi_Click);
    fattono = new QCheckBox(QStringLiteral("Impegni"), desk);
    fattono->setObjectName(QStringLiteral("fattono"));
    connect(fattono, &QCheckBox::clicked, this, &prtbook1::fattono_Click);
    v.aggiungi_controllo(fattosi);
    v.aggiungi_controllo(fattono);

    const PannelloPeriodo periodo = v.aggiungi_periodo();
    pnl_dadata = periodo.pnl_dadata;
    pnl_adata = periodo.pnl_adata;
    connect(periodo.coppia, &DatePair::periodChanged, this, &prtbook1::periodo_cambiato);

    v.setPulsanti(
        {{ComandoVisore::Grafico, QStringLiteral(" richiesta grafici "), [this] { MGraph_Click(); }},
         {ComandoVisore::Stampa, QStringLiteral(" stampa bilancino "), [this] { schedaprt(); }},
         {ComandoVisore::Chiudi, QStringLiteral(" esci "), {}},
         {ComandoVisore::Indietro, QStringLiteral(" sfoglia indietro "), {}},
         {ComandoVisore::Avanti, QStringLiteral(" sfoglia avanti "), {}}});
}

void prtbook1::createMenus() {
    QMenuBar* barra = body()->menuBar();
    QMenu* menu = barra->addMenu(QStringLiteral("&Bilancio di Verifica"));
    menu->setObjectName(QStringLiteral("Bil_menu"));
    const auto voce = [this, menu](const char* nome, const QString& caption) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QString::fromUtf8(nome));
        return item;
    };
    MCap_order = voce("MCap_order", QStringLiteral("... &per Capitoli"));
    MCap_order->setCheckable(true);
    MCap_order->setChecked(true);
    // The check mark stays: the item names the other grouping by its caption.
    connect(MCap_order, &QAction::triggered, this, [this] {
        MCap_order->setChecked(true);
        SelCmd_Click();
    });
    MCons = voce("MCons", QStringLiteral("&Consuntivi"));
    connect(MCons, &QAction::triggered, this, &prtbook1::fattosi_Click);
    MPrev = voce("MPrev", QStringLiteral("&Preventivi"));
    connect(MPrev, &QAction::triggered, this, &prtbook1::fattono_Click);
    MGraph = voce("MGraph", QStringLiteral("Bilancino in &Grafico"));
    connect(MGraph, &QAction::triggered, this, &prtbook1::MGraph_Click);
    MBil_Print = voce("MBil_Print", QStringLiteral("&Stampa"));
    connect(MBil_Print, &QAction::triggered, this, &prtbook1::schedaprt);
    QAction* esci = voce("MBil_exit", QStringLiteral("&Esci"));
    connect(esci, &QAction::triggered, this, [this] { chiudi_questa_finestra(this); });
    visore().setSwitchSize(menu_comuni_report(barra, this, {kBilancio}));
    installa_aiuto_contestuale(this);
}

void prtbook1::Load() {
    SharedState& s = stato();
    s.consolidato = 0;
    const auto [dal, al] = periodo_bilancino(Clock::today());
    pnl_dadata->setDate(dal);
    pnl_adata->setDate(al);
    s.mese_cor = qint16(al.month());
    s.anno_cor = qint16(al.year());
    imposta_periodo();
    testo_selezione_ = testo_selezione_bilancino(false, false);
    TableHandles& t = tabelle();
    // Without the working folder there is nothing to review: the window closes at once.
    if (!apri_connessioni({&t.db_titcosto, &t.db_tr9fig, &t.db_piano, &t.db_homebil})) {
        close();
        return;
    }
    OpenTIT();
    loadvox(QStringLiteral("c"));
    per_capitoli_ = 1;
    const bool letto = interroga(filtro());
    header_vid();
    if (!letto) return;
    // The first build reports an empty result itself; a request made while it runs queries again.
    {
        const Lavoro lavoro = inizia_lavoro();
        if (!lavoro) return;
        rifare_ = false;
        if (scheda() || interrompi_ || !rifare_) return;
    }
    filtra_cmd();
}

void prtbook1::OpenTIT() { selettore_->OpenTIT(); }

void prtbook1::chktit() { selettore_->chktit(); }

void prtbook1::imposta_periodo() {
    testo_periodo_ =
        QStringLiteral(" dal ") + pnl_dadata->text() + QStringLiteral(" al ") + pnl_adata->text();
}

void prtbook1::loadvox(const QString& tipo) {
    try {
        auto rs = Dynaset::open(tabelle().db_piano, QStringLiteral("select * from piano where tipo = '") +
                                                        tipo + QStringLiteral("' order by vox"));
        if (rs->eof()) return;
        vox->clear();
        vox->setEditText(QString());
        for (; !rs->eof(); rs->moveNext()) {
            const QString nome = rs->value(QStringLiteral("vox")).toString();
            if (!nome.isEmpty()) vox->addItem(nome);
        }
        vox->setCurrentIndex(-1);
        vox->setEditText(QString());
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
    }
}

void prtbook1::header_vid() {
    visore_pagine& v = visore();
    v.Prt_data()->setText(QStringLiteral("Stampato  ") +
                          Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    v.Prt_Titolo()->setText(QStringLiteral("BILANCINO DI VERIFICA"));
    v.Prt_test1()->setText(stato().consolidato == 1
                               ? QStringLiteral(" CONSOLIDATO FAMILIARE ")
                               : QStringLiteral(" di ") + Titolare->currentText() + QLatin1Char(' '));
    v.Prt_test2()->setText(testo_selezione_ + testo_periodo_);
    v.Prt_test3()->setText(intestazione_bilancino(per_capitoli()));
}

FiltroBilancino prtbook1::filtro() const {
    const SharedState& s = stato();
    FiltroBilancino f;
    f.consolidato = s.consolidato == 1;
    f.tit = s.tit_corrente;
    f.dadata = pnl_dadata->date();
    f.adata = pnl_adata->date();
    // Any caption but "Capitolo" groups by item.
    f.per_capitoli = SelCmd->text() == kCapitolo;
    f.selettore = vox->currentText();
    f.saldato = fattosi->isChecked();
    f.impegni = fattono->isChecked();
    return f;
}

bool prtbook1::interroga(const FiltroBilancino& f) {
    QVariantList parametri;
    if (!f.selettore.isEmpty()) parametri << f.selettore;
    try {
        auto rs = Dynaset::open(tabelle().db_homebil, query_bilancino(f), parametri);
        rs_ = std::move(rs);
        return true;
    } catch (const dbase::DbError& error) {
        // The entries of the request before must not be reviewed, nor printed, under this one.
        rs_.reset();
        avvisa_errore(error);
        return false;
    }
}

void prtbook1::filtra_cmd() {
    if (al_lavoro()) {
        rifare_ = true;
        return;
    }
    const Lavoro lavoro = inizia_lavoro();
    if (!lavoro) return;
    for (;;) {
        rifare_ = false;
        if (!interroga(filtro())) return;
        if (!rs_ || rs_->recordCount() == 0) {
            effetto_sonoro(QStringLiteral("Soundba"));
            msgBox(QString::fromUtf8("Il Bilancino di Verifica è vuoto!"), msg::Critical,
                   QStringLiteral(" Attenzione : Fine della procedura"));
            return;
        }
        header_vid();
        if (scheda() || interrompi_ || !rifare_) return;
    }
}

bool prtbook1::scheda() {
    if (!rs_ || rs_->recordCount() == 0) {
        impaginazione_report(visore(), 140).fine();
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(kNessuna, msg::Critical, QStringLiteral(" Attenzione : ") + Titolare->currentText());
        return true;
    }
    RegistrazioniDynaset registrazioni(*rs_);
    try {
        return scheda_bilancino(visore(), registrazioni, per_capitoli(),
                                lascia_eventi([this] { return !rifare_ && !interrompi_; }, this));
    } catch (const dbase::DbError& error) {
        // The build ends; the user is told that the pages stop where the entries could not be read.
        avvisa_errore(error);
        return true;
    }
}

void prtbook1::schedaprt() {
    {
        const Lavoro lavoro = inizia_lavoro();
        if (!lavoro) return;
        const IntestazioneBilancino h{stato().consolidato == 1, Titolare->currentText(), testo_selezione_,
                                      testo_periodo_};
        RegistrazioniElenco nessuna({});
        std::unique_ptr<RegistrazioniDynaset> registrazioni;
        if (rs_) registrazioni = std::make_unique<RegistrazioniDynaset>(*rs_);
        const bool capitoli = per_capitoli();
        stampa_report(QStringLiteral("Bilancino di Verifica"), [&] {
            stampa_bilancino(h, registrazioni ? static_cast<SorgenteRegistrazioni&>(*registrazioni) : nessuna,
                             capitoli);
        });
    }
    if (rifare_) filtra_cmd();
}

void prtbook1::Titolare_Click() {
    if (selettore_->scelta()) filtra_cmd();
}

void prtbook1::Titolare_Invio(bool vuoto) {
    // A typed name is looked up only when picked from the list.
    if (!vuoto) return;
    stato().consolidato = 1;
    filtra_cmd();
}

void prtbook1::selezione_cambiata() {
    testo_selezione_ = testo_selezione_bilancino(fattosi->isChecked(), fattono->isChecked());
    filtra_cmd();
}

void prtbook1::fattosi_Click() { selezione_cambiata(); }

void prtbook1::fattono_Click() { selezione_cambiata(); }

void prtbook1::vox_Click() { filtra_cmd(); }

void prtbook1::SelCmd_Click() {
    if (SelCmd->text() == kCapitolo) {
        loadvox(QStringLiteral("v"));
        SelCmd->setText(QStringLiteral("Voce"));
        MCap_order->setText(QStringLiteral("... per Voci"));
        per_capitoli_ = 0;
    } else {
        loadvox(QStringLiteral("c"));
        SelCmd->setText(kCapitolo);
        MCap_order->setText(QStringLiteral("... per Capitoli"));
        per_capitoli_ = 1;
    }
    filtra_cmd();
}

void prtbook1::periodo_cambiato() {
    imposta_periodo();
    filtra_cmd();
}

void prtbook1::MGraph_Click() {
    SharedState& s = stato();
    s.testata2 = basic::Format(pnl_dadata->date(), QStringLiteral("Medium Date"));
    s.testata3 = basic::Format(pnl_adata->date(), QStringLiteral("Medium Date"));
    s.testata1 = QStringLiteral("Bilancio Familiare :");
    apri_graph2(*this);
}

void prtbook1::closeEvent(QCloseEvent* event) {
    if (al_lavoro()) interrompi_ = true;
    FinestraReport::closeEvent(event);
}

bool prtbook1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == apertore() && event->type() == QEvent::Close) close();
    // Enter on "Saldato" rebuilds without changing the selection text.
    if (watched == fattosi && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            filtra_cmd();
            return true;
        }
    }
    return FinestraReport::eventFilter(watched, event);
}

prtbook1* apri_prtbook1(Home& home) {
    auto* finestra = new prtbook1(&home);
    mostra_finestra_report(finestra);
    home.hide();
    finestra->Load();
    pausa_eventi();
    return finestra;
}

}  // namespace vestaro
