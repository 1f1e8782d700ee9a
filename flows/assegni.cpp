/*
 * Runs the window of the bank area: it builds the menus, the toolbar, the four tabs and the
 * journal under them, and switches between accounts, debit cards, credit cards and cash. The page
 * objects hold each tab's fields, while the window keeps what they share: the period, the stored
 * heights and the working mode in the shared state. An opening refills the combos, selects its
 * tab, shows the view, lays it out and lets dopo_cambio_tab settle a tab changed from code.
 * Movim_cmd_Click checks the current tab's choice before it brings up the journal. caricaArea has
 * to run before the openings, because they read the connections it opens.
 */
#include "flows/assegni.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/busy_pointer.h"
#include "app/controlli.h"
#include "app/date_picker.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/pannello_immagine.h"
#include "app/families/pannello_periodo.h"
#include "app/finestre_collegate.h"
#include "app/nomi.h"
#include "app/passo_lungo.h"
#include "app/placeholders.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "data/flows_records.h"
#include "flows/Pan_mov.h"
#include "flows/SaldaCarta.h"
#include "flows/condizioni.h"
#include "flows/giro.h"
#include "flows/pagina_carta.h"
#include "flows/pagina_cassa.h"
#include "flows/pagina_conto.h"
#include "flows/pannello_opzioni.h"
#include "flows/vista_giornale.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int kArea = kBanca;

// Geometry given in twips, laid out at 15 twips per pixel.
constexpr int px(int twips) { return twips / 15; }

// The main panel's width and the side column's picture panel.
constexpr int kPanelWidth = 6840;
// Twips as well: px turns 2655 by 2055 into 177 by 137 pixels.
constexpr int kVideoClipWidth = 2655;
constexpr int kVideoClipHeight = 2055;
// The toolbar's icons: its ten buttons and the period beside them fit the 640x480 layout.
constexpr QSize kToolbarIcons(20, 20);

// Manual contexts of the tabs.
constexpr std::array<int, 4> kHelpTabs = {31, 50, 61, 64};

// The object names given here tie the base window's layout to this area's menu entries; the
// captions proper are set where the items are created.
AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("ApriFile");
    l.areaItems[kBanca] = QStringLiteral("banca_menu");
    l.esci = QStringLiteral("Esce");
    l.optionsMenu = QStringLiteral("Options");
    l.windowsMenu = QStringLiteral("Fine&stra");
    l.closeThis = QStringLiteral("closewin");
    l.closeAll = QStringLiteral("Closeall_win");
    l.infoMenu = QStringLiteral("MInfo");
    l.progress = {20, 40, 60, 80, 100};
    return l;
}

// The picker opens under the press, kept on the screen.
QPoint sotto_il_pannello(const DatePanel* panel, const QPoint& press) {
    // Only the horizontal position is divided by 15, so a press at 300 gives 20; the vertical one
    // is the panel's own height in pixels, which puts the picker at its lower edge.
    return selettore_sullo_schermo(panel, QPoint(press.x() / 15, panel->height()));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

assegni::assegni(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) {
    // The order matters: layOut ends in applica_altezze, which needs the pages in place, and the
    // movement entry comes last because it works on all of them. Until then registra_ is null,
    // which is why the journal methods test it.
    createMenus();
    createToolbar();
    layOut();
    registra_ = std::make_unique<RegistraMovimento>(*this);
}

// The movement entry, the pages, the journal and the drop-down panel watch the window's widgets:
// they go before the widgets do, the entry first, as it works on the others.
assegni::~assegni() {
    registra_.reset();
    // Deleting a QObject takes it off its parent's list, so the base destructors that run
    // afterwards do not delete it again.
    for (QObject* part : std::initializer_list<QObject*>{opzioni_, vista_, cassa_, carta_, bancomat_, conto_})
        delete part;
}

void assegni::createMenus() {
    bank_menu_ = addAreaMenu(QStringLiteral("Bank_menu"), QStringLiteral("Flussi di &Danaro"));
    // The menu and its action get the same object name. abilita_area finds the menu by that name
    // to enable it, so a name changed here must be changed there too.
    const auto submenu = [this](const QString& name, const QString& caption) {
        QMenu* menu = bank_menu_->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        // Until the account view opens there is nothing to open them on.
        menu->menuAction()->setEnabled(false);
        return menu;
    };
    // The handler may be a member function or a lambda. Passing the window as the context ends the
    // connection when the window is destroyed.
    const auto item = [this](QMenu* menu, const QString& name, const QString& caption, auto handler) {
        QAction* action = addItem(menu, name, caption);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // The statement windows come from their own library, by name; until one is there the item says so.
    const auto estratto = [this](const QString& nome, const QString& caption) {
        // Both strings are captured by value, since the handler runs long after createMenus has
        // returned and its arguments are gone.
        return [this, nome, caption] {
            // The lookup happens at each click and not when the menu is built, so a window
            // registered in the meantime is found.
            if (collegata_registrata(nome))
                apri_collegata(nome, *this);
            else
                mostra_segnaposto(caption);
            pausa_eventi();
        };
    };

    QMenu* conti = submenu(QStringLiteral("Conti_Menu"), QStringLiteral("&Conto Corrente"));
    item(conti, QStringLiteral("Conti_Cmd"), QStringLiteral("&Apertura"), &assegni::Conti_Cmd_Click);
    item(conti, QStringLiteral("Contratto_cmd"), QStringLiteral("&Tassi && Condizioni"),
         [this] { Contratto_cmd_Click(*this); });
    item(conti, QStringLiteral("MEstratto"), QStringLiteral("&Estratto Conto"),
         estratto(QStringLiteral("prtmov1"), QStringLiteral("Estratto Conto")));
    item(conti, QStringLiteral("MScalare"), QStringLiteral("&Scalare Interessi"),
         estratto(QStringLiteral("prtmov2"), QStringLiteral("Scalare Interessi")));

    QMenu* bancomat = submenu(QStringLiteral("Bancomat_menu"), QStringLiteral("&BANCOMAT"));
    item(bancomat, QStringLiteral("Bancomat_cmd"), QStringLiteral("&Apertura"), &assegni::Bancomat_cmd_Click);
    item(bancomat, QStringLiteral("MPrtBanco"), QStringLiteral("&Estratto delle Operazioni"),
         estratto(QStringLiteral("PrtBanco"), QStringLiteral("Estratto delle Operazioni BANCOMAT")));

    QMenu* carta = submenu(QStringLiteral("Carta_menu"), QStringLiteral("Carta &di Credito"));
    item(carta, QStringLiteral("MCarta"), QStringLiteral("&Apertura"), &assegni::MCarta_Click);
    item(carta, QStringLiteral("MPrtCards"), QStringLiteral("&Estratto delle Operazioni"),
         estratto(QStringLiteral("PrtCards"),
                  QStringLiteral("Estratto delle Operazioni della Carta di Credito")));
    item(carta, QStringLiteral("MSaldo_carta"), QStringLiteral("Addebito in &c/c"),
         [this] { MSaldo_carta_Click(*this); });

    QMenu* cassa = submenu(QStringLiteral("Cassa_menu"), QStringLiteral("Ca&ssa Contante"));
    item(cassa, QStringLiteral("MCassa"), QStringLiteral("&Apertura"), &assegni::MCassa_Click);
    item(cassa, QStringLiteral("MPrtCassa"), QStringLiteral("&Estratto delle Operazioni"),
         estratto(QStringLiteral("PrtCassa"), QStringLiteral("Estratto delle Operazioni di Cassa")));

    QAction* movements = item(bank_menu_, QStringLiteral("Movim_cmd"), QStringLiteral("&Movimenti di Danaro"),
                              &assegni::Movim_cmd_Click);
    // This item and the transfer sit directly in the area's menu, outside the submenus that start
    // disabled, so they are disabled one by one; abilita_area turns them on again.
    movements->setEnabled(false);
    QAction* transfer = item(bank_menu_, QStringLiteral("MGiro"), QStringLiteral("&Giroconto"),
                             [this] { MGiro_Click(*this); });
    transfer->setEnabled(false);
}

void assegni::createToolbar() {
    QToolBar* toolbar = creaToolbar();
    toolbar->setIconSize(kToolbarIcons);
    aggiungiPulsanti(
        {{nullptr, nullptr, {}}, {"apre", "Apre Pannello Opzioni", QStyle::SP_FileDialogListView}});
    const PannelloPeriodo periodo = periodo_su_toolbar(toolbar, this, QStringLiteral("Periodo :"),
                                                       QStringLiteral("-"), sotto_il_pannello);
    pnl_dadata = periodo.pnl_dadata;
    pnl_adata = periodo.pnl_adata;
    for (DatePanel* panel : {pnl_dadata, pnl_adata}) panel->setAlignment(Qt::AlignCenter);
    // A new period goes through the whole journal opening and not just a refresh: the choice on
    // the tab is checked again, and with the tab strip still hidden the account view is opened
    // first.
    connect(periodo.coppia, &DatePair::periodChanged, this, &assegni::Movim_cmd_Click);
    aggiungiPulsanti({
        {"apertura", "Conti Correnti", QStyle::SP_DirHomeIcon},
        {"Bancomat", "Bancomat", QStyle::SP_DriveHDIcon},
        {"Carta", "Carte di Credito", QStyle::SP_DriveCDIcon},
        {"Cassa", "Cassa", QStyle::SP_DialogSaveButton},
        {nullptr, nullptr, {}},
        {"movimenti", "Movimenti di Danaro", QStyle::SP_FileDialogDetailedView},
        {"Giroconto", "Giroconto", QStyle::SP_BrowserReload},
        {nullptr, nullptr, {}},
        {"calcola", "Calcolatrice", QStyle::SP_ComputerIcon},
        {nullptr, nullptr, {}},
        {"guida", "Guida Multimediale", QStyle::SP_MediaPlay},
        {"uscita", "Uscita", QStyle::SP_DialogCloseButton},
    });
    // Only the account view and the exit until the view opens.
    abilitaPulsanti({"apertura", "Bancomat", "Carta", "Cassa", "movimenti", "Giroconto", "calcola", "guida"},
                    false);
}

void assegni::layOut() {
    QWidget* client = creaVista();

    pangrid = pannello(QStringLiteral("pangrid"), client);
    auto* column = new QVBoxLayout(pangrid);
    column->setContentsMargins(1, 4, 1, 4);
    column->setSpacing(4);

    // The pages come before the tab widget because each one builds the sheet that is added below.
    // The order of the tabs is fixed: scheda() casts the index to Scheda, and SSTab1_Click and
    // kHelpTabs count on the same 0 to 3.
    conto_ = new PaginaConto(*this);
    bancomat_ = new PaginaCarta(*this, data::CardKind::Debit);
    carta_ = new PaginaCarta(*this, data::CardKind::Credit);
    cassa_ = new PaginaCassa(*this);
    SSTab1 = new QTabWidget(pangrid);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(conto_->creaScheda(pangrid), QStringLiteral("Conto Corrente"));
    SSTab1->addTab(bancomat_->creaScheda(pangrid), QStringLiteral("BANCOMAT"));
    SSTab1->addTab(carta_->creaScheda(pangrid), QStringLiteral("Carta di Credito"));
    SSTab1->addTab(cassa_->creaScheda(pangrid), QStringLiteral("Cassa"));
    // The strip and the widget around it are separate receivers, so both are filtered. Without
    // mouse tracking Qt sends moves only while a button is held, and the hints would not be hidden
    // by a plain hover.
    SSTab1->tabBar()->installEventFilter(this);
    SSTab1->tabBar()->setMouseTracking(true);
    SSTab1->installEventFilter(this);
    SSTab1->setMouseTracking(true);
    // Connected after the tabs are in, as adding the first one already emits currentChanged.
    // in_apertura_ tells a change made by scegli_tab from one made by the user, which alone goes
    // to SSTab1_Click.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!in_apertura_) SSTab1_Click(tab);
    });
    SSTab1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Hidden also means not yet opened: openView and Movim_cmd_Click test this widget to know
    // whether the account view has to be opened first.
    SSTab1->hide();
    column->addWidget(SSTab1);

    // One of them at a time takes the room under the tab strip.
    inferiore_ = new QWidget(pangrid);
    inferiore_->setObjectName(QStringLiteral("inferiore"));
    auto* stack = new QGridLayout(inferiore_);
    stack->setContentsMargins(0, 0, 0, 0);
    vista_ = new VistaGiornale(*this);
    // The journal, the account panel and the conditions share cell 0,0, so they overlap if more
    // than one is visible. Whoever shows one has to hide the others, as the openings do with
    // Pan_condiz.
    stack->addWidget(vista_->creaGiornale(inferiore_, pangrid), 0, 0);
    stack->addWidget(conto_->creaPannello(inferiore_, pangrid), 0, 0);
    Pan_condiz = pannello(QStringLiteral("Pan_condiz"), inferiore_);
    Pan_condiz->hide();
    stack->addWidget(Pan_condiz, 0, 0);
    column->addWidget(inferiore_);
    column->addStretch();
    pangrid->setMouseTracking(true);
    pangrid->installEventFilter(this);
    pangrid->hide();
    setPannelloPrincipale(pangrid);

    // The side column: the picture panel over the balances.
    PannelloImmagine* VideoClip = creaPannelloImmagine(client);
    VideoClip->hide();
    VideoClip->setFixedSize(px(kVideoClipWidth), px(kVideoClipHeight));
    vista_->creaSaldi(client, VideoClip->width());

    opzioni_ = new PannelloOpzioni(*this);
    opzioni_->crea(client);
    // Here pangrid is still hidden, so this only settles which parts are visible; no layout is run
    // before the window is ready for it.
    applica_altezze();
}

// ---------------------------------------------------------------------------------------------
// Load, tables, layout, unload

void assegni::caricaArea() {
    // Lets the first opening after a load move the background picture into the side panel again;
    // see sfondo.
    sfondo_spostato = false;
    // The window repaints before the tables are opened.
    pausa_eventi();
    suggerimenti_mov_ = {QStringLiteral(" Registra l'Operazione "), QStringLiteral(" Cancella l'Operazione "),
                         QStringLiteral(" Annulla "), QStringLiteral(" Saldaconto "),
                         QStringLiteral(" Nuova Registrazione ")};
    suggerimenti_reg_ = {QStringLiteral(" Registra "), QStringLiteral(" Cancella "),
                         QStringLiteral(" Annulla "), QStringLiteral(" Nuovo "), QStringLiteral(" Annulla ")};
    suggerimenti_funz_con_ = {
        QStringLiteral(" Apre Tassi a Credito "),      QStringLiteral(" Apre Tassi a Debito "),
        QStringLiteral(" Apre Valuta su Versamenti "), QStringLiteral(" Apre Valuta su Prelievi "),
        QStringLiteral(" Istruzioni in Linea "),       QStringLiteral(" Fine Condizioni ")};

    // The last registration and value dates start from the end of the period, not from today.
    const Periodo period = periodo_predefinito(Clock::today());
    pnl_dadata->setDate(period.dadata);
    pnl_adata->setDate(period.adata);
    ultima_datareg = period.adata;
    ultima_dataval = period.adata;

    avanzaCaricamento();
    apri_tabelle();
    vista_->per_valuta = false;
    // The plain mode is the starting point; banca_menu_Click and Movim_cmd_Click raise it when
    // they open the accounts or the journal.
    setModoLavoro(ModoLavoro::Semplice);
    abilitaPulsanti({"guida"}, false);
}

// Each connection is tried on its own: a failure is shown to the user and the loop goes on with
// the next one, so one unreadable table does not keep the others closed.
void assegni::apri_tabelle() {
    TableHandles& t = tabelle();
    const QString& folder = stato().dir_dbase;
    // Connections stay open to the exit: a window opened again uses the ones it left.
    const auto open = [this, &folder](TableHandles::Db& db) {
        // A connection is reused only if it is open on the current folder; after a change of
        // folder it is opened anew.
        if (db && db->isOpen() && db->folder() == folder) return;
        try {
            // When open throws, the assignment is not reached and the handle keeps what it held
            // before.
            db = dbase::Connection::open(folder);
        } catch (const dbase::DbError& error) {
            segnala_errore(error.message());
        }
    };
    for (TableHandles::Db* db : {&t.db_infocc, &t.db_infoban, &t.db_infocard, &t.db_open1, &t.db_open2,
                                 &t.db_caucc, &t.db_titcosto, &t.db_tr9fig, &t.db_homebil})
        open(*db);
    avanzaCaricamento();
    for (TableHandles::Db* db : {&t.db_t96mov, &t.db_cards, &t.db_cassa}) open(*db);
    // No step reads the holiday rows: a query that fails leaves the window as usable as before.
    try {
        // This connection is not one of those opened above, so it is tested before use. The rows
        // stay in festivi_ until closeOwnWindows releases them.
        if (t.db_callday && t.db_callday->isOpen())
            festivi_ = dbase::Dynaset::open(t.db_callday,
                                            QStringLiteral("select * from callday where festivo = 'Y'"));
    } catch (const dbase::DbError& error) {
        qWarning().noquote() << QStringLiteral("Giorni festivi non letti: %1").arg(error.message());
    }
}

void assegni::Form_Resize() {
    AreaWindow::Form_Resize();
    // The drop-down panel shares the client area with the widgets the base class has just
    // arranged, so it is brought to the front after each resize.
    opzioni_->Pan_menu->raise();
}

// Works in three steps: fix the main panel's width, fit the journal's rows to the height, then
// place the panel and the side column from the sizes that result. Each step reads what the one
// before has settled.
void assegni::disponiVista(const QRect& area) {
    QWidget* VideoClip = pannelloImmagine();
    QFrame* Pan_Fram = vista_->Pan_Fram;
    // A panel just shown or hidden changes the sizes only once the layouts above it have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The main panel at its width, or what the side column leaves of a narrower window.
    const int side = VideoClip->width();
    const int narrowest = pangrid->minimumSizeHint().width();
    // With the side column at 177 pixels, an area 800 wide leaves 623 and the panel stops at its
    // full 456; an area 600 wide leaves 423, which is used as long as the contents can shrink that
    // far.
    pangrid->setFixedWidth(std::clamp(area.width() - side, narrowest, px(kPanelWidth)));
    pangrid->adjustSize();
    // The journal gives up the rows a lower window has no room for: the room is the height the
    // window shows, not the view's, which is at least as tall as the panel.
    if (!vista_->Movimenti->isHidden() && client()->parentWidget()) {
        // Missing room is rounded up to whole rows and free room down, so no row is cut. With rows
        // of 20 pixels, 30 too few gives (20 - 1 + 30) / 20 = 2 rows less, while 50 to spare gives
        // 50 / 20 = 2 rows more.
        const int row = vista_->Gridmover->verticalHeader()->defaultSectionSize();
        const int spare = client()->parentWidget()->height() - pangrid->height();
        const int rows = vista_->righe() + (spare < 0 ? -((row - 1 - spare) / row) : spare / row);
        // The limited figure is compared, not the raw one, so a journal already at its smallest or
        // largest is not laid out again at each resize.
        if (std::clamp(rows, VistaGiornale::kRigheMinime, VistaGiornale::kRigheMassime) != vista_->righe()) {
            vista_->righe_visibili(rows);
            // The new row count reaches the panel's size only through another round of layout, and
            // the placement below reads that size.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            pangrid->adjustSize();
        }
    }
    Pan_Fram->adjustSize();
    // The side column can be taller than the main panel, so the view takes the larger of the two
    // heights.
    const int column = VideoClip->height() + Pan_Fram->height();
    const int height = std::max(pangrid->height(), column);
    // Centred across the window, never pushed off its left or top edge; the side column, which may
    // be taller than the main panel, never past the bottom.
    const int left = std::max(0, (area.width() - pangrid->width() - side) / 2);
    // Centring counts at least the full panel height, so a shorter panel keeps the same top while
    // it grows. If that height were 400 in an area of 600, a panel of 300 would start at 100, not
    // 150; a column of 550 would then pull the top up to 50.
    const int top =
        std::max(0, std::min((area.height() - std::max(px(kPanelFull), height)) / 2, area.height() - column));
    pangrid->move(left, top);
    // QRect::right() is the last pixel inside, hence the 1: a panel 456 wide placed at 83 ends at
    // 538 and the side column starts at 539.
    VideoClip->move(pangrid->geometry().right() + 1, top);
    Pan_Fram->move(pangrid->geometry().right() + 1, VideoClip->geometry().bottom() + 1);
    // The narrowest view: a smaller window scrolls.
    client()->setMinimumSize(narrowest + side, height);
}

void assegni::closeOwnWindows() {
    // The linked windows go first, while this window and its data are still whole.
    chiudi_collegate(*this);
    festivi_.reset();
}

void assegni::openView() {
    // Does nothing once the view is open, so a repeated call leaves the user's tab and choices
    // alone.
    if (SSTab1->isHidden()) banca_menu_Click();
}

void assegni::ownAreaItem() { banca_menu_Click(); }

// An index of -1, which Qt gives for no current tab, is read as the account tab.
Scheda assegni::scheda() const { return Scheda(std::clamp(SSTab1->currentIndex(), 0, 3)); }

Periodo assegni::periodo() const { return {pnl_dadata->date(), pnl_adata->date()}; }

QString assegni::conto_corrente() const {
    // Only the debit card tab answers with its own linked account. The credit card tab relies on
    // numerocc, into which Movim_cmd_Click copies the card's account when the journal opens.
    return scheda() == Scheda::Bancomat ? bancomat_->ccmat->currentText() : conto_->numerocc->currentText();
}

QString assegni::carta_corrente() const { return carta_->numero->currentText(); }

double assegni::titolare_corrente() const { return stato().tit_corrente; }

ContestoCollegata assegni::contesto_collegate() const {
    return {conto_corrente(), pnl_dadata->date(), pnl_adata->date()};
}

ModoLavoro assegni::modo_lavoro() { return ModoLavoro(stato().modo_lavoro); }

// The mode lives in the shared state as a 16-bit number, not in the window, so a value written
// elsewhere is seen by the next modo_lavoro() call.
void assegni::setModoLavoro(ModoLavoro modo) { stato().modo_lavoro = qint16(modo); }

void assegni::segnala_errore(const QString& message) {
    effetto_sonoro(QStringLiteral("Soundba"));
    msgBox(message, msg::Critical);
}

// ---------------------------------------------------------------------------------------------
// Heights

void assegni::setAltezzaTab(int twips) {
    // The stored heights are compared to decide which parts show; the pixel sizes come from the
    // layouts in disponiVista. Each call lays the view out again, so a caller changing both
    // heights writes altezza_tab_ directly first.
    altezza_tab_ = twips;
    applica_altezze();
}

void assegni::setAltezzaPangrid(int twips) {
    altezza_pangrid_ = twips;
    applica_altezze();
}

// Unlike the other two setters this one only stores the figure and starts no layout.
void assegni::setAltezzaCornici(int twips) { altezza_cornici_ = twips; }

void assegni::applica_altezze() {
    conto_->mostra_dettagli(altezza_tab_ >= kTabDetails);
    // The main panel clips what lies under a tab strip as tall as itself.
    inferiore_->setVisible(altezza_pangrid_ > altezza_tab_);
    // While pangrid is hidden no layout is run, which is why the openings call mostra_vista before
    // applica_altezze.
    if (!pangrid->isHidden()) Form_Resize();
}

// ---------------------------------------------------------------------------------------------
// Openings

void assegni::scegli_tab(int tab) {
    // After a click on the strip the index is already the new one, so nothing is left pending and
    // SSTab1_Click finishes the change itself.
    if (SSTab1->currentIndex() == tab) return;
    // setCurrentIndex emits currentChanged before it returns. Without the flag the handler would
    // start a second opening inside the one already running.
    in_apertura_ = true;
    SSTab1->setCurrentIndex(tab);
    in_apertura_ = false;
    cambio_pendente_ = true;
}

// The openings call this last, when the page is filled and shown. Movim_cmd_Click therefore finds
// the strip visible and does not call the account opening again.
void assegni::dopo_cambio_tab(int tab) {
    if (!cambio_pendente_) return;
    // Cleared before the journal is reopened, so one change of tab is settled only once.
    cambio_pendente_ = false;
    if (tab != 0) setModoLavoro(ModoLavoro::Semplice);
    if (!vista_->Movimenti->isHidden())
        Movim_cmd_Click();
    else if (tab != 0)
        setAltezzaPangrid(kTabHeaders);
}

// Called by the account opening alone, so the other views become reachable only after the accounts
// have been opened.
void assegni::abilita_area() {
    for (const char* name : {"Conti_Menu", "Movim_cmd", "Bancomat_menu", "Carta_menu", "Cassa_menu", "MGiro"})
        if (QAction* item = menuItem(QString::fromUtf8(name))) item->setEnabled(true);
    for (const char* name : {"Conti_Menu", "Bancomat_menu", "Carta_menu", "Cassa_menu"})
        if (auto* menu = bank_menu_->findChild<QMenu*>(QString::fromUtf8(name)))
            menu->menuAction()->setEnabled(true);
    abilitaPulsanti(
        {"apertura", "Bancomat", "Carta", "Cassa", "movimenti", "Giroconto", "calcola", "guida", "uscita"},
        true);
    // The view is open now, and this button's only job is to open it.
    abilitaPulsanti({"apre"}, false);
}

void assegni::mostra_vista() {
    SSTab1->show();
    pannelloImmagine()->show();
    vista_->Pan_Fram->show();
    pangrid->show();
}

void assegni::Conti_Cmd_Click() {
    stato().trovato = 0;
    // Cleared before the combos are refilled: dopo_intestazione returns at once while it is false,
    // so it does not refresh totals or journal on half-loaded lists.
    intestazione_ = false;
    loadnum_cc();
    conto_->if_numcc();
    vista_->totali_cc();
    scegli_tab(0);
    // Sets the heights for the mode in force, so a caller that wants the accounts layout must set
    // the mode beforehand, as banca_menu_Click does.
    agg_tab();
    vista_->didascalie_saldi(Scheda::Conto);
    abilita_area();
    mostra_vista();
    sfondo();
    applica_altezze();
    Form_Resize();
    dopo_cambio_tab(0);
}

void assegni::Bancomat_cmd_Click() {
    Pan_condiz->hide();
    stato().trovato = 0;
    intestazione_ = false;
    // The linked-account combo is filled before the card numbers, so the accounts are there when
    // the last used card is looked up.
    loadnum_cc();
    bancomat_->carica_numeri();
    bancomat_->ultima_usata();
    vista_->totali_cc();
    sfondo();
    // With the journal open the tab takes its compact form to leave room for the rows; otherwise
    // it shows its headers.
    setAltezzaTab(vista_->Movimenti->isHidden() ? kTabHeaders : kTabCompact);
    scegli_tab(1);
    vista_->didascalie_saldi(Scheda::Bancomat);
    mostra_vista();
    applica_altezze();
    Form_Resize();
    dopo_cambio_tab(1);
}

void assegni::MCarta_Click() {
    Pan_condiz->hide();
    // The tab changes before anything is loaded, so scheda() already answers with the credit card
    // for whatever asks during the loading.
    scegli_tab(2);
    stato().trovato = 0;
    intestazione_ = false;
    loadnum_cc();
    carta_->carica_numeri();
    carta_->ultima_usata();
    vista_->totali_cc();
    sfondo();
    setAltezzaTab(vista_->Movimenti->isHidden() ? kTabHeaders : kTabCompact);
    vista_->didascalie_saldi(Scheda::Carta);
    mostra_vista();
    applica_altezze();
    Form_Resize();
    dopo_cambio_tab(2);
}

void assegni::MCassa_Click() {
    Pan_condiz->hide();
    scegli_tab(3);
    stato().trovato = 0;
    // Cash has no linked account: the account numbers are not reloaded, and its own total takes
    // the place of the account totals.
    cassa_->load_cassa();
    vista_->totale_cassa();
    sfondo();
    setAltezzaTab(vista_->Movimenti->isHidden() ? kTabHeaders : kTabCompact);
    mostra_vista();
    applica_altezze();
    Form_Resize();
    dopo_cambio_tab(3);
}

void assegni::SSTab1_Click(int tab) {
    switch (tab) {
        // Returns early because the account tab keeps the working mode and gives the focus to no
        // combo. The journal, if open, is refilled for the new tab.
        case 0:
            Conti_Cmd_Click();
            if (!vista_->Movimenti->isHidden()) Movim_cmd_Click();
            return;
        case 1:
        case 2:
        case 3:
            break;
        default:
            return;
    }
    // The user's click has already moved the index, so dopo_cambio_tab finds nothing pending;
    // resetting the mode and reopening the journal are done here instead.
    setModoLavoro(ModoLavoro::Semplice);
    if (tab == 1) Bancomat_cmd_Click();
    if (tab == 2) MCarta_Click();
    if (tab == 3) MCassa_Click();
    QComboBox* choice = tab == 1 ? bancomat_->numero : tab == 2 ? carta_->numero : cassa_->Tit_cassa;
    choice->setFocus();
    if (!vista_->Movimenti->isHidden())
        Movim_cmd_Click();
    else
        setAltezzaPangrid(kTabHeaders);
}

void assegni::banca_menu_Click() {
    puntatore_attesa();
    // Mode and panel height come first, because agg_tab picks the remaining heights from the mode.
    setModoLavoro(ModoLavoro::Conti);
    setAltezzaPangrid(kTabHeaders);
    agg_tab();
    Conti_Cmd_Click();
    markOwnItem();
    puntatore_normale();
}

void assegni::agg_tab() {
    switch (modo_lavoro()) {
        case ModoLavoro::Semplice:
            setAltezzaCornici(kFramesPlain);
            break;
        case ModoLavoro::Conti:
            setAltezzaCornici(kFramesPlain);
            setAltezzaTab(kTabHeaders);
            break;
        case ModoLavoro::Giornale:
            setAltezzaCornici(kFramesJournal);
            // Written directly so that the layout runs once, with both heights already changed.
            // Being equal, they hide the lower area until show_pan_mov sets the panel's height for
            // the journal.
            altezza_tab_ = kTabCompact;
            setAltezzaPangrid(kTabCompact);
            break;
    }
}

void assegni::sfondo() {
    // The picture is moved once per load. A second pass would find the background already cleared.
    if (sfondo_spostato) return;
    if (const QPixmap picture = imgback()->pixmap(); !picture.isNull())
        pannelloImmagine()->img_sfondo->setPixmap(picture);
    imgback()->clear();
    sfondo_spostato = true;
}

void assegni::Toolbar1_ButtonClick(const QString& key) {
    // An open drop-down panel is closed before any button acts, so a second one never opens over
    // it.
    opzioni_->chiudi();
    // Looks up the button's widget only for the keys that open a panel, which is dropped under it.
    const auto under = [this, &key] { return toolbar()->widgetForAction(toolbarButton(key)); };
    using Tendina = PannelloOpzioni::Tendina;
    if (key == QLatin1String("apre")) {
        banca_menu_Click();
    } else if (key == QLatin1String("apertura")) {
        opzioni_->apri(Tendina::Conti, under());
    } else if (key == QLatin1String("Bancomat")) {
        opzioni_->apri(Tendina::Bancomat, under());
    } else if (key == QLatin1String("Carta")) {
        opzioni_->apri(Tendina::Carte, under());
    } else if (key == QLatin1String("Cassa")) {
        opzioni_->apri(Tendina::Cassa, under());
    } else if (key == QLatin1String("movimenti")) {
        Movim_cmd_Click();
    } else if (key == QLatin1String("Giroconto")) {
        // Goes through the menu's action so that button and menu share one handler.
        if (QAction* transfer = menuItem(QStringLiteral("MGiro"))) transfer->trigger();
    } else {
        AreaWindow::Toolbar1_ButtonClick(key);
    }
}

// ---------------------------------------------------------------------------------------------
// Journal

bool assegni::scelta_mancante(QComboBox* combo, const QString& message, int style, const QString& sound) {
    // True means the choice is missing and the user has been told; the pointer is restored here as
    // well, so the caller can simply return.
    if (!nome_nullo(combo->currentText())) return false;
    effetto_sonoro(sound);
    msgBox(message, style, QStringLiteral(" Registrazione operazioni annullata "));
    rifiuta_campo(combo);
    puntatore_normale();
    return true;
}

// Opens or refreshes the journal for the current tab. Also reached from the period and from
// changes of tab, it must work with the journal already open and end each path with the normal
// pointer.
void assegni::Movim_cmd_Click() {
    puntatore_attesa();
    // Marks left by an earlier refused attempt are taken off all the combos, since the one at
    // fault may now be on another tab.
    for (QComboBox* combo : {conto_->numerocc, bancomat_->numero, bancomat_->ccmat, carta_->numero,
                             carta_->ccmat, cassa_->Tit_cassa})
        ripristina_campo(combo);
    mostra_apricc(false);
    abilitaPulsanti({"guida"}, true);

    if (SSTab1->isHidden()) {
        bool accounts = false;
        try {
            accounts = !data::accountNumbers(tabelle().db_infocc).isEmpty();
        } catch (const dbase::DbError& error) {
            // Accounts that could not be read are not taken for none.
            puntatore_normale();
            segnala_errore(error.message());
            return;
        }
        // With no accounts there is nothing to list, so the account view opens alone, in plain
        // mode, and the journal stays closed.
        if (!accounts) {
            setModoLavoro(ModoLavoro::Semplice);
            Conti_Cmd_Click();
            puntatore_normale();
            return;
        }
        Conti_Cmd_Click();
        conto_->PanCC->hide();
    } else {
        const QString missingAccount = QStringLiteral("Conto Corrente correlato mancante");
        bool missing = false;
        // The || checks one combo at a time: if the card itself is missing, the linked account is
        // not asked about and the user gets a single message.
        switch (scheda()) {
            case Scheda::Conto:
                missing = scelta_mancante(conto_->numerocc, QStringLiteral("Selezionare un Conto Corrente"),
                                          msg::Information, QStringLiteral("MsgInfo"));
                break;
            case Scheda::Bancomat:
                missing =
                    scelta_mancante(bancomat_->numero, QStringLiteral("Selezionare una tessera BANCOMAT"),
                                    msg::Information, QStringLiteral("MsgInfo")) ||
                    scelta_mancante(bancomat_->ccmat, missingAccount, msg::Critical,
                                    QStringLiteral("Soundba"));
                // Brings the account page onto the card's linked account, so that both refer to
                // the same one while the journal is open.
                if (!missing) mostra_voce(conto_->numerocc, bancomat_->ccmat->currentText());
                break;
            case Scheda::Carta:
                missing =
                    scelta_mancante(carta_->numero, QStringLiteral("Selezionare una Carta di Credito"),
                                    msg::Information, QStringLiteral("MsgInfo")) ||
                    scelta_mancante(carta_->ccmat, missingAccount, msg::Critical, QStringLiteral("Soundba"));
                if (!missing) mostra_voce(conto_->numerocc, carta_->ccmat->currentText());
                break;
            case Scheda::Cassa:
                missing = scelta_mancante(cassa_->Tit_cassa, QStringLiteral("Titolare di Cassa mancante"),
                                          msg::Information, QStringLiteral("MsgInfo"));
                break;
        }
        // An open journal is told that there is no choice, so it does not go on as if the earlier
        // one still held.
        if (missing) {
            if (!vista_->Movimenti->isHidden()) vista_->senza_scelta();
            return;
        }
    }

    // The mode must be set before agg_tab and show_pan_mov, since both take their heights from it.
    setModoLavoro(ModoLavoro::Giornale);
    agg_tab();
    tipo_mov = TipoMov::Nuovo;
    modo_mov = ModoMov::Nessuno;
    // No entry is open now: the tab may change again.
    SSTab1->setEnabled(true);
    vista_->Movimenti->show();
    show_pan_mov();
    Pan_condiz->hide();
    // The rows are read only after the entry state is reset and the panel shown, so the layout
    // that follows works on the filled journal.
    vista_->aggiorna_movimenti();
    if (registra_) registra_->giornale_aperto(pnl_adata->date());
    applica_altezze();
    Form_Resize();
    puntatore_normale();
}

void assegni::show_pan_mov() {
    if (modo_lavoro() == ModoLavoro::Giornale)
        setAltezzaPangrid(kTabDetails);
    else
        setAltezzaPangrid(scheda() == Scheda::Conto ? kTabDetails : kTabHeaders);
    // The value-date box belongs to the account layout alone; the other journal layouts hide it.
    vista_->ChkValuta->setVisible(vista_->giornale()->layout() == LayoutGiornale::Conto);
    if (registra_) registra_->show_pan_mov();
}

void assegni::chiudi_giornale() {
    vista_->Movimenti->hide();
    setAltezzaCornici(kFramesPlain);
    const int height = scheda() == Scheda::Conto ? kTabDetails : kTabHeaders;
    // Both heights end up equal, which makes applica_altezze hide the lower area now that the
    // journal is closed. The tab's is written directly to save a layout.
    altezza_tab_ = height;
    setAltezzaPangrid(height);
    mostra_apricc(true);
    setModoLavoro(ModoLavoro::Semplice);
    Form_Resize();
}

void assegni::dopo_intestazione() {
    // Goes on only if the flag has been set since the caller cleared it, so a page without a
    // header leaves totals and journal as they are.
    if (!intestazione_) return;
    stato().riga_sel = 1;
    if (!vista_->Movimenti->isHidden())
        vista_->aggiorna_movimenti();
    else
        vista_->totali_cc();
}

// ---------------------------------------------------------------------------------------------
// Registries

void assegni::loadnum_cc() {
    QStringList numbers;
    try {
        // Read before any combo is touched: a failed query leaves the three lists and their
        // choices as they were.
        numbers = data::accountNumbers(tabelle().db_infocc);
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
        return;
    }
    for (QComboBox* combo : {conto_->numerocc, bancomat_->ccmat, carta_->ccmat}) {
        combo->clear();
        combo->addItems(numbers);
        // Qt selects the first item when an empty combo is filled, which would look like a choice
        // the user had made.
        svuota_combo(combo);
    }
}

void assegni::numerocc_Click() {
    conto_->intesta();
    dopo_intestazione();
    // The conditions panel shows data of the account, so while it is visible it has to follow the
    // new number.
    if (!Pan_condiz->isHidden())
        if (auto* condizioni = Pan_condiz->findChild<Condizioni*>()) condizioni->conto_cambiato();
}

void assegni::numbanco_Click() {
    // Cleared before the header is read, so dopo_intestazione does not act on a flag left over
    // from the card chosen before.
    intestazione_ = false;
    bancomat_->intesta();
    dopo_intestazione();
}

void assegni::numcarta_Click() {
    intestazione_ = false;
    carta_->intesta();
    dopo_intestazione();
}

// Numbers 0 to 7 run in pairs over the pages in tab order, so 5 is the second button of the credit
// card page: 5 - 4 = 1. Other numbers give null.
QPushButton* assegni::apricc(int index) const {
    switch (index) {
        case 0:
        case 1:
            return conto_->apricc[size_t(index)];
        case 2:
        case 3:
            return bancomat_->apricc[size_t(index - 2)];
        case 4:
        case 5:
            return carta_->apricc[size_t(index - 4)];
        case 6:
        case 7:
            return cassa_->apricc[size_t(index - 6)];
    }
    return nullptr;
}

void assegni::mostra_apricc(bool shown) {
    // The loop stays within 0 to 7, where apricc always names a button, so the result is used
    // without a null test.
    for (int i = 0; i < 8; ++i) apricc(i)->setVisible(shown);
}

void assegni::apricc_Click(int index) {
    // The even numbers open or save and the odd ones delete. The tab goes back to its headers
    // first, so the account panel opened by 0 starts from that height.
    setAltezzaTab(kTabHeaders);
    switch (index) {
        case 0:
            conto_->apri_pannello();
            break;
        case 1:
            conto_->elimina_conto();
            break;
        case 2:
            bancomat_->salva();
            break;
        case 3:
            bancomat_->elimina();
            break;
        case 4:
            carta_->salva();
            break;
        case 5:
            carta_->elimina();
            break;
        case 6:
            cassa_->salva_titolare();
            break;
        case 7:
            cassa_->elimina_titolare();
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Help on the tab strip

bool assegni::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The move is not consumed: after hiding the hints the event goes on to the base class and the
    // strip.
    if (type == QEvent::MouseMove && (watched == SSTab1 || watched == SSTab1->tabBar())) {
        for (QLabel* hint : {conto_->ipertestab, bancomat_->ipertesto, carta_->ipertesto, cassa_->ipertestit})
            hint->hide();
        puntatore_aiuto(SSTab1);
    }
    if (type == QEvent::MouseButtonPress && (watched == SSTab1->tabBar() || watched == SSTab1)) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // A press outside the tabs counts for the current one. On the strip tabAt gives the tab
        // under the pointer, which need not be the current one, or -1 when there is none.
        int tab = SSTab1->currentIndex();
        if (watched == SSTab1->tabBar()) {
            const int at = SSTab1->tabBar()->tabAt(press->position().toPoint());
            if (at >= 0) tab = at;
        }
        // For example, a help press on the third tab has index 2 and opens context 61. Returning
        // true stops the event, so asking for help does not also select the tab.
        if (aiuto_controllo(press->button(), kHelpTabs[size_t(std::clamp(tab, 0, 3))])) return true;
    }
    return AreaWindow::eventFilter(watched, event);
}

void registra_banca() {
    // Only a factory is registered, so no window exists until the area is first opened; each call
    // makes a new one without a parent and hands it to the caller.
    registra_finestra_area(kBanca, [] { return new assegni; });
}

}  // namespace vestaro
