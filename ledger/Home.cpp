#include "ledger/Home.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/busy_pointer.h"
#include "app/controlli.h"
#include "app/date_picker.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/pannello_immagine.h"
#include "app/families/pannello_periodo.h"
#include "app/families/pannello_titolare.h"
#include "app/nomi.h"
#include "app/passo_lungo.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "data/ledger_records.h"
#include "data/ledger_tables.h"
#include "ledger/PanAgenda.h"
#include "ledger/piano.h"
#include "ledger/prtbook1.h"
#include "ledger/prthome.h"
#include "ledger/registrazione.h"
#include "ledger/scadenze.h"
#include "ledger/vista_prima_nota.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int kArea = kBilancio;

// Geometry given in twips, laid out at 15 twips per pixel.
constexpr int px(int twips) { return twips / 15; }

constexpr int kCentreShift = 45;  // the journal view stands this far left of the centre
// The side column's picture panel.
constexpr int kVideoClipWidth = 2655;
constexpr int kVideoClipHeight = 2055;

// Manual contexts of the window and of its help targets.
constexpr int kHelpWindow = 13;
constexpr int kHelpHolderPanel = 22;
constexpr int kHelpEntryFrame = 20;

// The longest name a chart row holds, and the part of it the entry frame shows at least.
constexpr int kChartNameLength = 25;
constexpr int kChartNameShown = 15;

AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("ApriFile");
    l.areaCaptions[kBudget] = QStringLiteral("Bud&get");
    l.esci = QStringLiteral("Esce");
    l.optionsMenu = QStringLiteral("Options");
    l.sizeCaption = QStringLiteral("&640x480");
    l.windowsMenu = QStringLiteral("Fine&stra");
    l.closeThis = QStringLiteral("closewin");
    l.closeAll = QStringLiteral("closeall_win");
    l.infoMenu = QStringLiteral("MInfo");
    l.videoCaption = QStringLiteral("Guida &Multimediale");
    l.manualCaption = QStringLiteral("&Istruzioni in Linea");
    l.helpItem = QStringLiteral("help_menu");
    l.progress = {20, 40, 60, 80, 100};
    return l;
}

// The picker opens at the press, kept on the screen: the panels stand at the toolbar's right end,
// where a place measured from the main window's corner would be far away.
QPoint al_punto(const DatePanel* panel, const QPoint& press) {
    return selettore_sullo_schermo(panel, press / 15);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

Home::Home(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) {
    createMenus();
    createToolbar();
    layOut();
}

// The entry frame and the holder choice watch the window's widgets: they go before the widgets do.
Home::~Home() {
    delete registrazione_;
    delete titolari_;
}

void Home::createMenus() {
    QAction* open = addFileItem(QStringLiteral("inc_cmd"), QStringLiteral("Apri &Prima Nota"));
    connect(open, &QAction::triggered, this, &Home::inc_cmd_Click);

    QMenu* journal = addAreaMenu(QStringLiteral("coge_menu"), QStringLiteral("&Prima Nota"));
    coge_menu_ = journal->menuAction();
    QAction* review = addItem(journal, QStringLiteral("MAnte"), QStringLiteral("&Spunta di Prima Nota"));
    connect(review, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("anteprima")); });
    QAction* trial =
        addItem(journal, QStringLiteral("mnu_bilancino"), QStringLiteral("&Bilancino di Verifica"));
    connect(trial, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("bilancino")); });
    journal->addSeparator();
    QAction* byChapter = addItem(journal, QStringLiteral("MCapord"), QStringLiteral("Ordina per &Capitoli"));
    connect(byChapter, &QAction::triggered, this, &Home::MCapord_Click);
    QAction* byItem = addItem(journal, QStringLiteral("MVoxOrd"), QStringLiteral("Ordina per &Voci"));
    connect(byItem, &QAction::triggered, this, &Home::MVoxOrd_Click);
    // Until the journal is open there is nothing to review or sort.
    journal->menuAction()->setEnabled(false);
    byChapter->setEnabled(false);
    byItem->setEnabled(false);
}

void Home::createToolbar() {
    QToolBar* toolbar = creaToolbar();
    aggiungiPulsanti({
        {"griglia", "Apertura Griglia", QStyle::SP_FileDialogDetailedView},
        {"anteprima", "Spunta di Prima Nota", QStyle::SP_FileDialogContentsView},
        {"capitoli", "Ordina per Capitoli", QStyle::SP_ArrowDown},
        {"voci", "Ordina per Voci", QStyle::SP_ArrowRight},
        {"bilancino", "Bilancino di Verifica", QStyle::SP_FileDialogInfoView},
        {"calcola", "Calcolatrice", QStyle::SP_ComputerIcon},
        {"guida", "Guida Multimediale", QStyle::SP_MediaPlay},
        {"esci", "Uscita", QStyle::SP_DialogCloseButton},
    });
    // The opening of the journal enables these.
    abilitaPulsanti({"capitoli", "voci", "calcola", "guida"}, false);

    auto* spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    const PannelloPeriodo periodo = periodo_su_toolbar(toolbar, this, {}, {}, al_punto);
    pnl_dadata = periodo.pnl_dadata;
    pnl_adata = periodo.pnl_adata;
    connect(periodo.coppia, &DatePair::periodChanged, this, &Home::Titolare_Click);
}

void Home::layOut() {
    QWidget* client = creaVista();
    // The window's font is bold; the grid's columns are measured in it.
    QFont bold = client->font();
    bold.setBold(true);
    client->setFont(bold);
    imgback()->installEventFilter(this);

    PanGrid = pannello(QStringLiteral("PanGrid"), client);
    auto* grid = new QVBoxLayout(PanGrid);
    // The grid runs from edge to edge of the panel's frame: at 640x480 every pixel is needed.
    grid->setContentsMargins(0, 1, 0, 1);
    grid->setSpacing(2);
    grid->addWidget(createHolderFrame());
    vista_ = new VistaPrimaNota(*this);
    QTableView* Grid1 = vista_->creaGriglia(PanGrid);
    Grid1->viewport()->installEventFilter(this);
    grid->addWidget(Grid1);
    grid->addWidget(createEntryFrame());
    PanGrid->setMouseTracking(true);
    PanGrid->installEventFilter(this);
    PanGrid->hide();
    setPannelloPrincipale(PanGrid);

    // The side column: the picture panel, under it the filters and totals, each total under its
    // caption so that the largest amounts fit the column.
    PannelloImmagine* VideoClip = creaPannelloImmagine(client);
    VideoClip->setFixedSize(px(kVideoClipWidth), px(kVideoClipHeight));
    VideoClip->hide();
    vista_->creaDati(client);

    scadenze_ = new Scadenze(client);
    registrazione_ = new Registrazione(*this);
}

QWidget* Home::createHolderFrame() {
    SSFrame1 = new QGroupBox(QStringLiteral(" Titolare di Costo "), PanGrid);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    auto* row = new QGridLayout(SSFrame1);
    row->setContentsMargins(4, 0, 4, 2);

    SSPanel1 = pannello(QStringLiteral("SSPanel1"), SSFrame1);
    auto* holder = new QHBoxLayout(SSPanel1);
    holder->setContentsMargins(3, 1, 3, 1);
    Titolare = new QComboBox(SSPanel1);
    Titolare->setObjectName(QStringLiteral("Titolare"));
    titolari_ = new PannelloTitolare(
        Titolare, {.segnala_errore = [this](const QString& message) { segnala_errore(message); }}, this);
    // Narrow enough for the 640x480 layout; a longer name shows whole as the box's hint.
    Titolare->setMinimumContentsLength(kChartNameLength);
    connect(Titolare, &QComboBox::currentTextChanged, Titolare, &QWidget::setToolTip);
    connect(titolari_, &PannelloTitolare::scelto, this, [this] {
        stato().riapri_griglia = 1;
        inc_cmd_Click();
    });
    connect(titolari_, &PannelloTitolare::confermato, this, [this] {
        stato().riapri_griglia = 1;
        inc_cmd_Click();
    });
    connect(titolari_, &PannelloTitolare::eliminato, this, [this] { vista_->griglia()->svuota(); });
    Conferma = new QPushButton(QStringLiteral("Conferma"), SSPanel1);
    Conferma->setObjectName(QStringLiteral("Conferma"));
    connect(Conferma, &QPushButton::clicked, this, &Home::Conferma_Click);
    cmd_cancella = new QPushButton(QStringLiteral("Elimina"), SSPanel1);
    cmd_cancella->setObjectName(QStringLiteral("cmd_cancella"));
    connect(cmd_cancella, &QPushButton::clicked, this, &Home::cmd_cancella_Click);
    holder->addWidget(Titolare);
    holder->addWidget(Conferma);
    holder->addWidget(cmd_cancella);
    row->addWidget(SSPanel1, 0, 0);

    Nuovareg = new QPushButton(QStringLiteral("Nuova registrazione"), SSFrame1);
    Nuovareg->setObjectName(QStringLiteral("Nuovareg"));
    row->addWidget(Nuovareg, 0, 1, Qt::AlignLeft);
    row->setColumnStretch(2, 1);
    // The hint lies outside the layout, over the frame: shown, it moves no button.
    ipertestit = etichetta_suggerimento(QStringLiteral("ipertestit"), SSFrame1);

    for (QWidget* widget :
         std::initializer_list<QWidget*>{Conferma, cmd_cancella, Nuovareg, SSFrame1, SSPanel1}) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
    return SSFrame1;
}

QWidget* Home::createEntryFrame() {
    FramReg = new QGroupBox(QStringLiteral(" Registrazione del "), PanGrid);
    FramReg->setObjectName(QStringLiteral("FramReg"));
    Capitoli = new QComboBox(FramReg);
    Capitoli->setObjectName(QStringLiteral("Capitoli"));
    Voci = new QComboBox(FramReg);
    Voci->setObjectName(QStringLiteral("Voci"));
    for (QComboBox* combo : {Capitoli, Voci}) {
        campo_combo(combo, kChartNameLength);
        combo_cedevole(combo, kChartNameLength, kChartNameShown);
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }
    FramReg->setMouseTracking(true);
    FramReg->installEventFilter(this);
    FramReg->hide();
    return FramReg;
}

// ---------------------------------------------------------------------------------------------
// Load, layout, unload

void Home::caricaArea() {
    SharedState& s = stato();
    suggerimenti_reg_ = {QStringLiteral(" Registrazione "), QStringLiteral(" Cancella registrazione "),
                         QStringLiteral(" Esci ")};
    periodo_predefinito();
    avanzaCaricamento();
    apri_tabelle();
    avanzaCaricamento();
    s.riapri_griglia = 0;
    markOwnItem();
}

// From the first of last month to the first of the month three months ahead.
void Home::periodo_predefinito() {
    SharedState& s = stato();
    const QDate today = Clock::today();
    int year = today.year();
    int month = today.month() - 1;
    if (month == 0) {
        month = 12;
        --year;
    }
    pnl_dadata->setDate(QDate(year, month, 1));
    month += 4;
    if (month > 12) {
        month -= 12;
        ++year;
    }
    pnl_adata->setDate(QDate(year, month, 1));
    s.anno_cor = qint16(year);
    s.mese_cor = qint16(month);
}

void Home::apri_tabelle() {
    TableHandles& t = tabelle();
    const QString& folder = stato().dir_dbase;
    // Connections stay open to the exit: a window opened again uses the ones it left.
    const auto open = [this, &folder](TableHandles::Db& db) {
        if (db && db->isOpen() && db->folder() == folder) return;
        try {
            db = dbase::Connection::open(folder);
        } catch (const dbase::DbError& error) {
            segnala_errore(error.message());
        }
    };
    open(t.db_titcosto);
    open(t.db_tr9fig);
    open(t.db_agesca3);
    open(t.db_cassa);
    open(t.db_piano);
    // The lists are filled even from an empty chart, so that the filters start with "tutti" and
    // "tutte" and the first name a save adds is not taken for the chosen filter.
    if (t.db_piano) loadcap();
    open(t.db_homebil);
}

void Home::disponiVista(const QRect& area) {
    QWidget* VideoClip = pannelloImmagine();
    QFrame* pct_dati = vista_->pct_dati;
    // The grid takes the width the side column leaves (its chapter and item columns give way), and
    // the holder frame puts "Nuova registrazione" under the holder when one row does not fit.
    const QMargins margins = PanGrid->layout()->contentsMargins() + PanGrid->contentsMargins();
    vista_->adatta_larghezza(area.width() - VideoClip->width() - margins.left() - margins.right());
    const int width = vista_->Grid1->width() + margins.left() + margins.right();
    disponi_titolare(width - margins.left() - margins.right());
    registrazione_->disponi(width - margins.left() - margins.right());
    QLayout* grid = PanGrid->layout();
    grid->activate();
    PanGrid->resize(
        width, grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : grid->totalSizeHint().height());
    pct_dati->setFixedSize(VideoClip->width(), std::max(PanGrid->height() - VideoClip->height(),
                                                        pct_dati->minimumSizeHint().height()));
    // Centred across the window, never pushed off its left or top edge; the side column, which may
    // be taller than the journal, never past the bottom.
    const int left =
        std::max(0, (area.width() - PanGrid->width() - VideoClip->width()) / 2 - px(kCentreShift));
    const int side = VideoClip->height() + pct_dati->height();
    const int top = std::max(0, std::min((area.height() - PanGrid->height()) / 2, area.height() - side));
    PanGrid->move(left, top);
    VideoClip->move(PanGrid->geometry().right() + 1, top);
    pct_dati->move(PanGrid->geometry().right() + 1, VideoClip->geometry().bottom() + 1);
    // The narrowest view: a smaller window scrolls.
    client()->setMinimumSize(
        vista_->larghezza_minima() + margins.left() + margins.right() + VideoClip->width(),
        std::max(PanGrid->height(), side));
}

// "Nuova registrazione" beside the holder, or under it in a frame too narrow for one row.
void Home::disponi_titolare(int width) {
    auto* row = static_cast<QGridLayout*>(SSFrame1->layout());
    const QMargins margins = row->contentsMargins();
    const bool oneRow = SSPanel1->sizeHint().width() + row->horizontalSpacing() +
                            Nuovareg->sizeHint().width() + margins.left() + margins.right() <=
                        width;
    row->removeWidget(Nuovareg);
    if (oneRow)
        row->addWidget(Nuovareg, 0, 1, Qt::AlignLeft);
    else
        row->addWidget(Nuovareg, 1, 0, Qt::AlignLeft);
    row->activate();
}

void Home::closeOwnWindows() {}

void Home::openView() { inc_cmd_Click(); }

// ---------------------------------------------------------------------------------------------
// Holders

void Home::OpenTIT() { titolari_->carica(); }

void Home::chktit() { titolari_->chktit(); }

double Home::titolare() const { return titolari_->titolare(); }

void Home::Titolare_Click() { titolari_->scegli(); }

void Home::Conferma_Click() { titolari_->conferma(); }

void Home::cmd_cancella_Click() { titolari_->elimina(PannelloTitolare::Domande::Costo, true); }

// ---------------------------------------------------------------------------------------------
// Chapters and items

void Home::loadcap() {
    ListePiano lists;
    try {
        lists = leggi_piano(tabelle().db_piano);
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
        return;
    }
    const auto fill = [](QComboBox* combo, const QStringList& items) {
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(-1);
    };
    fill(Capitoli, lists.capitoli);
    fill(Voci, lists.voci);
    fill(vista_->SelCap, lists.selCap);
    fill(vista_->SelVoc, lists.selVoc);
}

void Home::salvamov() { registrazione_->salvamov(); }

void Home::updvox() {
    aggiungi_nome(Capitoli, vista_->SelCap, true);
    aggiungi_nome(Voci, vista_->SelVoc, false);
}

void Home::aggiungi_nome(QComboBox* combo, QComboBox* filter, bool chapter) {
    const QString name = combo->currentText();
    if (nome_elencato(voci_di(combo), name)) return;
    try {
        data::addChartName(tabelle().db_piano, name,
                           chapter ? data::ChartKind::Chapter : data::ChartKind::Item);
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
        return;
    }
    // The chapters' list keeps its order; the items' grows at its end.
    const int at = chapter ? posizione_ordinata(voci_di(combo), name) : combo->count();
    combo->insertItem(at, name);
    combo->setCurrentIndex(at);
    filter->addItem(name);
}

void Home::Capitoli_KeyDown(int key) {
    if (key == Qt::Key_Delete) rimuovi_voce(Capitoli, true);
}

void Home::Voci_KeyDown(int key) {
    if (key == Qt::Key_Delete) rimuovi_voce(Voci, false);
}

void Home::rimuovi_voce(QComboBox* combo, bool chapter) {
    const QString name = combo->currentText();
    if (nome_nullo(name)) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(chapter
                   ? QStringLiteral(
                         "Capitolo o caratteri nulli a inizio capitolo : cancellazione non consentita")
                   : QStringLiteral("Voce o caratteri nulli a inizio voce : cancellazione non consentita"),
               msg::Exclamation);
        rifiuta_campo(combo);
        return;
    }
    if (msgBox(chapter ? QStringLiteral("Si vuole eliminare il capitolo dall'elenco")
                       : QStringLiteral("Si vuole eliminare la voce dall'elenco"),
               msg::YesNo + msg::Question,
               chapter ? QStringLiteral(" Eliminazione Capitolo") : QStringLiteral(" Eliminazione Voce")) !=
        msg::Yes)
        return;
    try {
        data::removeChartName(tabelle().db_piano, name,
                              chapter ? data::ChartKind::Chapter : data::ChartKind::Item);
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
    }
    loadcap();
    combo->setEditText(QString());
}

// ---------------------------------------------------------------------------------------------
// The journal

void Home::showgrid() {
    OpenTIT();
    vista_->showgrid();
}

void Home::inc_cmd_Click() {
    SharedState& s = stato();
    // A reload skips the layout, unless nothing has laid the view out yet.
    if (s.riapri_griglia == 0 || !vista_->pronta()) {
        if (s.riapri_griglia == 0 && !PanGrid->isHidden()) return;
        puntatore_attesa();
        showgrid();
    }
    vista_->leggi(titolare(), pnl_dadata->date(), pnl_adata->date());
    registrazione_->prima_nota_riletta();

    coge_menu_->setEnabled(true);
    for (const char* item : {"MCapord", "MVoxOrd"})
        if (QAction* action = menuItem(QString::fromUtf8(item))) action->setEnabled(true);
    abilitaPulsanti({"capitoli", "voci", "guida", "calcola"}, true);
    abilitaPulsanti({"griglia"}, false);
    vista_->mostra_totali();
    PanGrid->show();
    pannelloImmagine()->show();
    vista_->pct_dati->show();
    Form_Resize();
    puntatore_normale();
}

void Home::MCapord_Click() { vista_->ordina(OrdinePrimaNota::Capitoli); }

void Home::MVoxOrd_Click() { vista_->ordina(OrdinePrimaNota::Voci); }

void Home::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("griglia")) {
        inc_cmd_Click();
    } else if (key == QLatin1String("anteprima")) {
        apri_prthome(*this);
        pausa_eventi();
    } else if (key == QLatin1String("capitoli")) {
        MCapord_Click();
    } else if (key == QLatin1String("voci")) {
        MVoxOrd_Click();
    } else if (key == QLatin1String("bilancino")) {
        apri_prtbook1(*this);
        pausa_eventi();
    } else {
        AreaWindow::Toolbar1_ButtonClick(key);
    }
}

// ---------------------------------------------------------------------------------------------
// Messages, hints and help

void Home::segnala_errore(const QString& message) { msgBox(message, msg::Critical); }

bool Home::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    QWidget* widget = qobject_cast<QWidget*>(watched);

    // The Delete key in the chapter and item combos.
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const auto owns = [watched](QComboBox* combo) {
            return watched == combo || watched == combo->lineEdit();
        };
        if (owns(Capitoli)) {
            Capitoli_KeyDown(Qt::Key_Delete);
            return true;
        }
        if (owns(Voci)) {
            Voci_KeyDown(Qt::Key_Delete);
            return true;
        }
    }

    // A refused field gets its colour back when it loses the focus.
    if (type == QEvent::FocusOut) {
        for (QComboBox* combo : {Capitoli, Voci})
            if (watched == combo || watched == combo->lineEdit()) ripristina_campo(combo);
    }

    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        const std::pair<QWidget*, QString> hints[] = {{Conferma, QStringLiteral(" Nuovo Titolare ")},
                                                      {cmd_cancella, QStringLiteral(" Elimina il Titolare")},
                                                      {Nuovareg, QStringLiteral(" Nuova registrazione ")}};
        for (const auto& [button, hint] : hints)
            if (watched == button) {
                mostra_suggerimento(ipertestit, button, hint);
                // A move the button leaves would reach its panel, which hides the hint.
                return type == QEvent::MouseMove &&
                       static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
            }
    }
    if (type == QEvent::MouseMove) {
        if (watched == imgback() || watched == vista_->Grid1->viewport() || watched == PanGrid ||
            watched == SSPanel1 || watched == SSFrame1)
            ipertestit->hide();
        if (watched == SSPanel1 || watched == SSFrame1 || watched == FramReg) puntatore_aiuto(widget);
    }

    if (type == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (watched == SSFrame1 && aiuto_controllo(button, kHelpWindow)) return true;
        if (watched == SSPanel1 && aiuto_controllo(button, kHelpHolderPanel)) return true;
        if (watched == FramReg && aiuto_controllo(button, kHelpEntryFrame)) return true;
    }
    return AreaWindow::eventFilter(watched, event);
}

void registra_bilancio() {
    registra_finestra_area(kBilancio, [] { return new Home; });
}

}  // namespace vestaro
