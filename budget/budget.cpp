#include "budget/budget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/MainMDI.h"
#include "app/busy_pointer.h"
#include "app/cp1252_validator.h"
#include "app/db_utils.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/calcolatrice.h"
#include "app/families/guida_video.h"
#include "app/families/menu_musica.h"
#include "app/families/visore_pagine.h"
#include "app/pictures.h"
#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "budget/PanVociCap.h"
#include "budget/budprt.h"
#include "budget/stampe_budget.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int kArea = kBudget;

// Geometry given in twips, laid out at 15 twips per pixel.
constexpr int px(int twips) { return twips / 15; }

constexpr int kGridHeight = 3630;      // the grid while the registration frame is closed
constexpr int kGridHeightOpen = 2670;  // the grid while the registration frame is open
constexpr int kCentreShift = 120;      // the view stands this far left of the centre
constexpr int kSideWidth = 2655;       // the picture and the totals panel
constexpr int kPictureHeight = 2055;
constexpr int kListsWidth = 3350;  // the toolbar's place of the month and year lists

// Manual contexts of the window's help targets.
constexpr int kHelpTitle = 16;
constexpr int kHelpOpenFrame = 27;

constexpr int kChapterLength = 25;
constexpr double kFontPoints = 8.25;
// The totals show their figures whole up to this many characters, "-L. 999.999.999.999"; a longer
// one shows "*" across, as report columns do.
constexpr int kTotalsLength = 19;

// A refused field: light cyan, the 16-colour palette's colour 11.
const QColor kRefused(0, 255, 255);

AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("ApriFile");
    l.areaCaptions[kBudget] = QStringLiteral("Bud&get");
    l.esci = QStringLiteral("Esce");
    l.optionsMenu = QStringLiteral("Options");
    l.windowsMenu = QStringLiteral("Fine&stra");
    l.closeThis = QStringLiteral("Closewin");
    l.closeAll = QStringLiteral("Closeall_win");
    l.infoMenu = QStringLiteral("Info_menu");
    l.videoCaption = QStringLiteral("Guida &Multimediale");
    l.manualCaption = QStringLiteral("&Istruzioni in Linea");
    l.progress = {20, 40, 60, 80, 100};
    return l;
}

struct Pulsante {
    const char* key;
    const char* tip;
    QStyle::StandardPixmap icon;
};

const Pulsante kPulsanti[] = {
    {"spese", "Apre Budget Spese", QStyle::SP_ArrowDown},
    {"incassi", "Apre Budget Incassi", QStyle::SP_ArrowUp},
    {"stampa", "Stampa Budget del mese", QStyle::SP_FileDialogContentsView},
    {"Capitoli", "Registra i Capitoli", QStyle::SP_FileDialogNewFolder},
    {"voci", "Registra le Voci", QStyle::SP_FileIcon},
    {"cap_voc", "Stampa Capitoli & Voci", QStyle::SP_FileDialogListView},
    {"BudAnalisi", "Analisi Comparativa", QStyle::SP_FileDialogInfoView},
    {"calcola", "Calcolatrice", QStyle::SP_ComputerIcon},
    {"guida", "Guida Multimediale", QStyle::SP_MediaPlay},
    {"esci", "Uscita", QStyle::SP_DialogCloseButton},
};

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
    // A hint left over what it no longer belongs to never takes the press meant for what lies beneath.
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint->hide();
    return hint;
}

bool nome_nullo(const QString& name) { return name.isEmpty() || name.front() == QLatin1Char(' '); }

// An amount as the boxes show it: the number's plain digits.
QString testo_importo(const std::optional<double>& importo) {
    return importo ? basic::CStr(*importo) : QString();
}

// A typed amount the table takes: whole lire, above 0, within its field.
std::optional<double> importo_valido(const QString& testo) {
    QString letto = testo;
    valore_importo(letto);
    const double importo = stato().importo_letto;
    if (!(importo >= 1) || importo > data::kMaxBudgetAmount || std::floor(importo) != importo)
        return std::nullopt;
    return importo;
}

// An actual figure: as a planned one, or a 0 typed as such ("spent nothing").
std::optional<double> consuntivo_valido(const QString& testo) {
    if (zero_digitato(testo)) return 0.0;
    return importo_valido(testo);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The grid's model

void ModelloBudget::mostra(std::vector<VoceBudget> voci) {
    beginResetModel();
    voci_ = std::move(voci);
    celle_.clear();
    for (const VoceBudget& voce : voci_) celle_.push_back(celle_budget(voce));
    endResetModel();
}

void ModelloBudget::svuota() { mostra({}); }

QString ModelloBudget::cella(int riga, int colonna) const {
    if (riga < 0 || riga >= int(celle_.size()) || colonna < 0 || colonna >= kColonneBudget) return {};
    return celle_[size_t(riga)][size_t(colonna)];
}

int ModelloBudget::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kRigheBudget; }

int ModelloBudget::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColonneBudget;
}

QVariant ModelloBudget::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return cella(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight));
    return {};
}

QVariant ModelloBudget::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColonneBudget) return {};
    if (role == Qt::DisplayRole) return intestazioni_budget()[size_t(section)];
    return {};
}

// ---------------------------------------------------------------------------------------------
// Construction

budget::budget(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) {
    createMenus();
    createToolbar();
    layOut();
    // The toolbar is the window's help target.
    installa_aiuto_contestuale(this);
}

budget::~budget() = default;

void budget::createMenus() {
    QAction* calc = addFileItem(QStringLiteral("calcola"), QStringLiteral("&Calcolatrice"));
    connect(calc, &QAction::triggered, this, &budget::calcola_Click);

    QMenu* menu = addAreaMenu(QStringLiteral("MBud"), QStringLiteral("&Budget"));
    QMenu* chart = menu->addMenu(QStringLiteral("&Piano Capitoli/Voci"));
    QAction* chapters = addItem(chart, QStringLiteral("MCap"), QStringLiteral("Registra &Capitoli"));
    connect(chapters, &QAction::triggered, this, &budget::MCap_Click);
    QAction* items = addItem(chart, QStringLiteral("MVoc"), QStringLiteral("Registra &Voci"));
    connect(items, &QAction::triggered, this, &budget::MVoc_Click);
    chart->addSeparator();
    QAction* chartPrint = addItem(chart, QStringLiteral("MConti"), QStringLiteral("&Stampa Prospetto"));
    connect(chartPrint, &QAction::triggered, this, &budget::MConti_Click);
    // Until a view is open there is no panel to lay the chart over.
    chapters->setEnabled(false);
    items->setEnabled(false);

    QMenu* plan = menu->addMenu(QStringLiteral("Preparazione &Budget"));
    QAction* income = addItem(plan, QStringLiteral("MInc"), QStringLiteral("Apre &Incassi"));
    connect(income, &QAction::triggered, this, &budget::MInc_Click);
    QAction* expenses = addItem(plan, QStringLiteral("MSpe"), QStringLiteral("Apre &Spese"));
    connect(expenses, &QAction::triggered, this, &budget::MSpe_Click);
    plan->addSeparator();
    QAction* monthPrint = addItem(plan, QStringLiteral("MMese"), QStringLiteral("&Stampa Budget del mese"));
    connect(monthPrint, &QAction::triggered, this, &budget::MMese_Click);

    menu->addSeparator();
    QAction* analysis = addItem(menu, QStringLiteral("BudAnalisi"), QStringLiteral("&Analisi Comparativa"));
    connect(analysis, &QAction::triggered, this, &budget::BudAnalisi_Click);
}

void budget::createToolbar() {
    Toolbar1 = new QToolBar(body());
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->addSeparator();
    for (const Pulsante& p : kPulsanti) {
        const QString key = QString::fromUtf8(p.key);
        QAction* button = Toolbar1->addAction(style()->standardIcon(p.icon), QString::fromUtf8(p.tip));
        button->setObjectName(key);
        button->setToolTip(QString::fromUtf8(p.tip));
        connect(button, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        buttons_[key] = button;
        if (key == QLatin1String("incassi")) Toolbar1->addSeparator();
        if (key == QLatin1String("stampa")) {
            // The month and year lists stand in the bar, after the month print.
            auto* lists = new QWidget(Toolbar1);
            lists->setObjectName(QStringLiteral("liste"));
            auto* row = new QHBoxLayout(lists);
            row->setContentsMargins(6, 0, 6, 0);
            Budmese = new QComboBox(lists);
            Budmese->setObjectName(QStringLiteral("Budmese"));
            budanno = new QComboBox(lists);
            budanno->setObjectName(QStringLiteral("budanno"));
            row->addWidget(Budmese, 3);
            row->addWidget(budanno, 2);
            lists->setFixedWidth(std::max(px(kListsWidth), lists->sizeHint().width()));
            Toolbar1->addWidget(lists);
            connect(Budmese, &QComboBox::activated, this, &budget::Budmese_Click);
            connect(budanno, &QComboBox::activated, this, &budget::budanno_Click);
        }
        if (key == QLatin1String("cap_voc") || key == QLatin1String("BudAnalisi") ||
            key == QLatin1String("calcola")) {
            Toolbar1->addSeparator();
            Toolbar1->addSeparator();
        }
    }
    // The opening of a view enables these.
    for (const char* key : {"Capitoli", "voci", "calcola", "guida"})
        buttons_[QString::fromUtf8(key)]->setEnabled(false);
    // The right button serves the help mode, not a toolbar menu.
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    body()->addToolBar(Toolbar1);
}

void budget::layOut() {
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("client"));
    // The window's font is a small bold one, as the view was drawn for; the grid's columns are
    // measured in it, and so the whole view fits the main window's 640 by 480 pixels.
    QFont bold = client_->font();
    // A sans serif as narrow as the one the view was drawn for, when installed.
    if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        bold.setFamily(QStringLiteral("Liberation Sans"));
    bold.setBold(true);
    bold.setPointSizeF(kFontPoints);
    client_->setFont(bold);
    imgback = qobject_cast<QLabel*>(body()->takeCentralWidget());
    if (!imgback) imgback = new QLabel;
    imgback->setParent(client_);
    imgback->setObjectName(QStringLiteral("imgback"));
    imgback->setScaledContents(true);
    imgback->setMouseTracking(true);
    // A window smaller than the view scrolls rather than cutting it.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(client_);
    body()->setCentralWidget(scroll);
    client_->installEventFilter(this);

    createGridPanel();
    createSidePanel();
    createTotalsPanel();
    PanVociCap_ = new PanVociCap(client_);
    connect(PanVociCap_, &PanVociCap::chiuso, this, [this] {
        FramCons->show();
        FramPrev->show();
    });
}

QWidget* budget::createGridPanel() {
    PanGrid = pannello(QStringLiteral("PanGrid"), client_);
    PanGrid->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(PanGrid);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);

    Titolo = new QLabel(PanGrid);
    Titolo->setObjectName(QStringLiteral("Titolo"));
    Titolo->setAlignment(Qt::AlignCenter);
    Titolo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Titolo->setMinimumHeight(22);
    Titolo->setMouseTracking(true);
    Titolo->installEventFilter(this);
    column->addWidget(Titolo);

    Grid1 = new QTableView(PanGrid);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(client_->font());
    Grid1->horizontalHeader()->setFont(client_->font());
    griglia_ = new ModelloBudget(Grid1);
    Grid1->setModel(griglia_);
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->horizontalHeader()->setHighlightSections(false);
    Grid1->verticalHeader()->setDefaultSectionSize(Grid1->fontMetrics().height() + 4);
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid1->setFixedHeight(altezzaGriglia(false));
    Grid1->viewport()->setMouseTracking(true);
    Grid1->viewport()->installEventFilter(this);
    column->addWidget(Grid1);

    column->addWidget(createEntryFrame());

    FramOpen = new QGroupBox(PanGrid);
    FramOpen->setObjectName(QStringLiteral("FramOpen"));
    auto* open = new QHBoxLayout(FramOpen);
    open->setContentsMargins(6, 4, 6, 4);
    const auto button = [this](int index, QStyle::StandardPixmap icon, const QString& caption,
                               QWidget* parent) {
        auto* b = new QPushButton(style()->standardIcon(icon), caption, parent);
        b->setObjectName(QStringLiteral("shut%1").arg(index));
        b->setMouseTracking(true);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, index] { shut_Click(index); });
        shut[size_t(index)] = b;
        return b;
    };
    open->addWidget(button(3, QStyle::SP_FileDialogNewFolder, QStringLiteral("Nuovo Capitolo"), FramOpen));
    open->addWidget(button(4, QStyle::SP_BrowserReload, QStringLiteral("Creazione Automatica"), FramOpen));
    // The hints float over the panel above their buttons: in a layout they would widen it.
    ipertesreg[1] = suggerimento(QStringLiteral("ipertesreg1"), PanGrid);
    open->addStretch();
    FramOpen->setMouseTracking(true);
    FramOpen->installEventFilter(this);
    column->addWidget(FramOpen);

    // The buttons inside the entry frame.
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogSaveButton, QStyle::SP_TrashIcon,
                                            QStyle::SP_DialogCloseButton};
    auto* entryButtons = FramReg->findChild<QHBoxLayout*>(QStringLiteral("pulsanti"));
    for (int i = 0; i < 3; ++i) {
        entryButtons->addWidget(button(i, icons[i], QString(), FramReg));
    }
    ipertesreg[0] = suggerimento(QStringLiteral("ipertesreg0"), PanGrid);
    entryButtons->addStretch();

    PanGrid->setMouseTracking(true);
    PanGrid->installEventFilter(this);
    PanGrid->hide();
    return PanGrid;
}

QWidget* budget::createEntryFrame() {
    FramReg = new QGroupBox(QStringLiteral(" Registrazione Budget "), PanGrid);
    FramReg->setObjectName(QStringLiteral("FramReg"));
    auto* grid = new QGridLayout(FramReg);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    mesean = new QLabel(FramReg);
    mesean->setObjectName(QStringLiteral("mesean"));
    Capit = new QComboBox(FramReg);
    Capit->setObjectName(QStringLiteral("Capit"));
    Capit->setEditable(true);
    Capit->setInsertPolicy(QComboBox::NoInsert);
    Capit->setCompleter(nullptr);
    Capit->lineEdit()->setMaxLength(kChapterLength);
    Capit->lineEdit()->setValidator(new ValidatoreCp1252(Capit));
    Capit->setMinimumContentsLength(12);
    Capit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Capit->installEventFilter(this);
    Capit->lineEdit()->installEventFilter(this);
    prev = new QLineEdit(FramReg);
    prev->setObjectName(QStringLiteral("prev"));
    cons = new QLineEdit(FramReg);
    cons->setObjectName(QStringLiteral("cons"));
    for (QLineEdit* box : {prev, cons}) {
        box->setAlignment(Qt::AlignRight);
        box->setMaxLength(24);
        box->setValidator(new ValidatoreCp1252(box));
        // As wide as the grid's amounts: the frame stays within the grid's width.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(campione_colonna_budget(1)) + 12);
        box->installEventFilter(this);
    }
    grid->addWidget(mesean, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Capitolo"), FramReg), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Preventivo"), FramReg), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Consuntivo"), FramReg), 0, 3);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("pulsanti"));
    buttons->setSpacing(2);
    grid->addLayout(buttons, 1, 0);
    grid->addWidget(Capit, 1, 1);
    grid->addWidget(prev, 1, 2);
    grid->addWidget(cons, 1, 3);
    grid->setColumnStretch(1, 1);
    FramReg->setMouseTracking(true);
    FramReg->installEventFilter(this);
    FramReg->hide();
    return FramReg;
}

QWidget* budget::createSidePanel() {
    VideoClip = pannello(QStringLiteral("VideoClip"), client_);
    VideoClip->setAutoFillBackground(true);
    auto* stack = new QGridLayout(VideoClip);
    stack->setContentsMargins(4, 4, 4, 4);
    img_sfondo = new QLabel(VideoClip);
    img_sfondo->setObjectName(QStringLiteral("img_sfondo"));
    img_sfondo->setScaledContents(true);
    img_sfondo->setMinimumSize(1, 1);
    // The guide clips play here, over the area picture.
    auto* clip = new ClipBox(VideoClip);
    connect(clip, &ClipBox::clicked, this, [this] { pctVideo_Click(this); });
    pctVideo = clip;
    pctVideo->setObjectName(QStringLiteral("pctVideo"));
    pctVideo->hide();
    calcolatrice = crea_calcolatrice(QStringLiteral("budget"), VideoClip);
    calcolatrice->hide();
    // The clip box and the keypad lie where the area picture is, the clip box on top.
    stack->addWidget(img_sfondo, 0, 0);
    stack->addWidget(calcolatrice, 0, 0);
    stack->addWidget(pctVideo, 0, 0);
    VideoClip->hide();
    return VideoClip;
}

QWidget* budget::createTotalsPanel() {
    Pan_Fram = pannello(QStringLiteral("Pan_Fram"), client_);
    Pan_Fram->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(Pan_Fram);
    column->setContentsMargins(6, 4, 6, 4);
    const auto frame = [this, column](const QString& name, const QString& caption, QLabel*& income,
                                      QLabel*& expenses, QLabel*& balance, const QString& suffix) {
        auto* box = new QGroupBox(caption, Pan_Fram);
        box->setObjectName(name);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(6, 2, 6, 4);
        const auto line = [box, grid](int row, const QString& text, QLabel*& value,
                                      const QString& valueName) {
            grid->addWidget(new QLabel(text, box), row, 0);
            value = new QLabel(box);
            value->setObjectName(valueName);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(value, row, 1);
        };
        line(0, QStringLiteral("Incassi"), income, QStringLiteral("sdoinc") + suffix);
        line(1, QStringLiteral("Spese"), expenses, QStringLiteral("sdospe") + suffix);
        line(2, QStringLiteral("Saldo"), balance, QStringLiteral("saldo") + suffix);
        column->addWidget(box);
        return box;
    };
    FramPrev = frame(QStringLiteral("FramPrev"), QStringLiteral(" Preventivi "), sdoincpre, sdospepre,
                     saldopre, QStringLiteral("pre"));
    FramCons =
        frame(QStringLiteral("FramCons"), QStringLiteral(" Consuntivi "), sdoinc, sdospe, saldo, QString());
    column->addStretch();
    // As wide as the totals need for large amounts, beside their captions.
    const QFontMetrics metrics(client_->font());
    const int totals = metrics.horizontalAdvance(QStringLiteral("Incassi  ")) +
                       metrics.horizontalAdvance(basic::Format(-999999999999.0, QStringLiteral("Currency"))) +
                       24;
    const int width = std::max(px(kSideWidth), totals);
    Pan_Fram->setFixedWidth(width);
    VideoClip->setFixedSize(width, px(kPictureHeight));
    Pan_Fram->hide();
    return Pan_Fram;
}

// ---------------------------------------------------------------------------------------------
// Load, layout, unload

void budget::Load() {
    SharedState& s = stato();
    setProgress(20);
    QCoreApplication::processEvents();
    suona_file(s.suono_budget);
    if (QAction* music = menuItem(QStringLiteral("SoundOut"))) {
        music->setEnabled(s.suoni_configurati != 0);
        music->setText(s.suoni_attivi == 1 ? kMusicaOff : kMusicaOn);
    }
    setProgress(40);
    suggerimenti_ = {QStringLiteral(" Registra "), QStringLiteral(" Cancella "), QStringLiteral(" Annulla "),
                     QStringLiteral(" Nuovo Capitolo "), QStringLiteral(" Creazione Automatica ")};
    for (int i = 0; i < 5; ++i) shut[size_t(i)]->setAccessibleName(suggerimenti_[size_t(i)].trimmed());
    const QDate today = Clock::today();
    s.mese_cor = qint16(today.month());
    s.anno_cor = qint16(today.year());
    loadmesi();
    setProgress(60);
    TableHandles& t = tabelle();
    // Connections stay open to the exit: a window opened again uses the ones it left.
    for (TableHandles::Db* db : {&t.db_piano, &t.db_budget}) {
        if (*db && (*db)->isOpen() && (*db)->folder() == s.dir_dbase) continue;
        try {
            *db = dbase::Connection::open(s.dir_dbase);
        } catch (const dbase::DbError&) {
        }
    }
    setProgress(80);
    if (s.immagini_desktop == 0) s.no_ridisegno = -1;
    immagine_area_ = carica_immagine(s.immagine_budget);
    immagine_desktop_ = carica_immagine(s.file_desktop);
    puntatore_normale();
    setProgress(100);
    markOwnItem(QStringLiteral("MBudget"));
}

void budget::Form_Resize() {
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
        const int side = Pan_Fram->width();
        const int totals =
            std::max(PanGrid->height() - VideoClip->height(), Pan_Fram->minimumSizeHint().height());
        Pan_Fram->setFixedHeight(totals);
        PanVociCap_->setFixedSize(side, totals);
        // Centred across the window, never pushed off its left or top edge.
        const int left = std::max(0, (area.width() - (PanGrid->width() + side)) / 2 - px(kCentreShift));
        const int top = std::max(0, (area.height() - PanGrid->height()) / 2);
        PanGrid->move(left, top);
        VideoClip->move(left + PanGrid->width(), top);
        Pan_Fram->move(left + PanGrid->width(), top + VideoClip->height());
        if (!PanVociCap_->isHidden()) {
            PanVociCap_->move(Pan_Fram->pos());
            PanVociCap_->raise();
        }
        client_->setMinimumSize(PanGrid->width() + side,
                                std::max(PanGrid->height(), VideoClip->height() + totals));
    }
    imgback->setGeometry(area);
    imgback->lower();
}

void budget::closeOwnWindows() {
    QCoreApplication::processEvents();
    if (analisi_) analisi_->close();
}

void budget::openView() { MSpe_Click(); }

budprt* budget::analisi() const { return analisi_.data(); }

QWidget* budget::clipBox() const { return pctVideo; }

QWidget* budget::areaPicture() const { return img_sfondo; }

int budget::altezzaGriglia(bool frameOpen) { return px(frameOpen ? kGridHeightOpen : kGridHeight); }

QAction* budget::toolbarButton(const QString& key) const {
    const auto found = buttons_.find(key);
    return found == buttons_.end() ? nullptr : found->second;
}

// ---------------------------------------------------------------------------------------------
// Month and year

void budget::loadmesi() {
    SharedState& s = stato();
    Budmese->clear();
    Budmese->addItems(s.mesi);
    budanno->clear();
    for (int year = s.anno_cor - 10; year <= s.anno_cor + 10; ++year) budanno->addItem(QString::number(year));
    s.stato_ciclo = -1;
    budanno->setCurrentIndex(10);
    Budmese->setCurrentIndex(std::clamp(s.mese_cor - 1, 0, int(s.mesi.size()) - 1));
    s.stato_ciclo = 0;
    meseanno();
}

void budget::meseanno() {
    const QStringList& mesi = stato().mesi;
    const int found = mesi.indexOf(Budmese->currentText());
    if (found >= 0) mese_bud = found + 1;
    anno_bud = int(basic::Val(budanno->currentText()));
}

void budget::Budmese_Click() {
    if (stato().stato_ciclo == -1) return;
    puntatore_attesa();
    meseanno();
    if (tipo_bud == QLatin1String("inc"))
        MInc_Click();
    else
        MSpe_Click();
    puntatore_normale();
}

void budget::budanno_Click() { Budmese_Click(); }

// ---------------------------------------------------------------------------------------------
// The month view

data::BudgetSide budget::lato() const {
    return tipo_bud == QLatin1String("inc") ? data::BudgetSide::Income : data::BudgetSide::Expenses;
}

void budget::MSpe_Click() { apri_vista(data::BudgetSide::Expenses); }

void budget::MInc_Click() { apri_vista(data::BudgetSide::Income); }

void budget::apri_vista(data::BudgetSide side) {
    tipo_bud = side == data::BudgetSide::Income ? QStringLiteral("inc") : QStringLiteral("spe");
    Titolo->setText(titolo_vista(side, anno_bud, mese_bud));
    // Another month or side: the frame no longer holds a row of the view. An open frame starts a new
    // row of the month shown, so that its next save neither goes astray nor is lost.
    riga_.reset();
    if (!FramReg->isHidden()) prepara_nuova();
    stato().riga_sel = 1;
    loadgrid();
    scrivetot();
    for (const char* key : {"Capitoli", "voci", "calcola", "guida"})
        buttons_[QString::fromUtf8(key)]->setEnabled(true);
    for (const char* item : {"MCap", "MVoc"})
        if (QAction* action = menuItem(QString::fromUtf8(item))) action->setEnabled(true);
    Pan_Fram->show();
    Form_Resize();
}

void budget::aggiorna_vista() {
    stato().riga_sel = 1;
    loadgrid();
    scrivetot();
}

void budget::showgrid() {
    const int margins =
        2 * (Grid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid1) + 1) + 6;
    int width = 0;
    const QFontMetrics metrics(Grid1->font());
    for (int column = 0; column < kColonneBudget; ++column) {
        const int columnWidth = std::max(metrics.horizontalAdvance(campione_colonna_budget(column)),
                                         metrics.horizontalAdvance(intestazioni_budget()[size_t(column)])) +
                                margins;
        Grid1->setColumnWidth(column, columnWidth);
        width += columnWidth;
    }
    Grid1->setFixedWidth(width + Grid1->verticalScrollBar()->sizeHint().width() + 2 * Grid1->frameWidth());
    PanGrid->show();
    VideoClip->show();
    FramCons->show();
    FramPrev->show();
}

void budget::loadgrid() {
    const QueryBudget query = query_vista(lato(), anno_bud, mese_bud);
    try {
        rs_budget_ = dbase::Dynaset::open(tabelle().db_budget, query.testo, query.parametri);
    } catch (const dbase::DbError&) {
        return;
    }
    showgrid();
    griglia_->svuota();
    totali_ = {};
    std::vector<VoceBudget> voci;
    try {
        voci = leggi_voci(*rs_budget_);
    } catch (const dbase::DbError&) {
    }
    griglia_->mostra(std::move(voci));
    if (!griglia_->voci().empty()) {
        const QModelIndex current = griglia_->index(std::max(0, stato().riga_sel - 1), 0);
        Grid1->scrollTo(current, QAbstractItemView::PositionAtTop);
        Grid1->setCurrentIndex(current);
        Grid1->clearSelection();
    }
    // The totals cover the whole month, also when this side has no row.
    totali();
}

void budget::totali() {
    totali_ = {};
    const QueryBudget query = query_mese(anno_bud, mese_bud);
    try {
        tabelle().rs_budget_tot = dbase::Dynaset::open(tabelle().db_budget, query.testo, query.parametri);
        totali_ = totali_budget(*tabelle().rs_budget_tot);
        tabelle().rs_budget_tot->close();
    } catch (const dbase::DbError&) {
    }
}

void budget::scrivetot() {
    const auto show = [](QLabel* label, double total) {
        label->setText(
            cifra_in_colonna(basic::Format(total, QStringLiteral("Currency")), kTotalsLength).trimmed());
    };
    show(sdoinc, totali_.incassi);
    show(sdospe, totali_.spese);
    show(saldo, totali_.saldo());
    show(sdoincpre, totali_.incassi_prev);
    show(sdospepre, totali_.spese_prev);
    show(saldopre, totali_.saldo_prev());
}

// ---------------------------------------------------------------------------------------------
// The registration frame

void budget::apri_registrazione() {
    // The rows below the grid move: a hint would stay where its button was.
    for (QLabel* hint : ipertesreg) hint->hide();
    FramReg->show();
    Grid1->setFixedHeight(altezzaGriglia(true));
    loadcapit();
    Form_Resize();
}

void budget::chiudi_registrazione() {
    for (QLabel* hint : ipertesreg) hint->hide();
    FramReg->hide();
    Grid1->setFixedHeight(altezzaGriglia(false));
    Form_Resize();
}

void budget::prepara_nuova() {
    modo_bud = 1;
    riga_.reset();
    mesean->setText(Budmese->currentText() + budanno->currentText());
    prev->clear();
    cons->clear();
    Capit->setCurrentIndex(-1);
    Capit->setEditText(QString());
}

void budget::loadcapit() {
    QStringList chapters;
    try {
        chapters = nomi_piano(tabelle().db_piano, true);
    } catch (const dbase::DbError&) {
        return;
    }
    if (chapters.isEmpty()) return;
    const QString typed = Capit->currentText();
    Capit->clear();
    for (const QString& name : chapters)
        if (!name.isEmpty()) Capit->addItem(name);
    Capit->setCurrentIndex(-1);
    Capit->setEditText(typed);
}

void budget::Grid1_Press(int riga, int colonna) {
    if (colonna != 0 || riga < 1) return;
    apri_registrazione();
    if (griglia_->cella(riga - 1, 0).isEmpty()) {
        prepara_nuova();
        return;
    }
    stato().riga_sel = qint16(riga);
    Grid1->selectRow(riga - 1);
    modo_bud = 2;
    verriga();
    mesean->setText(Budmese->currentText() + budanno->currentText());
    const VoceBudget& voce = griglia_->voci()[size_t(riga - 1)];
    Capit->setCurrentIndex(-1);
    Capit->setEditText(voce.capitolo);
    prev->setText(testo_importo(voce.prevent));
    cons->setText(testo_importo(voce.consunt));
}

void budget::verriga() {
    const int riga = stato().riga_sel;
    const std::vector<VoceBudget>& voci = griglia_->voci();
    if (riga >= 1 && riga <= int(voci.size()))
        riga_ = voci[size_t(riga - 1)].record;
    else
        riga_.reset();
}

void budget::savebud() {
    data::BudgetRow row;
    row.anno = anno_bud;
    row.mese = mese_bud;
    row.side = lato();
    row.capitolo = Capit->currentText();
    row.prevent = importo_valido(prev->text());
    if (!cons->text().trimmed().isEmpty()) row.consunt = consuntivo_valido(cons->text());
    try {
        if (modo_bud == 1)
            riga_ = data::addBudgetRow(tabelle().db_budget, row);
        else if (riga_ && !data::editBudgetRow(tabelle().db_budget, *riga_, row))
            riga_.reset();
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
    }
    // The frame keeps the row it wrote: saving again rewrites it rather than adding it twice.
    modo_bud = riga_ ? 2 : 1;
}

void budget::crea_capitoli() {
    try {
        data::addMissingBudgetChapters(tabelle().db_budget, anno_bud, mese_bud, lato(),
                                       nomi_piano(tabelle().db_piano, true));
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
    }
}

void budget::shut_Click(int index) {
    Capit->setPalette(QPalette());
    Grid1->clearSelection();
    switch (index) {
        case 0: {
            const QString chapter = Capit->currentText();
            if (nome_nullo(chapter)) {
                effetto_sonoro(QStringLiteral("MsgInfo"));
                msgBox(QStringLiteral("Capitolo di Bilancio non valido"), msg::Information,
                       QStringLiteral(" selezionare il Capitolo di Bilancio"));
                rifiuta(Capit);
                return;
            }
            std::unique_ptr<dbase::Dynaset> chart;
            try {
                chart = dbase::Dynaset::open(
                    tabelle().db_piano, QStringLiteral("select * from piano where tipo = 'c' order by vox"));
            } catch (const dbase::DbError&) {
                return;
            }
            if (chart->eof()) {
                effetto_sonoro(QStringLiteral("MsgInfo"));
                msgBox(QStringLiteral("Registrare almeno un capitolo nel Piano Capitoli"), msg::Information,
                       QStringLiteral(" Piano Capitoli vuoto : registrazione annullata"));
                shut_Click(2);
                return;
            }
            bool listed = false;
            try {
                listed = chart->findFirst(QStringLiteral("vox = ?"), {chapter});
            } catch (const dbase::DbError&) {
            }
            if (!listed) {
                effetto_sonoro(QStringLiteral("MsgInfo"));
                msgBox(QStringLiteral("Selezionare un capitolo tra quelli indicati"), msg::Information,
                       QStringLiteral(" Attenzione : capitolo non presente nel Piano Capitoli"));
                rifiuta(Capit);
                return;
            }
            const std::optional<double> planned = importo_valido(prev->text());
            if (!planned) {
                effetto_sonoro(QStringLiteral("MsgInfo"));
                msgBox(QStringLiteral("inserire l'importo del preventivo"), msg::Information,
                       QStringLiteral(" Importo mancante"));
                rifiuta(prev);
                return;
            }
            std::optional<double> actual;
            if (!cons->text().trimmed().isEmpty()) {
                actual = consuntivo_valido(cons->text());
                if (!actual) {
                    effetto_sonoro(QStringLiteral("MsgInfo"));
                    msgBox(QStringLiteral("inserire l'importo del consuntivo"), msg::Information,
                           QStringLiteral(" Importo mancante"));
                    rifiuta(cons);
                    return;
                }
            }
            prev->setText(testo_importo(planned));
            cons->setText(testo_importo(actual));
            savebud();
            aggiorna_vista();
            break;
        }
        case 1: {
            if (!riga_) return;
            if (msgBox(QStringLiteral("Si vuole eliminare il capitolo di budget per questo mese? "),
                       msg::YesNo + msg::Question,
                       QStringLiteral(" preparazione Budget mensile")) != msg::Yes)
                return;
            try {
                data::deleteBudgetRow(tabelle().db_budget, *riga_);
            } catch (const dbase::DbError& error) {
                segnala_errore(error.message());
            }
            riga_.reset();
            griglia_->svuota();
            aggiorna_vista();
            break;
        }
        case 2:
            chiudi_registrazione();
            break;
        case 3:
            apri_registrazione();
            prepara_nuova();
            break;
        case 4: {
            const QString question = QStringLiteral(
                                         "Si vogliono CREARE automaticamente TUTTI i Capitoli nel BUDGET del "
                                         "mese") +
                                     basic::Str(mese_bud) + QLatin1Char('/') + basic::Str(anno_bud);
            if (msgBox(question, msg::YesNo + msg::Question,
                       QStringLiteral(" Attenzione : scegliere OK per confermare, Annulla per chiudere")) !=
                msg::Yes)
                return;
            crea_capitoli();
            aggiorna_vista();
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The chart panel, the prints and the analysis

void budget::MCap_Click() {
    PanVociCap_->loadfrm(1);
    Form_Resize();
}

void budget::MVoc_Click() {
    PanVociCap_->loadfrm(0);
    Form_Resize();
}

void budget::MMese_Click() {
    if (msgBox(QStringLiteral("Il Budget del mese di ") + Budmese->currentText() + QLatin1Char(' ') +
                   budanno->currentText() + QString::fromUtf8(" è in fase di stampa. Si vuole proseguire?"),
               msg::YesNo + msg::Question,
               QStringLiteral(" Attenzione : Stampa del Budget mensile")) != msg::Yes)
        return;
    meseanno();
    schedabud(tabelle().db_budget, anno_bud, mese_bud);
    puntatore_normale();
}

void budget::MConti_Click() { schedaconti(tabelle().db_piano); }

void budget::BudAnalisi_Click() {
    if (analisi_) return;
    auto* window = new budprt(this);
    analisi_ = window;
    // A report with nothing to show closes the window again at once.
    if (!window->Load()) analisi_ = nullptr;
    QCoreApplication::processEvents();
}

void budget::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("spese")) {
        MSpe_Click();
    } else if (key == QLatin1String("incassi")) {
        MInc_Click();
    } else if (key == QLatin1String("stampa")) {
        MMese_Click();
    } else if (key == QLatin1String("Capitoli")) {
        MCap_Click();
    } else if (key == QLatin1String("voci")) {
        MVoc_Click();
    } else if (key == QLatin1String("cap_voc")) {
        MConti_Click();
    } else if (key == QLatin1String("BudAnalisi")) {
        BudAnalisi_Click();
    } else if (key == QLatin1String("calcola")) {
        calcola_Click();
    } else if (key == QLatin1String("guida")) {
        if (QAction* guide = menuItem(QStringLiteral("MHelpVid"))) guide->trigger();
    } else if (key == QLatin1String("esci")) {
        close();
    }
}

// ---------------------------------------------------------------------------------------------
// Fields, hints and help

void budget::rifiuta(QWidget* field) {
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, kRefused);
    colours.setColor(QPalette::Button, kRefused);
    field->setPalette(colours);
    field->setFocus();
}

void budget::segnala_errore(const QString& message) { msgBox(message, msg::Critical); }

bool budget::eventFilter(QObject* watched, QEvent* event) {
    // The frame watches the window's widgets while they are still being built.
    if (!PanVociCap_) return AreaWindow::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    QWidget* widget = qobject_cast<QWidget*>(watched);

    if (watched == client_ && type == QEvent::Resize) {
        Form_Resize();
        return false;
    }

    if (watched == Grid1->viewport() && type == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            const QModelIndex cell = Grid1->indexAt(press->position().toPoint());
            if (cell.isValid()) Grid1_Press(cell.row() + 1, cell.column());
        }
        return true;
    }

    // A refused field gets its colour back when it loses the focus.
    if (type == QEvent::FocusOut) {
        if (watched == Capit || watched == Capit->lineEdit()) Capit->setPalette(QPalette());
        if (watched == prev || watched == cons) widget->setPalette(QPalette());
    }

    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        for (int i = 0; i < 5; ++i)
            if (watched == shut[size_t(i)]) {
                QLabel* hint = ipertesreg[i < 3 ? 0 : 1];
                hint->setText(suggerimenti_[size_t(i)]);
                hint->adjustSize();
                const QPoint at = shut[size_t(i)]->mapTo(PanGrid, QPoint(0, 0));
                hint->move(at.x(), std::max(0, at.y() - hint->height() - 1));
                hint->show();
                hint->raise();
                return false;
            }
        // A move over a button that the button leaves to its frame is no move off the button.
        const bool overButton =
            type == QEvent::MouseMove && std::any_of(shut.begin(), shut.end(), [&](const QPushButton* b) {
                return b->parentWidget() == widget &&
                       b->geometry().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
            });
        if (!overButton && (watched == Grid1->viewport() || watched == FramReg || watched == FramOpen))
            for (QLabel* hint : ipertesreg) hint->hide();
        if (watched == Titolo || watched == FramOpen) puntatore_aiuto(widget);
    }

    if (type == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (watched == Titolo && aiuto_controllo(button, kHelpTitle)) return true;
        if (watched == FramOpen && aiuto_controllo(button, kHelpOpenFrame)) return true;
    }
    return AreaWindow::eventFilter(watched, event);
}

void registra_budget() {
    registra_finestra_area(kBudget, [] { return new budget; });
}

}  // namespace vestaro
