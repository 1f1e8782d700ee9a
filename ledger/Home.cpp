#include "ledger/Home.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/MainMDI.h"
#include "app/busy_pointer.h"
#include "app/cp1252_validator.h"
#include "app/date_picker.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/calcolatrice.h"
#include "app/families/guida_video.h"
#include "app/families/menu_musica.h"
#include "app/nomi.h"
#include "app/pictures.h"
#include "app/placeholders.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "data/ledger_records.h"
#include "data/ledger_tables.h"
#include "data/titolari.h"
#include "ledger/PanAgenda.h"
#include "ledger/piano.h"
#include "ledger/prtbook1.h"
#include "ledger/prthome.h"
#include "ledger/registrazione.h"
#include "ledger/scadenze.h"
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

constexpr int kGridHeight = 3945;      // the grid while the entry frame is closed
constexpr int kGridHeightOpen = 2780;  // the grid while the entry frame is open
constexpr int kCentreShift = 45;       // the journal view stands this far left of the centre

// Manual contexts of the window and of its help targets.
constexpr int kHelpWindow = 13;
constexpr int kHelpHolderPanel = 22;
constexpr int kHelpEntryFrame = 20;

// The longest texts the tables' fields hold.
constexpr int kHolderNameLength = 32;
constexpr int kChartNameLength = 25;

// A refused field: light cyan, the 16-colour palette's colour 11.
const QColor kRefused(0, 255, 255);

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

struct Pulsante {
    const char* key;
    const char* tip;
    QStyle::StandardPixmap icon;
};

const Pulsante kPulsanti[] = {
    {"griglia", "Apertura Griglia", QStyle::SP_FileDialogDetailedView},
    {"anteprima", "Spunta di Prima Nota", QStyle::SP_FileDialogContentsView},
    {"capitoli", "Ordina per Capitoli", QStyle::SP_ArrowDown},
    {"voci", "Ordina per Voci", QStyle::SP_ArrowRight},
    {"bilancino", "Bilancino di Verifica", QStyle::SP_FileDialogInfoView},
    {"calcola", "Calcolatrice", QStyle::SP_ComputerIcon},
    {"guida", "Guida Multimediale", QStyle::SP_MediaPlay},
    {"esci", "Uscita", QStyle::SP_DialogCloseButton},
};

QStringList voci_di(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// A combo whose typed text goes to a table field: no completion (the name is kept as typed), no
// list entry added by Enter, only the characters and the length the field holds.
void campo_nome(QComboBox* combo, int length) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->lineEdit()->setMaxLength(length);
    combo->lineEdit()->setValidator(new ValidatoreCp1252(combo));
}

QFrame* pannello(const QString& name, QWidget* parent, QFrame::Shadow shadow = QFrame::Raised) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | shadow);
    return panel;
}

QLabel* suggerimento(const QString& name, QWidget* parent) {
    auto* hint = new QLabel(parent);
    hint->setObjectName(name);
    hint->setFrameStyle(QFrame::Box | QFrame::Plain);
    hint->setStyleSheet(QStringLiteral("background-color: #ffffe1; color: black;"));
    hint->hide();
    return hint;
}

}  // namespace

// The date picker's place for a press on a panel (twips within the panel): at the press, moved
// back onto the screen when it would leave it (screen coordinates in twips).
QPoint posizione_selettore(const QWidget* panel, const QPoint& press) {
    constexpr int kPickerWidth = 4440;
    constexpr int kPickerHeight = 2490;
    QPoint at = panel->mapToGlobal(press / 15);
    if (const QScreen* screen = panel->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - px(kPickerWidth))));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - px(kPickerHeight))));
    }
    return at * 15;
}

// ---------------------------------------------------------------------------------------------
// Construction

Home::Home(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) {
    createMenus();
    createToolbar();
    layOut();
}

// The entry frame watches the grid and the frame's widgets: it goes before they do.
Home::~Home() { delete registrazione_; }

void Home::createMenus() {
    QAction* open = addFileItem(QStringLiteral("inc_cmd"), QStringLiteral("Apri &Prima Nota"));
    connect(open, &QAction::triggered, this, &Home::inc_cmd_Click);
    QAction* calc = addFileItem(QStringLiteral("calcola"), QStringLiteral("&Calcolatrice"));
    connect(calc, &QAction::triggered, this, &Home::toggle_calcolatrice);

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
    Toolbar1 = new QToolBar(body());
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    for (const Pulsante& p : kPulsanti) {
        const QString key = QString::fromUtf8(p.key);
        QAction* button = Toolbar1->addAction(style()->standardIcon(p.icon), QString::fromUtf8(p.tip));
        button->setObjectName(key);
        button->setToolTip(QString::fromUtf8(p.tip));
        connect(button, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        buttons_[key] = button;
        if (QWidget* widget = Toolbar1->widgetForAction(button)) widget->installEventFilter(this);
    }
    // The opening of the journal enables these.
    for (const char* key : {"capitoli", "voci", "calcola", "guida"})
        buttons_[QString::fromUtf8(key)]->setEnabled(false);

    auto* spacer = new QWidget(Toolbar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Toolbar1->addWidget(spacer);

    QFrame* periodo = pannello(QStringLiteral("pnl_periodo"), Toolbar1);
    auto* row = new QHBoxLayout(periodo);
    row->setContentsMargins(4, 2, 4, 2);
    pnl_dadata = new DatePanel(periodo);
    pnl_dadata->setObjectName(QStringLiteral("pnl_dadata"));
    QFrame* tratto = pannello(QStringLiteral("pnl_tratto"), periodo, QFrame::Sunken);
    tratto->setFixedSize(12, 4);
    pnl_adata = new DatePanel(periodo);
    pnl_adata->setObjectName(QStringLiteral("pnl_adata"));
    for (DatePanel* panel : {pnl_dadata, pnl_adata}) {
        panel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral(" 00-mmm-0000 ")) + 8);
        // The picker opens at the press, kept on the screen: the panels stand at the toolbar's
        // right end, where a place measured from the main window's corner would be far away.
        panel->setPlacement([panel](const QPoint& press) { return posizione_selettore(panel, press); });
    }
    row->addWidget(pnl_dadata);
    row->addWidget(tratto);
    row->addWidget(pnl_adata);
    Toolbar1->addWidget(periodo);
    periodo_ = new DatePair(pnl_dadata, pnl_adata, this);
    connect(periodo_, &DatePair::periodChanged, this, &Home::periodo_cambiato);

    Toolbar1->installEventFilter(this);
    Toolbar1->setMouseTracking(true);
    // The right button serves the date panels and the help mode, not a toolbar menu.
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    body()->addToolBar(Toolbar1);
}

void Home::layOut() {
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("client"));
    // The window's font is bold; the grid's columns are measured in it.
    QFont bold = client_->font();
    bold.setBold(true);
    client_->setFont(bold);
    imgback = qobject_cast<QLabel*>(body()->takeCentralWidget());
    if (!imgback) imgback = new QLabel;
    imgback->setParent(client_);
    imgback->setObjectName(QStringLiteral("imgback"));
    imgback->setScaledContents(true);
    imgback->setMouseTracking(true);
    imgback->installEventFilter(this);
    // A window smaller than the journal view scrolls rather than cutting it.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(client_);
    body()->setCentralWidget(scroll);
    client_->installEventFilter(this);

    PanGrid = pannello(QStringLiteral("PanGrid"), client_);
    PanGrid->setAutoFillBackground(true);
    auto* grid = new QVBoxLayout(PanGrid);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    grid->addWidget(createHolderFrame());

    Grid1 = new QTableView(PanGrid);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // An item view takes the style's font of its class unless it is given one.
    Grid1->setFont(bold);
    Grid1->horizontalHeader()->setFont(bold);
    griglia_ = new ModelloPrimaNota(Grid1);
    Grid1->setModel(griglia_);
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->horizontalHeader()->setHighlightSections(false);
    Grid1->verticalHeader()->setDefaultSectionSize(Grid1->fontMetrics().height() + 4);
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid1->setFixedHeight(altezzaGriglia(false));
    Grid1->viewport()->setMouseTracking(true);
    Grid1->viewport()->installEventFilter(this);
    grid->addWidget(Grid1);

    FramReg = new QGroupBox(QStringLiteral(" Registrazione del "), PanGrid);
    FramReg->setObjectName(QStringLiteral("FramReg"));
    FramReg->setFixedHeight(altezzaGriglia(false) - altezzaGriglia(true) - grid->spacing());
    Capitoli = new QComboBox(FramReg);
    Capitoli->setObjectName(QStringLiteral("Capitoli"));
    Voci = new QComboBox(FramReg);
    Voci->setObjectName(QStringLiteral("Voci"));
    for (QComboBox* combo : {Capitoli, Voci}) {
        campo_nome(combo, kChartNameLength);
        combo->setMinimumContentsLength(kChartNameLength);
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }
    FramReg->setMouseTracking(true);
    FramReg->installEventFilter(this);
    FramReg->hide();
    grid->addWidget(FramReg);
    PanGrid->setMouseTracking(true);
    PanGrid->installEventFilter(this);
    PanGrid->hide();

    createSidePanel();
    createDataPanel();
    scadenze_ = new Scadenze(client_);
    registrazione_ = new Registrazione(*this);
}

QWidget* Home::createHolderFrame() {
    SSFrame1 = new QGroupBox(QStringLiteral(" Titolare di Costo "), PanGrid);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    auto* row = new QHBoxLayout(SSFrame1);
    row->setContentsMargins(6, 2, 6, 4);

    SSPanel1 = pannello(QStringLiteral("SSPanel1"), SSFrame1);
    auto* holder = new QHBoxLayout(SSPanel1);
    holder->setContentsMargins(4, 3, 4, 3);
    Titolare = new QComboBox(SSPanel1);
    Titolare->setObjectName(QStringLiteral("Titolare"));
    campo_nome(Titolare, kHolderNameLength);
    Titolare->setMinimumContentsLength(kHolderNameLength);
    Titolare->installEventFilter(this);
    Titolare->lineEdit()->installEventFilter(this);
    connect(Titolare, &QComboBox::activated, this, &Home::Titolare_Click);
    Conferma = new QPushButton(QStringLiteral("Conferma"), SSPanel1);
    Conferma->setObjectName(QStringLiteral("Conferma"));
    connect(Conferma, &QPushButton::clicked, this, &Home::Conferma_Click);
    cmd_cancella = new QPushButton(QStringLiteral("Elimina"), SSPanel1);
    cmd_cancella->setObjectName(QStringLiteral("cmd_cancella"));
    connect(cmd_cancella, &QPushButton::clicked, this, &Home::cmd_cancella_Click);
    holder->addWidget(Titolare);
    holder->addWidget(Conferma);
    holder->addWidget(cmd_cancella);
    row->addWidget(SSPanel1);

    Nuovareg = new QPushButton(QStringLiteral("Nuova registrazione"), SSFrame1);
    Nuovareg->setObjectName(QStringLiteral("Nuovareg"));
    row->addWidget(Nuovareg);
    ipertestit = suggerimento(QStringLiteral("ipertestit"), SSFrame1);
    row->addWidget(ipertestit);
    row->addStretch();

    for (QWidget* button : {static_cast<QWidget*>(Conferma), static_cast<QWidget*>(cmd_cancella),
                            static_cast<QWidget*>(Nuovareg)}) {
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }
    for (QWidget* panel : {static_cast<QWidget*>(SSFrame1), static_cast<QWidget*>(SSPanel1)}) {
        panel->setMouseTracking(true);
        panel->installEventFilter(this);
    }
    return SSFrame1;
}

QWidget* Home::createSidePanel() {
    VideoClip = pannello(QStringLiteral("VideoClip"), client_);
    VideoClip->setAutoFillBackground(true);
    auto* stack = new QGridLayout(VideoClip);
    stack->setContentsMargins(4, 4, 4, 4);
    img_sfondo = new QLabel(VideoClip);
    img_sfondo->setObjectName(QStringLiteral("img_sfondo"));
    img_sfondo->setScaledContents(true);
    img_sfondo->setMinimumSize(1, 1);
    auto* clip = new ClipBox(VideoClip);
    connect(clip, &ClipBox::clicked, this, [this] { pctVideo_Click(this); });
    pctVideo = clip;
    pctVideo->setObjectName(QStringLiteral("pctVideo"));
    pctVideo->hide();
    calcolatrice = new Calcolatrice(VideoClip, QStringLiteral("Ops"));
    calcolatrice->hide();
    // The clip box and the keypad lie where the area picture is, the clip box on top.
    stack->addWidget(img_sfondo, 0, 0);
    stack->addWidget(calcolatrice, 0, 0);
    stack->addWidget(pctVideo, 0, 0);
    // As wide as the totals need for the largest amounts, beside their captions.
    const QFontMetrics metrics(client_->font());
    const int totals =
        metrics.horizontalAdvance(QStringLiteral("Incassi  ")) +
        metrics.horizontalAdvance(basic::Format(-999999999999999.0, QStringLiteral("Currency"))) + 24;
    VideoClip->setFixedSize(std::max(200, totals), 150);
    VideoClip->hide();
    return VideoClip;
}

QWidget* Home::createDataPanel() {
    pct_dati = pannello(QStringLiteral("pct_dati"), client_);
    pct_dati->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(pct_dati);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(2);
    // Each list stands in the place of its box: a box and its list are never shown together.
    SelCap = new QComboBox(pct_dati);
    SelCap->setObjectName(QStringLiteral("SelCap"));
    SelVoc = new QComboBox(pct_dati);
    SelVoc->setObjectName(QStringLiteral("SelVoc"));
    const char* captions[] = {"Impegni", "Saldato", "Capitoli", "Voci"};
    for (int i = 0; i < 4; ++i) {
        Opz[size_t(i)] = new QCheckBox(QString::fromUtf8(captions[i]), pct_dati);
        Opz[size_t(i)]->setObjectName(QStringLiteral("Opz%1").arg(i));
        connect(Opz[size_t(i)], &QCheckBox::clicked, this, [this, i] { Opz_Click(i); });
        column->addWidget(Opz[size_t(i)]);
        Opz[size_t(i)]->hide();
        if (i == 2) column->addWidget(SelCap);
        if (i == 3) column->addWidget(SelVoc);
    }
    for (QComboBox* list : {SelCap, SelVoc}) {
        list->setMinimumContentsLength(12);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->hide();
    }
    connect(SelCap, &QComboBox::activated, this, &Home::SelCap_Click);
    connect(SelVoc, &QComboBox::activated, this, &Home::SelVoc_Click);
    column->addSpacing(8);

    auto* totals = new QGridLayout;
    totals->setContentsMargins(0, 0, 0, 0);
    column->addLayout(totals);
    const auto total = [this, totals](int row, const QString& caption, QLabel*& value, const QString& name) {
        auto* label = new QLabel(caption, pct_dati);
        label->setObjectName(QStringLiteral("lbl_") + name);
        value = new QLabel(pct_dati);
        value->setObjectName(name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->addWidget(label, row, 0);
        totals->addWidget(value, row, 1);
        label->hide();
        value->hide();
    };
    total(0, QStringLiteral("Incassi"), sdoinc, QStringLiteral("sdoinc"));
    total(1, QStringLiteral("Spese"), sdospe, QStringLiteral("sdospe"));
    auto* line = new QFrame(pct_dati);
    line->setObjectName(QStringLiteral("linea_totali"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->hide();
    totals->addWidget(line, 2, 0, 1, 2);
    total(3, QStringLiteral("Saldo"), saldo, QStringLiteral("saldo"));
    column->addStretch();
    pct_dati->hide();
    return pct_dati;
}

// ---------------------------------------------------------------------------------------------
// Load, resize, unload

void Home::Load() {
    SharedState& s = stato();
    setProgress(20);
    QCoreApplication::processEvents();
    suona_file(s.suono_bilancio);
    if (QAction* music = menuItem(QStringLiteral("SoundOut"))) {
        music->setEnabled(s.suoni_configurati != 0);
        music->setText(s.suoni_attivi == 1 ? kMusicaOff : kMusicaOn);
    }
    setProgress(40);
    suggerimenti_reg_ = {QStringLiteral(" Registrazione "), QStringLiteral(" Cancella registrazione "),
                         QStringLiteral(" Esci ")};
    periodo_predefinito();
    setProgress(60);
    apri_tabelle();
    setProgress(80);
    s.riapri_griglia = 0;
    if (s.immagini_desktop == 0) s.no_ridisegno = -1;
    immagine_area_ = carica_immagine(s.immagine_bilancio);
    immagine_desktop_ = carica_immagine(s.file_desktop);
    puntatore_normale();
    setProgress(100);
    markOwnItem(QStringLiteral("MBilaf"));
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
    const auto open = [&folder](TableHandles::Db& db) {
        if (db && db->isOpen() && db->folder() == folder) return;
        try {
            db = dbase::Connection::open(folder);
        } catch (const dbase::DbError&) {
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

void Home::Form_Resize() {
    MainMDI* main = MainMDI::instance();
    if (QAction* size = menuItem(QStringLiteral("switch_size")); size && main)
        size->setText(main->isMaximized() ? QStringLiteral("&640x480 pixel")
                                          : QStringLiteral("&A tutto schermo"));
    if (stato().no_ridisegno != 0 || isMinimized()) return;
    const QRect area = client_->rect();
    if (PanGrid->isHidden()) {
        if (!immagine_area_.isNull()) imgback->setPixmap(immagine_area_);
    } else {
        if (!immagine_desktop_.isNull()) imgback->setPixmap(immagine_desktop_);
        if (!immagine_area_.isNull()) img_sfondo->setPixmap(immagine_area_);
        PanGrid->adjustSize();
        pct_dati->setFixedSize(VideoClip->width(), std::max(PanGrid->height() - VideoClip->height(),
                                                            pct_dati->minimumSizeHint().height()));
        // Centred across the window, never pushed off its left or top edge.
        const int left =
            std::max(0, (area.width() - PanGrid->width() - VideoClip->width()) / 2 - px(kCentreShift));
        const int top = std::max(0, (area.height() - PanGrid->height()) / 2);
        PanGrid->move(left, top);
        VideoClip->move(PanGrid->geometry().right() + 1, top);
        pct_dati->move(PanGrid->geometry().right() + 1, VideoClip->geometry().bottom() + 1);
        client_->setMinimumSize(PanGrid->width() + VideoClip->width(),
                                std::max(PanGrid->height(), VideoClip->height() + pct_dati->height()));
    }
    imgback->setGeometry(area);
    imgback->lower();
}

void Home::closeOwnWindows() { QCoreApplication::processEvents(); }

void Home::openView() { inc_cmd_Click(); }

int Home::altezzaGriglia(bool frameOpen) { return px(frameOpen ? kGridHeightOpen : kGridHeight); }

QAction* Home::toolbarButton(const QString& key) const {
    const auto found = buttons_.find(key);
    return found == buttons_.end() ? nullptr : found->second;
}

// ---------------------------------------------------------------------------------------------
// Holders

void Home::OpenTIT() {
    const TableHandles& t = tabelle();
    try {
        const double current = data::currentHolder(t.db_tr9fig);
        const QList<TitolareCosto> holders = elenco_titolari(t.db_titcosto);
        if (holders.isEmpty()) return;
        Titolare->clear();
        for (const TitolareCosto& holder : holders) Titolare->addItem(holder.nometit, holder.tit);
        Titolare->setCurrentIndex(-1);
        for (int i = 0; i < holders.size(); ++i)
            if (holders[i].tit == current) {
                Titolare->setCurrentIndex(i);
                scegli_titolare(current);
                break;
            }
    } catch (const dbase::DbError&) {
    }
}

void Home::scegli_titolare(double code) {
    stato().tit_corrente = code;
    titolare_ = code;
}

void Home::chktit() { stato().trovato = nome_elencato(voci_di(Titolare), Titolare->currentText()) ? 1 : 0; }

void Home::Titolare_Click() {
    try {
        const std::optional<TitolareCosto> holder =
            cerca_titolare(tabelle().db_titcosto, Titolare->currentText());
        if (!holder) return;
        scegli_titolare(holder->tit);
        stato().riapri_griglia = 1;
    } catch (const dbase::DbError&) {
        return;
    }
    inc_cmd_Click();
}

void Home::Conferma_Click() {
    const QString name = Titolare->currentText();
    if (nome_nullo(name)) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(
            QStringLiteral("Titolare nullo o caratteri nulli a inizio nome : registrazione non consentita"),
            msg::Exclamation);
        rifiuta(Titolare);
        return;
    }
    chktit();
    const TableHandles& t = tabelle();
    double code = 0;
    try {
        if (stato().trovato == 1) {
            const std::optional<TitolareCosto> holder = cerca_titolare(t.db_titcosto, name);
            if (!holder) return;
            code = holder->tit;
            data::setCurrentHolder(t.db_tr9fig, code);
        } else {
            code = data::addHolder(t.db_titcosto, t.db_tr9fig, name);
            Titolare->addItem(name, code);
            Titolare->setCurrentIndex(Titolare->count() - 1);
        }
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
        return;
    }
    stato().riapri_griglia = 1;
    scegli_titolare(code);
    inc_cmd_Click();
}

void Home::cmd_cancella_Click() {
    const QString name = Titolare->currentText();
    if (nome_nullo(name)) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(
            QStringLiteral("Titolare nullo o caratteri nulli a inizio nome : cancellazione non consentita"),
            msg::Exclamation);
        rifiuta(Titolare);
        return;
    }
    const auto ask = [](const QString& text, const QString& title) {
        return msgBox(text, msg::YesNo + msg::Question, title) == msg::Yes;
    };
    if (!ask(QStringLiteral("Si vuole eliminare il TITOLARE di COSTO.\"Confermi l'eliminazione"),
             QStringLiteral(" Eliminazione TITOLARE")))
        return;
    if (!ask(QString::fromUtf8(
                 "ATTENZIONE! Eliminando il TITOLARE di COSTO tutte le scritture di Prima Nota e i "
                 "movimenti di Cassa correlati non saranno più visibili.\"Confermi l'eliminazione"),
             QStringLiteral("ATTENZIONE!")))
        return;
    const TableHandles& t = tabelle();
    try {
        const std::optional<TitolareCosto> holder = cerca_titolare(t.db_titcosto, name);
        if (!holder) return;
        stato().tit_corrente = holder->tit;
        const QString title = QStringLiteral(" Attenzione! ");
        if (movimenti_cassa(t.db_cassa, holder->tit) > 0) {
            if (!ask(QStringLiteral("Sono presenti movimenti di cassa imputati al Titolare ") + name +
                         QStringLiteral("\nVuoi proseguire l'eliminazione del Titolare"),
                     title))
                return;
            if (!ask(QStringLiteral("Tutti i movimenti di Cassa del Titolare ") + name +
                         QString::fromUtf8(" non saranno più visibili dopo l'eliminazione del Titolare.") +
                         QStringLiteral("\nVuoi proseguire"),
                     title))
                return;
        }
        if (registrazioni_prima_nota(t.db_homebil, holder->tit) > 0) {
            if (!ask(QStringLiteral("Sono presenti registrazioni di prima nota imputate al Titolare ") +
                         name + QStringLiteral("\nVuoi proseguire l'eliminazione del Titolare"),
                     title))
                return;
            if (!ask(QStringLiteral("Tutte le registrazioni di prima nota del Titolare ") + name +
                         QString::fromUtf8(" non saranno più visibili dopo l'eliminazione del Titolare.") +
                         QStringLiteral("\nVuoi proseguire"),
                     title))
                return;
        }
        data::deleteHolder(t.db_titcosto, t.db_tr9fig, holder->tit);
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
        return;
    }
    const int listed = Titolare->findText(name, Qt::MatchFixedString);
    if (listed >= 0) Titolare->removeItem(listed);
    // The name shown is gone with its holder.
    Titolare->setCurrentIndex(-1);
    Titolare->setEditText(QString());
    scegli_titolare(0);
    effetto_sonoro(QStringLiteral("Pausa"));
    msgBox(QStringLiteral("Il Titolare di Cassa ") + name + QString::fromUtf8(" è stato eliminato."));
    OpenTIT();
    griglia_->svuota();
}

// ---------------------------------------------------------------------------------------------
// Chapters and items

void Home::loadcap() {
    try {
        const ListePiano lists = leggi_piano(tabelle().db_piano);
        const auto fill = [](QComboBox* combo, const QStringList& items) {
            combo->clear();
            combo->addItems(items);
            combo->setCurrentIndex(-1);
        };
        fill(Capitoli, lists.capitoli);
        fill(Voci, lists.voci);
        fill(SelCap, lists.selCap);
        fill(SelVoc, lists.selVoc);
    } catch (const dbase::DbError&) {
    }
}

void Home::salvamov() { registrazione_->salvamov(); }

void Home::updvox() {
    aggiungi_nome(Capitoli, SelCap, true);
    aggiungi_nome(Voci, SelVoc, false);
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
        rifiuta(combo);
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
// The journal view

void Home::showgrid() {
    for (QCheckBox* box : Opz) box->show();
    for (QLabel* value : {sdoinc, sdospe, saldo}) value->show();
    for (const char* name : {"lbl_sdoinc", "lbl_sdospe", "lbl_saldo"})
        if (auto* caption = pct_dati->findChild<QLabel*>(QString::fromUtf8(name))) caption->show();
    if (auto* line = pct_dati->findChild<QFrame*>(QStringLiteral("linea_totali"))) line->show();
    OpenTIT();
    Grid1->setFixedHeight(altezzaGriglia(false));
    const int margins =
        2 * (Grid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid1) + 1) + 2;
    int width = 0;
    for (int column = 0; column < kColonnePrimaNota; ++column) {
        const int columnWidth = larghezza_colonna(Grid1->font(), column, margins);
        Grid1->setColumnWidth(column, columnWidth);
        width += columnWidth;
    }
    Grid1->setFixedWidth(width + Grid1->verticalScrollBar()->sizeHint().width() + 2 * Grid1->frameWidth());
    vista_pronta_ = true;
}

FiltriPrimaNota Home::filtri() const {
    FiltriPrimaNota f;
    f.impegni = Opz[0]->isChecked();
    f.saldato = Opz[1]->isChecked();
    f.capitoli = Opz[2]->isChecked();
    f.capitolo = SelCap->currentText();
    f.voci = Opz[3]->isChecked();
    f.voce = SelVoc->currentText();
    return f;
}

void Home::inc_cmd_Click() {
    SharedState& s = stato();
    // A reload skips the layout, unless nothing has laid the view out yet.
    if (s.riapri_griglia == 0 || !vista_pronta_) {
        if (s.riapri_griglia == 0 && !PanGrid->isHidden()) return;
        puntatore_attesa();
        showgrid();
    }
    const QueryPrimaNota query = query_prima_nota(titolare_, filtri(), pnl_dadata->date(), pnl_adata->date());
    s.sql = query.testo();
    carica_prima_nota(query);
    s.riga_sel = 1;
    riempi_griglia();
    registrazione_->prima_nota_riletta();

    coge_menu_->setEnabled(true);
    for (const char* item : {"MCapord", "MVoxOrd"})
        if (QAction* action = menuItem(QString::fromUtf8(item))) action->setEnabled(true);
    for (const char* key : {"capitoli", "voci", "guida", "calcola"})
        buttons_[QString::fromUtf8(key)]->setEnabled(true);
    buttons_[QStringLiteral("griglia")]->setEnabled(false);
    mostra_totali();
    PanGrid->show();
    VideoClip->show();
    pct_dati->show();
    Form_Resize();
    puntatore_normale();
}

// A query the engine refuses leaves the previous result in place.
void Home::carica_prima_nota(const QueryPrimaNota& query) {
    try {
        auto result = dbase::Dynaset::open(tabelle().db_homebil, query.testo(), query.parametri);
        rs_homebil_ = std::move(result);
        query_ = query;
    } catch (const dbase::DbError&) {
    }
}

void Home::riempi_griglia() {
    totali_ = {};
    griglia_->svuota();
    if (!rs_homebil_) return;
    LetturaPrimaNota lettura;
    try {
        if (rs_homebil_->eof()) return;
        lettura = leggi_prima_nota(*rs_homebil_);
    } catch (const dbase::DbError&) {
        return;
    }
    totali_ = lettura.totali;
    griglia_->mostra(std::move(lettura.righe));
    const QModelIndex current = griglia_->index(std::max(0, stato().riga_sel - 1), 0);
    Grid1->scrollTo(current, QAbstractItemView::PositionAtTop);
    Grid1->setCurrentIndex(current);
}

void Home::mostra_totali() {
    sdoinc->setText(basic::Format(totali_.incassi(), QStringLiteral("Currency")));
    sdospe->setText(basic::Format(totali_.spese(), QStringLiteral("Currency")));
    saldo->setText(basic::Format(totali_.saldo_prima_nota(), QStringLiteral("Currency")));
}

void Home::azzera_filtro(int index) {
    QComboBox* list = index == 2 ? SelCap : SelVoc;
    Opz[size_t(index)]->setChecked(false);
    Opz[size_t(index)]->show();
    list->hide();
}

void Home::Opz_Click(int index) {
    SharedState& s = stato();
    if (index == 0 || index == 1) {
        s.riga_sel = 1;
        s.riapri_griglia = 1;
        inc_cmd_Click();
        return;
    }
    if (!Opz[size_t(index)]->isChecked()) return;
    s.riga_sel = 1;
    s.riapri_griglia = 1;
    // A chapter filter and an item filter never stand together.
    azzera_filtro(index == 2 ? 3 : 2);
    QComboBox* list = index == 2 ? SelCap : SelVoc;
    Opz[size_t(index)]->hide();
    list->show();
    if (list->currentIndex() < 0)
        list->setFocus();
    else
        inc_cmd_Click();
}

void Home::SelCap_Click() {
    if (SelCap->currentIndex() == 0 || SelCap->currentText() == kTuttiCapitoli) azzera_filtro(2);
    inc_cmd_Click();
}

void Home::SelVoc_Click() {
    if (SelVoc->currentIndex() == 0 || SelVoc->currentText() == kTutteVoci) azzera_filtro(3);
    inc_cmd_Click();
}

void Home::ripristina_filtri() {
    Opz[0]->setChecked(true);
    Opz[1]->setChecked(true);
    azzera_filtro(2);
    azzera_filtro(3);
}

void Home::MCapord_Click() {
    if (!rs_homebil_) return;
    carica_prima_nota(query_.ordinata(OrdinePrimaNota::Capitoli));
    Grid1->setFocus();
    stato().riga_sel = 1;
    riempi_griglia();
}

void Home::MVoxOrd_Click() {
    if (!rs_homebil_) return;
    carica_prima_nota(query_.ordinata(OrdinePrimaNota::Voci));
    Grid1->setFocus();
    stato().riga_sel = 1;
    riempi_griglia();
}

void Home::periodo_cambiato() { Titolare_Click(); }

void Home::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("griglia")) {
        inc_cmd_Click();
    } else if (key == QLatin1String("anteprima")) {
        apri_prthome(*this);
        QCoreApplication::processEvents();
    } else if (key == QLatin1String("capitoli")) {
        MCapord_Click();
    } else if (key == QLatin1String("voci")) {
        MVoxOrd_Click();
    } else if (key == QLatin1String("bilancino")) {
        apri_prtbook1(*this);
        QCoreApplication::processEvents();
    } else if (key == QLatin1String("calcola")) {
        toggle_calcolatrice();
    } else if (key == QLatin1String("guida")) {
        if (QAction* guide = menuItem(QStringLiteral("MHelpVid"))) guide->trigger();
    } else if (key == QLatin1String("esci")) {
        close();
    }
}

QWidget* Home::clipBox() const { return pctVideo; }

QWidget* Home::areaPicture() const { return img_sfondo; }

void Home::hideCalculator() {
    if (calcolatrice) calcolatrice->hide();
}

void Home::toggle_calcolatrice() {
    if (!pctVideo->isHidden()) return;
    const bool show = calcolatrice->isHidden();
    calcolatrice->setVisible(show);
    img_sfondo->setVisible(!show);
}

// ---------------------------------------------------------------------------------------------
// Fields, hints and help

void Home::rifiuta(QWidget* field) {
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, kRefused);
    colours.setColor(QPalette::Button, kRefused);
    field->setPalette(colours);
    field->setFocus();
}

void Home::segnala_errore(const QString& message) { msgBox(message, msg::Critical); }

void Home::mostra_suggerimento(QLabel* panel, const QString& text) {
    panel->setText(text);
    panel->show();
}

bool Home::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    QWidget* widget = qobject_cast<QWidget*>(watched);

    if (watched == client_ && type == QEvent::Resize) {
        Form_Resize();
        return false;
    }

    // The Delete key in the holder, chapter and item combos.
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const auto owns = [watched](QComboBox* combo) {
            return watched == combo || watched == combo->lineEdit();
        };
        if (owns(Titolare)) {
            cmd_cancella_Click();
            return true;
        }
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
        for (QComboBox* combo : {Titolare, Capitoli, Voci})
            if (watched == combo || watched == combo->lineEdit()) combo->setPalette(QPalette());
    }

    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        const std::pair<QWidget*, QString> hints[] = {{Conferma, QStringLiteral(" Nuovo Titolare ")},
                                                      {cmd_cancella, QStringLiteral(" Elimina il Titolare")},
                                                      {Nuovareg, QStringLiteral(" Nuova registrazione ")}};
        for (const auto& [button, hint] : hints)
            if (watched == button) {
                mostra_suggerimento(ipertestit, hint);
                // A move the button leaves would reach its panel, which hides the hint.
                return type == QEvent::MouseMove &&
                       static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
            }
    }
    if (type == QEvent::MouseMove) {
        if (watched == imgback || watched == Grid1->viewport() || watched == PanGrid || watched == SSPanel1 ||
            watched == SSFrame1)
            ipertestit->hide();
        if (watched == SSPanel1 || watched == SSFrame1 || watched == FramReg) puntatore_aiuto(widget);
    }
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        if (watched == Toolbar1 || (widget && widget->parentWidget() == Toolbar1)) puntatore_aiuto(Toolbar1);
    }

    if (type == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (watched == SSFrame1 && aiuto_controllo(button, kHelpWindow)) return true;
        if (watched == SSPanel1 && aiuto_controllo(button, kHelpHolderPanel)) return true;
        if (watched == FramReg && aiuto_controllo(button, kHelpEntryFrame)) return true;
        if ((watched == Toolbar1 || (widget && widget->parentWidget() == Toolbar1)) &&
            aiuto_controllo(button, kHelpWindow))
            return true;
    }
    return AreaWindow::eventFilter(watched, event);
}

void registra_bilancio() {
    registra_finestra_area(kBilancio, [] { return new Home; });
}

}  // namespace vestaro
