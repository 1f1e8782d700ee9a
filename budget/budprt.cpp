#include "budget/budprt.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "app/MainMDI.h"
#include "app/areas.h"
#include "app/busy_pointer.h"
#include "app/controlli.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/chiudi_finestre.h"
#include "app/families/formato_finestra.h"
#include "app/families/menu_info.h"
#include "app/families/menu_musica.h"
#include "app/families/menu_report.h"
#include "app/passo_lungo.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/stampa.h"
#include "app/table_handles.h"
#include "budget/budget.h"
#include "budget/stampe_budget.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int kTwipsPerPixel = 15;
// The screen's twips per report line, and the first page box's design height.
constexpr int kDivisore = 140;
constexpr int kAltezzaPagina = 4185;
constexpr double kPuntiPagina = 9;

QLineEdit* casella(const QString& name, QWidget* parent, int cifre) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(cifre);
    box->setEnabled(false);
    return box;
}

}  // namespace

budprt::budprt(budget* finestra_budget, QWidget* parent)
    : FinestraReport(QStringLiteral("budprt"), QStringLiteral("ANALISI COMPARATIVA"), finestra_budget,
                     parent),
      budget_(finestra_budget) {
    createMenus();
    createControls();
    // The bottom panel is the window's help target.
    installa_aiuto_contestuale(this);
    visore().setAltezzaPagina(kAltezzaPagina);
    // Small enough that a page's 80 columns fit the page box of the main window's 640 pixels.
    visore().setCarattere(QStringLiteral("Courier New"), kPuntiPagina);
    visore().setSolaLettura(true);
}

budprt::~budprt() = default;

void budprt::createMenus() {
    QMenuBar* barra = body()->menuBar();
    QMenu* menu = barra->addMenu(QStringLiteral("&Budget"));
    const auto spenta = [menu](const QString& caption) { menu->addAction(caption)->setEnabled(false); };
    spenta(QStringLiteral("Registra &Capitoli"));
    spenta(QStringLiteral("Registra &Voci"));
    MConti = menu->addAction(QStringLiteral("Stampa &Prospetto"));
    MConti->setObjectName(QStringLiteral("MConti"));
    connect(MConti, &QAction::triggered, this, &budprt::MConti_Click);
    menu->addSeparator();
    spenta(QStringLiteral("Apre &Incassi"));
    spenta(QStringLiteral("Apre &Spese"));
    MMese = menu->addAction(QStringLiteral("&Stampa Budget del mese"));
    MMese->setObjectName(QStringLiteral("MMese"));
    connect(MMese, &QAction::triggered, this, &budprt::MMese_Click);
    spenta(QStringLiteral("Creazione &Automatica"));
    menu->addSeparator();
    QAction* analisi = menu->addAction(QStringLiteral("&Analisi Comparativa"));
    analisi->setCheckable(true);
    analisi->setChecked(true);
    analisi->setEnabled(false);
    menu->addSeparator();
    QAction* esci = menu->addAction(QStringLiteral("&Esci"));
    esci->setObjectName(QStringLiteral("Esce"));
    connect(esci, &QAction::triggered, this, [this] { close(); });
    visore().setSwitchSize(menu_comuni_report(barra, this, {kBudget, "SoundOut", "Fine&stra"}));
}

void budprt::createControls() {
    auto* pannello = new QWidget;
    pannello->setObjectName(QStringLiteral("Pan_desk"));
    auto* grid = new QGridLayout(pannello);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    Opt[0] = new QRadioButton(QStringLiteral("Situazione dal"), pannello);
    Opt[1] = new QRadioButton(QStringLiteral("Confronto"), pannello);
    Opt[0]->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        Opt[size_t(i)]->setObjectName(QStringLiteral("Opt%1").arg(i));
        connect(Opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { Opt_Click(i); });
    }
    Budmese = new QComboBox(pannello);
    Budmese->setObjectName(QStringLiteral("Budmese"));
    budanno = new QComboBox(pannello);
    budanno->setObjectName(QStringLiteral("budanno"));
    // As wide as their texts: the bottom panel shares the 640 pixels with the viewer's buttons.
    for (QComboBox* list : {Budmese, budanno}) list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(Budmese, &QComboBox::activated, this, &budprt::Budmese_Click);
    connect(budanno, &QComboBox::activated, this, &budprt::budanno_Click);
    meseda = casella(QStringLiteral("meseda"), pannello, 2);
    annoda = casella(QStringLiteral("annoda"), pannello, 4);
    mesea = casella(QStringLiteral("mesea"), pannello, 2);
    annoa = casella(QStringLiteral("annoa"), pannello, 4);
    for (QLineEdit* box : {meseda, annoda, mesea, annoa})
        connect(box, &QLineEdit::returnPressed, this, [this] { Opt_Click(1); });
    grid->addWidget(Opt[0], 0, 0);
    grid->addWidget(Budmese, 0, 1, 1, 4);
    grid->addWidget(budanno, 0, 5, 1, 2);
    grid->addWidget(Opt[1], 1, 0);
    grid->addWidget(meseda, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("/"), pannello), 1, 2);
    grid->addWidget(annoda, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("con"), pannello), 1, 4);
    grid->addWidget(mesea, 1, 5);
    grid->addWidget(annoa, 1, 6);
    visore().aggiungi_controllo(pannello);
    // Measured in the font of the viewer's panel, which they take only there.
    for (QLineEdit* box : {meseda, annoda, mesea, annoa})
        box->setFixedWidth(larghezza_casella(box, QString(box->maxLength(), QLatin1Char('0'))));
}

bool budprt::Load() {
    caricamento_ = true;
    visore().num_pagine = 1;
    visore().in_chiusura = false;
    visore().setPulsanti({{ComandoVisore::Stampa, QStringLiteral(" stampa "), [this] { schedaprt(); }},
                          {ComandoVisore::Chiudi, QStringLiteral(" esci "), {}},
                          {ComandoVisore::Indietro, QStringLiteral(" sfoglia indietro "), {}},
                          {ComandoVisore::Avanti, QStringLiteral(" sfoglia avanti "), {}}});
    loadmesi();
    TableHandles::Db& db = tabelle().db_budget;
    if (!db || !db->isOpen()) {
        try {
            db = dbase::Connection::open(stato().dir_dbase);
        } catch (const dbase::DbError& error) {
            // Without the working folder there is nothing to analyse: the window closes at once.
            avvisa_errore(error);
            close();
            return false;
        }
    }
    richiesta_ = situazione();
    header_vid();
    if (!scheda()) {
        close();
        return false;
    }
    visore().pagina_idx = 0;
    if (MainMDI* main = MainMDI::instance()) {
        main->mdiArea()->addSubWindow(this);
        showMaximized();
    } else {
        show();
    }
    pausa_eventi();
    if (budget_) budget_->hide();
    caricamento_ = false;
    return true;
}

void budprt::loadmesi() {
    const SharedState& s = stato();
    Budmese->clear();
    Budmese->addItems(s.mesi);
    if (budget_) Budmese->setCurrentIndex(Budmese->findText(budget_->Budmese->currentText()));
    budanno->clear();
    for (int year = s.anno_cor - 10; year <= s.anno_cor + 10; ++year) budanno->addItem(QString::number(year));
    budanno->setCurrentIndex(10);
    meseanno();
}

void budprt::meseanno() {
    const int found = stato().mesi.indexOf(Budmese->currentText());
    if (found >= 0) mese_bud = found + 1;
    anno_bud = int(basic::Val(budanno->currentText()));
    meseda->setText(QString::number(mese_bud));
    annoda->setText(QString::number(anno_bud - 1));
    mesea->setText(QString::number(mese_bud));
    annoa->setText(QString::number(anno_bud));
}

RichiestaAnalisi budprt::situazione() const {
    RichiestaAnalisi r;
    r.mese = mese_bud;
    r.anno = anno_bud;
    r.testo_mese = Budmese->currentText();
    r.testo_anno = budanno->currentText();
    return r;
}

void budprt::header_vid() {
    visore().Prt_data()->setText(QStringLiteral("Stampato  ") +
                                 Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    visore().Prt_Titolo()->setText(kTitoloAnalisi);
    visore().Prt_test1()->setText(sottotitolo_video(richiesta_));
    visore().Prt_test3()->setText(kColonneAnalisiVideo);
}

bool budprt::leggi(const RichiestaAnalisi& richiesta, std::vector<VoceAnalisi>& voci) const {
    const QueryBudget query = query_analisi(richiesta);
    try {
        const auto rs = dbase::Dynaset::open(tabelle().db_budget, query.testo, query.parametri);
        voci = leggi_analisi(*rs);
        return true;
    } catch (const dbase::DbError& error) {
        msgBox(error.message(), msg::Critical);
        return false;
    }
}

bool budprt::scheda() {
    visore_pagine& v = visore();
    std::vector<VoceAnalisi> voci;
    if (!leggi(richiesta_, voci)) return false;
    v.inizio_pagine();
    if (voci.empty()) {
        v.fine_pagine(QString());
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QString::fromUtf8("Il Budget richiesto è vuoto!"), msg::Critical,
               QStringLiteral(" Attenzione : Fine della procedura"));
        return false;
    }
    puntatore_attesa();
    const int altezza = v.editor1(0)->height() * kTwipsPerPixel;
    // A page box is never so tall that its line count leaves the 16-bit range.
    const int righe = basic::CInt(double(altezza) / kDivisore);
    const QStringList pagine = pagine_analisi(voci, richiesta_, righe);
    for (qsizetype i = 0; i + 1 < pagine.size(); ++i) {
        int riga = 0;
        QString testo = pagine[i];
        QString nessuna;
        v.show_page(riga, testo, nessuna);
    }
    v.fine_pagine(pagine.last());
    puntatore_normale();
    return true;
}

void budprt::schedaprt() {
    const Lavoro lavoro = inizia_lavoro();
    if (!lavoro) return;
    std::vector<VoceAnalisi> voci;
    if (!leggi(richiesta_, voci)) return;
    if (voci.empty()) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QString::fromUtf8("Il Budget richiesto è vuoto!"), msg::Critical,
               QStringLiteral(" Attenzione : Fine della procedura"));
        return;
    }
    const RichiestaAnalisi richiesta = richiesta_;
    stampa_report(QStringLiteral("Analisi comparativa"),
                  [&voci, &richiesta] { stampa_passi_analisi(passi_stampa_analisi(voci, richiesta)); });
}

void budprt::Opt_Click(int index) {
    const Lavoro lavoro = inizia_lavoro();
    if (!lavoro) return;
    const bool confronto = index == 1;
    Opt[size_t(index)]->setChecked(true);
    for (QLineEdit* box : {meseda, annoda, mesea, annoa}) box->setEnabled(confronto);
    Budmese->setEnabled(!confronto);
    budanno->setEnabled(!confronto);
    if (!confronto) {
        meseanno();
        richiesta_ = situazione();
    } else {
        QString md = meseda->text();
        QString ad = annoda->text();
        QString ma = mesea->text();
        QString aa = annoa->text();
        const bool completo = confronto_completo(md, ad, ma, aa);
        mesea->setText(ma);
        annoa->setText(aa);
        if (!completo) {
            effetto_sonoro(QStringLiteral("MsgInfo"));
            msgBox(QStringLiteral("Inserire l'anno da confrontare"), msg::Information,
                   QStringLiteral(" Attenzione "));
            annoda->setFocus();
            return;
        }
        RichiestaAnalisi r;
        r.confronto = true;
        r.meseda = md;
        r.annoda = ad;
        r.mesea = ma;
        r.annoa = aa;
        richiesta_ = r;
    }
    header_vid();
    scheda();
}

void budprt::Budmese_Click() {
    if (caricamento_) return;
    Opt_Click(0);
}

void budprt::budanno_Click() { Budmese_Click(); }

void budprt::MMese_Click() {
    if (msgBox(QStringLiteral("Il Budget del mese di ") + Budmese->currentText() + QLatin1Char(' ') +
                   budanno->currentText() + QString::fromUtf8(" è in fase di stampa. Si vuole proseguire?"),
               msg::YesNo + msg::Question,
               QStringLiteral(" Attenzione : Stampa del Budget mensile")) != msg::Yes)
        return;
    meseanno();
    schedabud(tabelle().db_budget, anno_bud, mese_bud);
    puntatore_normale();
}

void budprt::MConti_Click() { schedaconti(tabelle().db_piano); }

}  // namespace vestaro
