#include "flows/assegni.h"

#include <QAbstractScrollArea>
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/MainMDI.h"
#include "app/busy_pointer.h"
#include "app/cifre_griglia.h"
#include "app/cp1252_validator.h"
#include "app/date_picker.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/calcolatrice.h"
#include "app/families/guida_video.h"
#include "app/families/menu_musica.h"
#include "app/finestre_collegate.h"
#include "app/nomi.h"
#include "app/pictures.h"
#include "app/placeholders.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "data/flows_records.h"
#include "data/flows_tables.h"
#include "data/titolari.h"
#include "flows/Pan_mov.h"
#include "flows/SaldaCarta.h"
#include "flows/condizioni.h"
#include "flows/giro.h"
#include "flows/suggerimento.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int kArea = kBanca;

// Geometry given in twips, laid out at 15 twips per pixel.
constexpr int px(int twips) { return twips / 15; }

// Manual contexts of the window and of the tabs.
constexpr int kHelpWindow = 45;
constexpr std::array<int, 4> kHelpTabs = {31, 50, 61, 64};

// Heights the layouts give the tab strip, the main panel and the header frames.
constexpr int kTabCompact = 1215;
constexpr int kTabHeaders = 1520;
constexpr int kTabDetails = 4815;
constexpr int kPanelFull = 4800;
constexpr int kFramesJournal = 735;
constexpr int kFramesPlain = 1095;

// The longest texts the tables' fields hold.
constexpr int kAccountLength = 15;
constexpr int kCardLength = 20;
constexpr int kHolderNameLength = 32;

const QString kAttenzione = QStringLiteral(" Attenzione ");
const QString kAttenzioneEsclamativo = QStringLiteral(" Attenzione! ");
const QString kCurrency = QStringLiteral("Currency");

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

struct Pulsante {
    const char* key;
    const char* tip;
    QStyle::StandardPixmap icon;
};

// The toolbar after "apre" and the period panels.
const Pulsante kPulsanti[] = {
    {"apertura", "Conti Correnti", QStyle::SP_DirHomeIcon},
    {"Bancomat", "Bancomat", QStyle::SP_DriveHDIcon},
    {"Carta", "Carte di Credito", QStyle::SP_DriveCDIcon},
    {"Cassa", "Cassa", QStyle::SP_DialogSaveButton},
    {nullptr, nullptr, QStyle::SP_CustomBase},
    {"movimenti", "Movimenti di Danaro", QStyle::SP_FileDialogDetailedView},
    {"Giroconto", "Giroconto", QStyle::SP_BrowserReload},
    {nullptr, nullptr, QStyle::SP_CustomBase},
    {"calcola", "Calcolatrice", QStyle::SP_ComputerIcon},
    {nullptr, nullptr, QStyle::SP_CustomBase},
    {"guida", "Guida Multimediale", QStyle::SP_MediaPlay},
    {"uscita", "Uscita", QStyle::SP_DialogCloseButton},
};

QFrame* pannello(const QString& name, QWidget* parent, QFrame::Shadow shadow = QFrame::Raised) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | shadow);
    return panel;
}

// A header value: a sunken panel as wide as the field it shows.
QLabel* valore(const QString& name, QWidget* parent, int characters) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('M'))) * 3 /
                           4);
    return label;
}

// A combo whose typed text names a record: no completion, no list entry added by Enter, only the
// characters and the length the field holds.
void campo_combo(QComboBox* combo, int length) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->lineEdit()->setMaxLength(length);
    combo->lineEdit()->setValidator(new ValidatoreCp1252(combo));
    combo->setMinimumContentsLength(length);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

QLineEdit* casella(const QString& name, QWidget* parent, int length) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(length);
    box->setValidator(new ValidatoreCp1252(box));
    box->setMinimumWidth(
        box->fontMetrics().horizontalAdvance(QString(std::min(length, 30), QLatin1Char('M'))) * 3 / 4);
    return box;
}

QPlainTextEdit* memo(const QString& name, QWidget* parent, bool readOnly) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(readOnly);
    box->setTabChangesFocus(true);
    return box;
}

void colore(QWidget* field, const QColor& colour) {
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, colour);
    colours.setColor(QPalette::Button, colour);
    field->setPalette(colours);
    // A multi-line box paints its text on a viewport of its own, which keeps its own colours.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field)) area->viewport()->setPalette(colours);
}

// The date picker's place for a press on a panel (twips within the panel): under the press, moved
// back onto the screen when it would leave it (screen coordinates in twips).
QPoint posizione_selettore(const QWidget* panel, const QPoint& press) {
    constexpr int kPickerWidth = 4440;
    constexpr int kPickerHeight = 2490;
    QPoint at = panel->mapToGlobal(QPoint(press.x() / 15, panel->height()));
    if (const QScreen* screen = panel->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - px(kPickerWidth))));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - px(kPickerHeight))));
    }
    return at * 15;
}

QStringList voci_di(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// Shows a number in a combo: its list entry when it has one, else as text.
void mostra_numero(QComboBox* combo, const QString& number) {
    const int index = combo->findText(number, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    } else {
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->setEditText(number);
    }
}

void svuota_combo(QComboBox* combo) {
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(QString());
}

bool chiedi(const QString& text, int style, const QString& title) {
    return msgBox(text, style, title) == msg::Yes;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

assegni::assegni(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) {
    createMenus();
    createToolbar();
    layOut();
    registra_ = std::make_unique<RegistraMovimento>(*this);
}

assegni::~assegni() = default;

void assegni::createMenus() {
    QAction* calc = addFileItem(QStringLiteral("calcola"), QStringLiteral("&Calcolatrice"));
    connect(calc, &QAction::triggered, this, &assegni::toggle_calcolatrice);

    bank_menu_ = addAreaMenu(QStringLiteral("Bank_menu"), QStringLiteral("Flussi di &Danaro"));
    const auto submenu = [this](const QString& name, const QString& caption) {
        QMenu* menu = bank_menu_->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        // Until the account view opens there is nothing to open them on.
        menu->menuAction()->setEnabled(false);
        return menu;
    };
    const auto item = [this](QMenu* menu, const QString& name, const QString& caption, auto handler) {
        QAction* action = addItem(menu, name, caption);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // The statement windows come from their own library, by name; until one is there the item says so.
    const auto estratto = [this](const QString& nome, const QString& caption) {
        return [this, nome, caption] {
            if (collegata_registrata(nome))
                apri_collegata(nome, *this);
            else
                mostra_segnaposto(caption);
            QCoreApplication::processEvents();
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
    movements->setEnabled(false);
    QAction* transfer = item(bank_menu_, QStringLiteral("MGiro"), QStringLiteral("&Giroconto"),
                             [this] { MGiro_Click(*this); });
    transfer->setEnabled(false);
}

void assegni::createToolbar() {
    Toolbar1 = new QToolBar(body());
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    const auto button = [this](const char* key, const char* tip, QStyle::StandardPixmap icon) {
        const QString name = QString::fromUtf8(key);
        QAction* action = Toolbar1->addAction(style()->standardIcon(icon), QString::fromUtf8(tip));
        action->setObjectName(name);
        action->setToolTip(QString::fromUtf8(tip));
        connect(action, &QAction::triggered, this, [this, name] { Toolbar1_ButtonClick(name); });
        buttons_[name] = action;
        if (QWidget* widget = Toolbar1->widgetForAction(action)) widget->installEventFilter(this);
        return action;
    };
    Toolbar1->addSeparator();
    button("apre", "Apre Pannello Opzioni", QStyle::SP_FileDialogListView);

    pnl_periodo = pannello(QStringLiteral("pnl_periodo"), Toolbar1);
    auto* row = new QHBoxLayout(pnl_periodo);
    row->setContentsMargins(4, 2, 4, 2);
    auto* caption = new QLabel(QStringLiteral("Periodo :"), pnl_periodo);
    caption->setObjectName(QStringLiteral("lbl_periodo"));
    pnl_dadata = new DatePanel(pnl_periodo);
    pnl_dadata->setObjectName(QStringLiteral("pnl_dadata"));
    auto* tratto = new QLabel(QStringLiteral("-"), pnl_periodo);
    tratto->setObjectName(QStringLiteral("pnl_tratto"));
    pnl_adata = new DatePanel(pnl_periodo);
    pnl_adata->setObjectName(QStringLiteral("pnl_adata"));
    for (DatePanel* panel : {pnl_dadata, pnl_adata}) {
        panel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral(" 00-mmm-0000 ")) + 8);
        panel->setAlignment(Qt::AlignCenter);
        panel->setPlacement([panel](const QPoint& press) { return posizione_selettore(panel, press); });
    }
    row->addWidget(caption);
    row->addWidget(pnl_dadata);
    row->addWidget(tratto);
    row->addWidget(pnl_adata);
    Toolbar1->addWidget(pnl_periodo);
    periodo_ = new DatePair(pnl_dadata, pnl_adata, this);
    connect(periodo_, &DatePair::periodChanged, this, &assegni::Movim_cmd_Click);

    for (const Pulsante& p : kPulsanti) {
        if (!p.key)
            Toolbar1->addSeparator();
        else
            button(p.key, p.tip, p.icon);
    }
    // Only the account view and the exit until the view opens.
    for (const auto& [key, action] : buttons_)
        action->setEnabled(key == QLatin1String("apre") || key == QLatin1String("uscita"));

    Toolbar1->installEventFilter(this);
    Toolbar1->setMouseTracking(true);
    // The right button serves the date panels and the help mode, not a toolbar menu.
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    body()->addToolBar(Toolbar1);
}

void assegni::layOut() {
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("client"));
    imgback = qobject_cast<QLabel*>(body()->takeCentralWidget());
    if (!imgback) imgback = new QLabel;
    imgback->setParent(client_);
    imgback->setObjectName(QStringLiteral("imgback"));
    imgback->setScaledContents(true);
    imgback->setMouseTracking(true);
    imgback->installEventFilter(this);
    // A window smaller than the view scrolls rather than cutting it.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(client_);
    body()->setCentralWidget(scroll);
    client_->installEventFilter(this);

    pangrid = pannello(QStringLiteral("pangrid"), client_);
    pangrid->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(pangrid);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    SSTab1 = new QTabWidget(pangrid);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(createAccountTab(), QStringLiteral("Conto Corrente"));
    SSTab1->addTab(createCardTab(0), QStringLiteral("BANCOMAT"));
    SSTab1->addTab(createCardTab(1), QStringLiteral("Carta di Credito"));
    SSTab1->addTab(createCashTab(), QStringLiteral("Cassa"));
    SSTab1->tabBar()->installEventFilter(this);
    SSTab1->tabBar()->setMouseTracking(true);
    SSTab1->installEventFilter(this);
    SSTab1->setMouseTracking(true);
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!in_apertura_) SSTab1_Click(tab);
    });
    SSTab1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    SSTab1->hide();
    column->addWidget(SSTab1);

    inferiore_ = new QWidget(pangrid);
    inferiore_->setObjectName(QStringLiteral("inferiore"));
    auto* stack = new QGridLayout(inferiore_);
    stack->setContentsMargins(0, 0, 0, 0);
    createJournalPanel(inferiore_);
    createAccountPanel(inferiore_);
    Pan_condiz = pannello(QStringLiteral("Pan_condiz"), inferiore_);
    Pan_condiz->hide();
    // One of them at a time takes the room under the tab strip.
    stack->addWidget(Movimenti, 0, 0);
    stack->addWidget(PanCC, 0, 0);
    stack->addWidget(Pan_condiz, 0, 0);
    column->addWidget(inferiore_);
    column->addStretch();
    pangrid->setMouseTracking(true);
    pangrid->installEventFilter(this);
    pangrid->hide();

    createSideColumn();
    createOptionPanel();
    applica_altezze();
}

QWidget* assegni::createAccountTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tab_conto"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    Shape5[0] = pannello(QStringLiteral("Shape5_0"), page, QFrame::Sunken);
    auto* grid = new QGridLayout(Shape5[0]);
    grid->setContentsMargins(6, 4, 6, 4);
    numerocc = new QComboBox(Shape5[0]);
    numerocc->setObjectName(QStringLiteral("numerocc"));
    campo_combo(numerocc, kAccountLength);
    connect(numerocc, &QComboBox::activated, this, &assegni::numerocc_Click);
    Titolare[0] = valore(QStringLiteral("Titolare_0"), Shape5[0], 35);
    Istituto[0] = valore(QStringLiteral("Istituto_0"), Shape5[0], 40);
    ABI = valore(QStringLiteral("ABI_0"), Shape5[0], 6);
    CAB = valore(QStringLiteral("CAB_0"), Shape5[0], 6);
    apricc[0] = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), QString(), Shape5[0]);
    apricc[1] = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString(), Shape5[0]);
    ipertestab = pannello_suggerimento(QStringLiteral("ipertestab"), pangrid);
    grid->addWidget(new QLabel(QStringLiteral("C/C"), Shape5[0]), 0, 0);
    grid->addWidget(numerocc, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("di"), Shape5[0]), 0, 2);
    grid->addWidget(Titolare[0], 0, 3, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Banca"), Shape5[0]), 1, 0);
    grid->addWidget(Istituto[0], 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ABI"), Shape5[0]), 1, 4);
    grid->addWidget(ABI, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("CAB"), Shape5[0]), 1, 6);
    grid->addWidget(CAB, 1, 7);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apricc[0]);
    buttons->addWidget(apricc[1]);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 8, 2, 1);
    grid->setColumnStretch(3, 1);
    column->addWidget(Shape5[0]);

    dettagli_conto_ = new QWidget(page);
    dettagli_conto_->setObjectName(QStringLiteral("dettagli_conto"));
    auto* details = new QGridLayout(dettagli_conto_);
    details->setContentsMargins(0, 4, 0, 0);
    Agenzia = memo(QStringLiteral("Agenzia"), dettagli_conto_, true);
    Firme = memo(QStringLiteral("Firme"), dettagli_conto_, true);
    Note = memo(QStringLiteral("Note"), dettagli_conto_, true);
    details->addWidget(new QLabel(QStringLiteral("Agenzia/Filiale di"), dettagli_conto_), 0, 0);
    details->addWidget(new QLabel(QStringLiteral("Firme"), dettagli_conto_), 0, 1);
    details->addWidget(new QLabel(QStringLiteral("Note"), dettagli_conto_), 0, 2);
    details->addWidget(Agenzia, 1, 0);
    details->addWidget(Firme, 1, 1);
    details->addWidget(Note, 1, 2);
    column->addWidget(dettagli_conto_);
    column->addStretch();
    return page;
}

QWidget* assegni::createCardTab(int card) {
    const int tab = card + 1;
    auto* page = new QWidget;
    page->setObjectName(card == 0 ? QStringLiteral("tab_bancomat") : QStringLiteral("tab_carta"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    QFrame* frame = Shape5[size_t(tab)] =
        pannello(QStringLiteral("Shape5_%1").arg(tab), page, QFrame::Sunken);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 4, 6, 4);
    QComboBox* number = new QComboBox(frame);
    number->setObjectName(card == 0 ? QStringLiteral("numbanco") : QStringLiteral("numcarta"));
    campo_combo(number, kCardLength);
    (card == 0 ? numbanco : numcarta) = number;
    connect(number, &QComboBox::activated, this,
            card == 0 ? &assegni::numbanco_Click : &assegni::numcarta_Click);
    ccmat[size_t(card)] = new QComboBox(frame);
    ccmat[size_t(card)]->setObjectName(QStringLiteral("ccmat_%1").arg(card));
    ccmat[size_t(card)]->setMinimumContentsLength(kAccountLength);
    ccmat[size_t(card)]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Titolare[size_t(tab)] = valore(QStringLiteral("Titolare_%1").arg(tab), frame, 35);
    Istituto[size_t(tab)] = valore(QStringLiteral("Istituto_%1").arg(tab), frame, 40);
    apricc[size_t(2 * tab)] = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), QString(), frame);
    apricc[size_t(2 * tab + 1)] =
        new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString(), frame);
    QLabel*& hint = card == 0 ? ipertestba : ipertestca;
    hint = pannello_suggerimento(card == 0 ? QStringLiteral("ipertestba") : QStringLiteral("ipertestca"),
                                 pangrid);
    grid->addWidget(new QLabel(card == 0 ? QStringLiteral("BANCOMAT") : QStringLiteral("Carta"), frame), 0,
                    0);
    grid->addWidget(number, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("di"), frame), 0, 2);
    grid->addWidget(Titolare[size_t(tab)], 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("c/c"), frame), 1, 0);
    grid->addWidget(ccmat[size_t(card)], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Banca"), frame), 1, 2);
    grid->addWidget(Istituto[size_t(tab)], 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apricc[size_t(2 * tab)]);
    buttons->addWidget(apricc[size_t(2 * tab + 1)]);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 4, 2, 1);
    grid->setColumnStretch(3, 1);
    column->addWidget(frame);
    column->addStretch();
    return page;
}

QWidget* assegni::createCashTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tab_cassa"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    Shape5[3] = pannello(QStringLiteral("Shape5_3"), page, QFrame::Sunken);
    auto* row = new QHBoxLayout(Shape5[3]);
    row->setContentsMargins(6, 4, 6, 4);
    Tit_cassa = new QComboBox(Shape5[3]);
    Tit_cassa->setObjectName(QStringLiteral("Tit_cassa"));
    campo_combo(Tit_cassa, kHolderNameLength);
    Tit_cassa->installEventFilter(this);
    Tit_cassa->lineEdit()->installEventFilter(this);
    connect(Tit_cassa, &QComboBox::activated, this, &assegni::Tit_cassa_Click);
    apricc[6] = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), QString(), Shape5[3]);
    apricc[7] = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString(), Shape5[3]);
    ipertestit = pannello_suggerimento(QStringLiteral("ipertestit"), pangrid);
    row->addWidget(new QLabel(QStringLiteral("Titolare di Cassa"), Shape5[3]));
    row->addWidget(Tit_cassa);
    row->addWidget(apricc[6]);
    row->addWidget(apricc[7]);
    row->addStretch();
    column->addWidget(Shape5[3]);
    column->addStretch();

    for (int i = 0; i < int(apricc.size()); ++i) {
        apricc[size_t(i)]->setObjectName(QStringLiteral("apricc_%1").arg(i));
        apricc[size_t(i)]->setMouseTracking(true);
        // The panel under a button would hide the button's hint as soon as it showed.
        apricc[size_t(i)]->setAttribute(Qt::WA_NoMousePropagation);
        apricc[size_t(i)]->installEventFilter(this);
        connect(apricc[size_t(i)], &QPushButton::clicked, this, [this, i] { apricc_Click(i); });
    }
    for (QComboBox* combo : {numerocc, numbanco, numcarta}) {
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }
    for (QComboBox* combo : ccmat) combo->installEventFilter(this);
    return page;
}

void assegni::createJournalPanel(QWidget* parent) {
    Movimenti = pannello(QStringLiteral("Movimenti"), parent);
    auto* column = new QVBoxLayout(Movimenti);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    Gridmover = new QTableView(Movimenti);
    Gridmover->setObjectName(QStringLiteral("Gridmover"));
    giornale_ = new ModelloGiornale(Gridmover);
    Gridmover->setModel(giornale_);
    Gridmover->setItemDelegate(new DelegatoCifre(
        [this](int column) { return giornale_->colonne().value(column).cifra; }, Gridmover));
    Gridmover->verticalHeader()->hide();
    Gridmover->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Gridmover->horizontalHeader()->setHighlightSections(false);
    Gridmover->verticalHeader()->setDefaultSectionSize(Gridmover->fontMetrics().height() + 4);
    Gridmover->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Gridmover->setSelectionMode(QAbstractItemView::SingleSelection);
    Gridmover->setSelectionBehavior(QAbstractItemView::SelectItems);
    Gridmover->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Gridmover->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Gridmover->setWordWrap(false);
    Gridmover->viewport()->setMouseTracking(true);
    Gridmover->viewport()->installEventFilter(this);
    // As wide as the widest layout, the account journal; as tall as twelve movements.
    const int margins =
        2 * (Gridmover->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Gridmover) + 1) + 2;
    int width = 0;
    for (const ColonnaGiornale& c : colonne_giornale(LayoutGiornale::Conto, false))
        width += larghezza_colonna_giornale(Gridmover->font(), c, margins);
    Gridmover->setFixedWidth(width + Gridmover->verticalScrollBar()->sizeHint().width() +
                             2 * Gridmover->frameWidth());
    Gridmover->setFixedHeight(Gridmover->horizontalHeader()->sizeHint().height() +
                              12 * Gridmover->verticalHeader()->defaultSectionSize() +
                              2 * Gridmover->frameWidth());
    column->addWidget(Gridmover);

    Pan_mov = pannello(QStringLiteral("Pan_mov"), Movimenti);
    auto* entry = new QHBoxLayout(Pan_mov);
    entry->setContentsMargins(6, 4, 6, 4);
    ipertemov = pannello_suggerimento(QStringLiteral("ipertemov"), pangrid);
    entry->addStretch();
    ChkValuta = new QCheckBox(QStringLiteral("Controllo Valuta"), Pan_mov);
    ChkValuta->setObjectName(QStringLiteral("ChkValuta"));
    connect(ChkValuta, &QCheckBox::clicked, this, &assegni::ChkValuta_Click);
    entry->addWidget(ChkValuta);
    column->addWidget(Pan_mov);
    Movimenti->setMouseTracking(true);
    Movimenti->installEventFilter(this);
    Movimenti->hide();
}

void assegni::createAccountPanel(QWidget* parent) {
    PanCC = new QGroupBox(QStringLiteral("Registrazione di Conto Corrente"), parent);
    PanCC->setObjectName(QStringLiteral("PanCC"));
    auto* grid = new QGridLayout(PanCC);
    grid->setContentsMargins(8, 6, 8, 6);
    numcc = casella(QStringLiteral("numcc"), PanCC, kAccountLength);
    titolcc = casella(QStringLiteral("titolcc"), PanCC, 35);
    istitcc = casella(QStringLiteral("istitcc"), PanCC, 40);
    ABIcc = casella(QStringLiteral("ABIcc"), PanCC, 5);
    CABcc = casella(QStringLiteral("CABcc"), PanCC, 5);
    // The required boxes stand out light yellow.
    for (QLineEdit* box : {numcc, titolcc, istitcc}) colore(box, DatePanel::kPairColour);
    agenzcc = memo(QStringLiteral("agenzcc"), PanCC, false);
    firmecc = memo(QStringLiteral("firmecc"), PanCC, false);
    notecc = memo(QStringLiteral("notecc"), PanCC, false);
    out[0] = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), PanCC);
    out[1] = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), PanCC);
    ipertestoc = pannello_suggerimento(QStringLiteral("ipertestoc"), pangrid);
    grid->addWidget(new QLabel(QStringLiteral("C/C"), PanCC), 0, 0);
    grid->addWidget(numcc, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("di"), PanCC), 0, 2);
    grid->addWidget(titolcc, 0, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Banca"), PanCC), 1, 0);
    grid->addWidget(istitcc, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ABI"), PanCC), 1, 4);
    auto* codes = new QHBoxLayout;
    codes->addWidget(ABIcc);
    codes->addWidget(new QLabel(QStringLiteral("CAB"), PanCC));
    codes->addWidget(CABcc);
    grid->addLayout(codes, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Agenzia"), PanCC), 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Firme"), PanCC), 2, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Note"), PanCC), 2, 4, 1, 2);
    grid->addWidget(agenzcc, 3, 0, 1, 2);
    grid->addWidget(firmecc, 3, 2, 1, 2);
    grid->addWidget(notecc, 3, 4, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(out[0]);
    buttons->addWidget(out[1]);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 6);
    for (int i = 0; i < 2; ++i) {
        out[size_t(i)]->setObjectName(QStringLiteral("out_%1").arg(i));
        out[size_t(i)]->setMouseTracking(true);
        out[size_t(i)]->setAttribute(Qt::WA_NoMousePropagation);
        out[size_t(i)]->installEventFilter(this);
        connect(out[size_t(i)], &QPushButton::clicked, this, [this, i] { out_Click(i); });
    }
    for (QLineEdit* box : {numcc, titolcc, istitcc, ABIcc, CABcc}) box->installEventFilter(this);
    for (QPlainTextEdit* box : {agenzcc, firmecc, notecc}) box->installEventFilter(this);
    PanCC->setMouseTracking(true);
    PanCC->installEventFilter(this);
    PanCC->hide();
}

void assegni::createSideColumn() {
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
    calcolatrice = crea_calcolatrice(QStringLiteral("assegni"), VideoClip);
    calcolatrice->hide();
    // The clip box and the keypad lie where the area picture is, the clip box on top.
    stack->addWidget(img_sfondo, 0, 0);
    stack->addWidget(calcolatrice, 0, 0);
    stack->addWidget(pctVideo, 0, 0);
    VideoClip->hide();

    Pan_Fram = pannello(QStringLiteral("Pan_Fram"), client_);
    Pan_Fram->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(Pan_Fram);
    column->setContentsMargins(6, 4, 6, 4);
    const auto frame = [this, column](int index, QLabel*& in, QLabel*& outgoing, QLabel*& balance,
                                      const QString& prefix) {
        auto* box = new QGroupBox(Pan_Fram);
        box->setObjectName(QStringLiteral("FramPer_%1").arg(index));
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(6, 2, 6, 4);
        const auto value = [box, grid](int row, const QString& caption, const QString& name) {
            grid->addWidget(new QLabel(caption, box), row, 0);
            auto* label = new QLabel(box);
            label->setObjectName(name);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label, row, 1);
            return label;
        };
        in = value(0, QStringLiteral("Versati"), prefix + QStringLiteral("_ver"));
        outgoing = value(1, QStringLiteral("Prelevati"), prefix + QStringLiteral("_prel"));
        balance = value(2, QStringLiteral("Saldo"), prefix);
        FramPer[size_t(index)] = box;
        column->addWidget(box);
    };
    frame(0, sdoper_ver, sdoper_prel, sdoper, QStringLiteral("sdoper"));
    frame(1, sdodat_ver, sdodat_prel, sdodat, QStringLiteral("sdodat"));
    // As wide as the balances need for the largest amounts, beside their captions.
    const QFontMetrics metrics(Pan_Fram->font());
    const int width = metrics.horizontalAdvance(QStringLiteral("Prelevati  ")) +
                      metrics.horizontalAdvance(basic::Format(-999999999999999.0, kCurrency)) + 40;
    const int captions = std::max(metrics.horizontalAdvance(QStringLiteral("Estratto di Periodo x Valuta")),
                                  metrics.horizontalAdvance(QStringLiteral("Saldo di cassa alla data"))) +
                         30;
    const int side = std::max({200, width, captions});
    Pan_Fram->setFixedWidth(side);
    VideoClip->setFixedSize(side, 150);
    Pan_Fram->hide();
}

void assegni::createOptionPanel() {
    Pan_menu = pannello(QStringLiteral("Pan_menu"), client_);
    Pan_menu->setAutoFillBackground(true);
    auto* grid = new QGridLayout(Pan_menu);
    grid->setContentsMargins(6, 4, 10, 6);
    Pan_titolo = new QLabel(Pan_menu);
    Pan_titolo->setObjectName(QStringLiteral("Pan_titolo"));
    QFont bold = Pan_titolo->font();
    bold.setBold(true);
    Pan_titolo->setFont(bold);
    grid->addWidget(Pan_titolo, 0, 0, 1, 2);
    freccia_grigia_ = carica_immagine(stato().dir_picture + QStringLiteral("/gray_arr.bmp"));
    freccia_rossa_ = carica_immagine(stato().dir_picture + QStringLiteral("/red_arr.bmp"));
    for (int i = 0; i < 4; ++i) {
        auto* arrow = new QToolButton(Pan_menu);
        arrow->setObjectName(QStringLiteral("Pan_Cmd_%1").arg(i));
        arrow->setAutoRaise(true);
        if (!freccia_grigia_.isNull())
            arrow->setIcon(QIcon(freccia_grigia_));
        else
            arrow->setArrowType(Qt::RightArrow);
        arrow->installEventFilter(this);
        connect(arrow, &QToolButton::clicked, this, [this, i] { Pan_Cmd_Click(i); });
        auto* label = new QLabel(Pan_menu);
        label->setObjectName(QStringLiteral("Pan_Lab_%1").arg(i));
        label->setMouseTracking(true);
        label->installEventFilter(this);
        Pan_Cmd[size_t(i)] = arrow;
        Pan_Lab[size_t(i)] = label;
        grid->addWidget(arrow, i + 1, 0);
        grid->addWidget(label, i + 1, 1);
    }
    Pan_menu->installEventFilter(this);
    Pan_menu->hide();
}

// ---------------------------------------------------------------------------------------------
// Load, tables, resize, unload

void assegni::Load() {
    SharedState& s = stato();
    setProgress(20);
    sfondo_spostato = 0;
    suona_file(s.suono_banca);
    if (QAction* music = menuItem(QStringLiteral("SoundOut"))) {
        music->setEnabled(s.suoni_configurati != 0);
        music->setText(s.suoni_attivi == 1 ? kMusicaOff : kMusicaOn);
    }
    setProgress(40);
    QCoreApplication::processEvents();
    suggerimenti_mov_ = {QStringLiteral(" Registra l'Operazione "), QStringLiteral(" Cancella l'Operazione "),
                         QStringLiteral(" Annulla "), QStringLiteral(" Saldaconto "),
                         QStringLiteral(" Nuova Registrazione ")};
    suggerimenti_reg_ = {QStringLiteral(" Registra "), QStringLiteral(" Cancella "),
                         QStringLiteral(" Annulla "), QStringLiteral(" Nuovo "), QStringLiteral(" Annulla ")};
    suggerimenti_funz_con_ = {
        QStringLiteral(" Apre Tassi a Credito "),      QStringLiteral(" Apre Tassi a Debito "),
        QStringLiteral(" Apre Valuta su Versamenti "), QStringLiteral(" Apre Valuta su Prelievi "),
        QStringLiteral(" Istruzioni in Linea "),       QStringLiteral(" Fine Condizioni ")};
    suggerimenti_apricc_ = {QStringLiteral(" Nuovo/Modifica "), QStringLiteral(" Elimina "),
                            QStringLiteral(" Nuovo "), QStringLiteral(" Elimina ")};

    const Periodo period = periodo_predefinito(Clock::today());
    pnl_dadata->setDate(period.dadata);
    pnl_adata->setDate(period.adata);
    ultima_datareg = period.adata;
    ultima_dataval = period.adata;

    setProgress(60);
    apri_tabelle();
    vista_valuta = 0;
    s.modo_lavoro = 0;
    buttons_[QStringLiteral("guida")]->setEnabled(false);
    if (s.immagini_desktop == 0) s.no_ridisegno = -1;
    immagine_area_ = carica_immagine(s.immagine_banca);
    immagine_desktop_ = carica_immagine(s.file_desktop);
    puntatore_normale();
    setProgress(100);
}

void assegni::apri_tabelle() {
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
    for (TableHandles::Db* db : {&t.db_infocc, &t.db_infoban, &t.db_infocard, &t.db_open1, &t.db_open2,
                                 &t.db_caucc, &t.db_titcosto, &t.db_tr9fig, &t.db_homebil})
        open(*db);
    setProgress(80);
    for (TableHandles::Db* db : {&t.db_t96mov, &t.db_cards, &t.db_cassa}) open(*db);
    try {
        if (t.db_callday && t.db_callday->isOpen())
            festivi_ = dbase::Dynaset::open(t.db_callday,
                                            QStringLiteral("select * from callday where festivo = 'Y'"));
    } catch (const dbase::DbError&) {
    }
}

void assegni::Form_Resize() {
    MainMDI* main = MainMDI::instance();
    if (QAction* size = menuItem(QStringLiteral("switch_size")); size && main)
        size->setText(main->isMaximized() ? QStringLiteral("&640x480 pixel")
                                          : QStringLiteral("&A tutto schermo"));
    if (stato().no_ridisegno != 0 || isMinimized()) return;
    const QRect area = client_->rect();
    if (pangrid->isHidden()) {
        if (!immagine_area_.isNull()) imgback->setPixmap(immagine_area_);
    } else {
        if (!immagine_desktop_.isNull()) imgback->setPixmap(immagine_desktop_);
        if (!immagine_area_.isNull()) img_sfondo->setPixmap(immagine_area_);
        // A panel just shown or hidden changes the sizes only once the layouts above it have run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        pangrid->adjustSize();
        Pan_Fram->adjustSize();
        const int side = VideoClip->width();
        const int height = std::max(pangrid->height(), VideoClip->height() + Pan_Fram->height());
        // Centred across the window, never pushed off its left or top edge.
        const int left = std::max(0, (area.width() - pangrid->width() - side) / 2);
        const int top = std::max(0, (area.height() - std::max(px(kPanelFull), height)) / 2);
        pangrid->move(left, top);
        VideoClip->move(pangrid->geometry().right() + 1, top);
        Pan_Fram->move(pangrid->geometry().right() + 1, VideoClip->geometry().bottom() + 1);
        client_->setMinimumSize(pangrid->width() + side, height);
    }
    imgback->setGeometry(area);
    imgback->lower();
    Pan_menu->raise();
}

void assegni::closeOwnWindows() {
    chiudi_collegate(*this);
    QCoreApplication::processEvents();
    festivi_.reset();
}

void assegni::openView() {
    if (SSTab1->isHidden()) banca_menu_Click();
}

void assegni::ownAreaItem() { banca_menu_Click(); }

QAction* assegni::toolbarButton(const QString& key) const {
    const auto found = buttons_.find(key);
    return found == buttons_.end() ? nullptr : found->second;
}

Scheda assegni::scheda() const { return Scheda(std::clamp(SSTab1->currentIndex(), 0, 3)); }

Periodo assegni::periodo() const { return {pnl_dadata->date(), pnl_adata->date()}; }

QString assegni::conto_corrente() const {
    return scheda() == Scheda::Bancomat ? ccmat[0]->currentText() : numerocc->currentText();
}

QString assegni::carta_corrente() const { return numcarta->currentText(); }

double assegni::titolare_corrente() const { return stato().tit_corrente; }

ContestoCollegata assegni::contesto_collegate() const {
    return {conto_corrente(), pnl_dadata->date(), pnl_adata->date()};
}

// ---------------------------------------------------------------------------------------------
// Heights

void assegni::setAltezzaTab(int twips) {
    altezza_tab_ = twips;
    applica_altezze();
}

void assegni::setAltezzaPangrid(int twips) {
    altezza_pangrid_ = twips;
    applica_altezze();
}

void assegni::setAltezzaCornici(int twips) { altezza_cornici_ = twips; }

void assegni::applica_altezze() {
    dettagli_conto_->setVisible(altezza_tab_ >= kTabDetails);
    // The main panel clips what lies under a tab strip as tall as itself.
    inferiore_->setVisible(altezza_pangrid_ > altezza_tab_);
    if (!pangrid->isHidden()) Form_Resize();
}

// ---------------------------------------------------------------------------------------------
// Openings

void assegni::scegli_tab(int tab) {
    if (SSTab1->currentIndex() == tab) return;
    in_apertura_ = true;
    SSTab1->setCurrentIndex(tab);
    in_apertura_ = false;
    cambio_pendente_ = true;
}

void assegni::dopo_cambio_tab(int tab) {
    if (!cambio_pendente_) return;
    cambio_pendente_ = false;
    if (tab != 0) stato().modo_lavoro = 0;
    if (!Movimenti->isHidden())
        Movim_cmd_Click();
    else if (tab != 0)
        setAltezzaPangrid(kTabHeaders);
}

void assegni::abilita_area() {
    for (const char* name : {"Conti_Menu", "Movim_cmd", "Bancomat_menu", "Carta_menu", "Cassa_menu", "MGiro"})
        if (QAction* item = menuItem(QString::fromUtf8(name))) item->setEnabled(true);
    for (const char* name : {"Conti_Menu", "Bancomat_menu", "Carta_menu", "Cassa_menu"})
        if (auto* menu = bank_menu_->findChild<QMenu*>(QString::fromUtf8(name)))
            menu->menuAction()->setEnabled(true);
    for (auto& [key, action] : buttons_) action->setEnabled(key != QLatin1String("apre"));
}

void assegni::Conti_Cmd_Click() {
    stato().trovato = 0;
    intestazione_ = false;
    loadnum_cc();
    if_numcc();
    totali_cc();
    scegli_tab(0);
    agg_tab();
    SSTab1->show();
    VideoClip->show();
    Pan_Fram->show();
    didascalie_saldi(Scheda::Conto);
    abilita_area();
    pangrid->show();
    sfondo();
    applica_altezze();
    Form_Resize();
    dopo_cambio_tab(0);
}

void assegni::Bancomat_cmd_Click() {
    Pan_condiz->hide();
    stato().trovato = 0;
    intestazione_ = false;
    loadnum_cc();
    load_numbanco();
    if_numbanco();
    totali_cc();
    sfondo();
    setAltezzaTab(Movimenti->isHidden() ? kTabHeaders : kTabCompact);
    scegli_tab(1);
    SSTab1->show();
    VideoClip->show();
    didascalie_saldi(Scheda::Bancomat);
    Pan_Fram->show();
    pangrid->show();
    applica_altezze();
    Form_Resize();
    dopo_cambio_tab(1);
}

void assegni::MCarta_Click() {
    Pan_condiz->hide();
    scegli_tab(2);
    stato().trovato = 0;
    intestazione_ = false;
    loadnum_cc();
    load_numcarta();
    if_numcarta();
    totali_cc();
    sfondo();
    setAltezzaTab(Movimenti->isHidden() ? kTabHeaders : kTabCompact);
    SSTab1->show();
    VideoClip->show();
    didascalie_saldi(Scheda::Carta);
    Pan_Fram->show();
    pangrid->show();
    applica_altezze();
    Form_Resize();
    dopo_cambio_tab(2);
}

void assegni::MCassa_Click() {
    Pan_condiz->hide();
    scegli_tab(3);
    stato().trovato = 0;
    load_cassa();
    totale_cassa();
    sfondo();
    setAltezzaTab(Movimenti->isHidden() ? kTabHeaders : kTabCompact);
    SSTab1->show();
    VideoClip->show();
    Pan_Fram->show();
    pangrid->show();
    applica_altezze();
    Form_Resize();
    dopo_cambio_tab(3);
}

void assegni::SSTab1_Click(int tab) {
    switch (tab) {
        case 0:
            Conti_Cmd_Click();
            if (!Movimenti->isHidden()) Movim_cmd_Click();
            return;
        case 1:
        case 2:
        case 3:
            break;
        default:
            return;
    }
    stato().modo_lavoro = 0;
    if (tab == 1) Bancomat_cmd_Click();
    if (tab == 2) MCarta_Click();
    if (tab == 3) MCassa_Click();
    QComboBox* choice = tab == 1 ? numbanco : tab == 2 ? numcarta : Tit_cassa;
    choice->setFocus();
    if (!Movimenti->isHidden())
        Movim_cmd_Click();
    else
        setAltezzaPangrid(kTabHeaders);
}

void assegni::banca_menu_Click() {
    puntatore_attesa();
    stato().modo_lavoro = 1;
    setAltezzaPangrid(kTabHeaders);
    agg_tab();
    Conti_Cmd_Click();
    markOwnItem(QStringLiteral("banca_menu"));
    puntatore_normale();
}

void assegni::agg_tab() {
    switch (stato().modo_lavoro) {
        case 0:
            setAltezzaCornici(kFramesPlain);
            break;
        case 1:
            setAltezzaCornici(kFramesPlain);
            setAltezzaTab(kTabHeaders);
            break;
        case 2:
            setAltezzaCornici(kFramesJournal);
            altezza_tab_ = kTabCompact;
            setAltezzaPangrid(kTabCompact);
            break;
    }
}

void assegni::sfondo() {
    if (sfondo_spostato == -1) return;
    if (const QPixmap picture = imgback->pixmap(); !picture.isNull()) img_sfondo->setPixmap(picture);
    imgback->clear();
    sfondo_spostato = -1;
}

// ---------------------------------------------------------------------------------------------
// Toolbar and drop-down panel

void assegni::chiudi_menu() {
    Pan_menu->hide();
    for (QLabel* label : Pan_Lab) {
        label->clear();
        label->hide();
    }
    for (QToolButton* arrow : Pan_Cmd) arrow->show();
    menu_aperto = 0;
}

void assegni::apri_menu(int menu, QToolButton* under) {
    struct Voci {
        const char* titolo;
        std::array<const char*, 4> voci;
    };
    static const std::array<Voci, 4> kMenus = {{
        {" Conti Correnti", {"Apertura", "Tassi e Condizioni", "Estratto Conto", "Scalare Interessi"}},
        {" BANCOMAT", {"Apertura", "Estratto Operazioni", nullptr, nullptr}},
        {" Carte di Credito", {"Apertura", "Estratto Operazioni", "Addebito in c/c", nullptr}},
        {" Cassa", {"Apertura", "Estratto Operazioni", nullptr, nullptr}},
    }};
    const Voci& voci = kMenus[size_t(menu - 1)];
    Pan_titolo->setText(QString::fromUtf8(voci.titolo));
    for (int i = 0; i < 4; ++i) {
        const bool used = voci.voci[size_t(i)] != nullptr;
        Pan_Cmd[size_t(i)]->setVisible(used);
        Pan_Lab[size_t(i)]->setText(used ? QString::fromUtf8(voci.voci[size_t(i)]) : QString());
        Pan_Lab[size_t(i)]->setVisible(used);
    }
    evidenzia_voce(-1);
    Pan_menu->adjustSize();
    // Under the button that opened it: the toolbar is no ancestor of the client area, so through the
    // screen.
    const QPoint at = under ? client_->mapFromGlobal(under->mapToGlobal(QPoint(0, 0))) : QPoint();
    Pan_menu->move(std::max(0, at.x()), 0);
    Pan_menu->show();
    Pan_menu->raise();
    menu_aperto = menu;
}

void assegni::evidenzia_voce(int entry) {
    for (int i = 0; i < 4; ++i) {
        const bool hovered = i == entry;
        const QPixmap& picture = hovered ? freccia_rossa_ : freccia_grigia_;
        if (!picture.isNull()) Pan_Cmd[size_t(i)]->setIcon(QIcon(picture));
        Pan_Lab[size_t(i)]->setStyleSheet(hovered ? QStringLiteral("color: red;")
                                                  : QStringLiteral("color: black;"));
    }
}

void assegni::Toolbar1_ButtonClick(const QString& key) {
    chiudi_menu();
    const auto under = [this, &key]() -> QToolButton* {
        return qobject_cast<QToolButton*>(Toolbar1->widgetForAction(buttons_[key]));
    };
    if (key == QLatin1String("apre")) {
        banca_menu_Click();
    } else if (key == QLatin1String("apertura")) {
        apri_menu(1, under());
    } else if (key == QLatin1String("Bancomat")) {
        apri_menu(2, under());
    } else if (key == QLatin1String("Carta")) {
        apri_menu(3, under());
    } else if (key == QLatin1String("Cassa")) {
        apri_menu(4, under());
    } else if (key == QLatin1String("movimenti")) {
        Movim_cmd_Click();
    } else if (key == QLatin1String("Giroconto")) {
        if (QAction* transfer = menuItem(QStringLiteral("MGiro"))) transfer->trigger();
    } else if (key == QLatin1String("calcola")) {
        toggle_calcolatrice();
    } else if (key == QLatin1String("guida")) {
        if (QAction* guide = menuItem(QStringLiteral("MHelpVid"))) guide->trigger();
    } else if (key == QLatin1String("uscita")) {
        close();
    }
}

void assegni::Pan_Lab_Click(int entry) {
    const int menu = menu_aperto;
    chiudi_menu();
    static const std::array<std::array<const char*, 4>, 4> kItems = {{
        {"Conti_Cmd", "Contratto_cmd", "MEstratto", "MScalare"},
        {"Bancomat_cmd", "MPrtBanco", nullptr, nullptr},
        {"MCarta", "MPrtCards", "MSaldo_carta", nullptr},
        {"MCassa", "MPrtCassa", nullptr, nullptr},
    }};
    if (menu < 1 || menu > 4 || entry < 0 || entry > 3) return;
    if (const char* name = kItems[size_t(menu - 1)][size_t(entry)])
        if (QAction* item = menuItem(QString::fromUtf8(name))) item->trigger();
}

void assegni::Pan_Cmd_Click(int entry) {
    if (entry == 0) buttons_[QStringLiteral("guida")]->setEnabled(true);
    Pan_Lab_Click(entry);
}

void assegni::toggle_calcolatrice() { calcola(calcolatrice, img_sfondo, pctVideo); }

QWidget* assegni::clipBox() const { return pctVideo; }

QWidget* assegni::areaPicture() const { return img_sfondo; }

void assegni::hideCalculator() {
    if (calcolatrice && !calcolatrice->isHidden()) calcola(calcolatrice, img_sfondo, nullptr);
}

Calcolatrice* assegni::tastiera() const { return calcolatrice; }

// ---------------------------------------------------------------------------------------------
// Journal and balances

bool assegni::scelta_mancante(QComboBox* combo, const QString& message, int style, const QString& sound) {
    if (!nome_nullo(combo->currentText())) return false;
    effetto_sonoro(sound);
    msgBox(message, style, QStringLiteral(" Registrazione operazioni annullata "));
    rifiuta(combo);
    puntatore_normale();
    return true;
}

void assegni::Movim_cmd_Click() {
    SharedState& s = stato();
    puntatore_attesa();
    for (QComboBox* combo : {numerocc, numbanco, ccmat[0], numcarta, ccmat[1], Tit_cassa})
        combo->setPalette(QPalette());
    for (QPushButton* button : apricc) button->hide();
    buttons_[QStringLiteral("guida")]->setEnabled(true);

    if (SSTab1->isHidden()) {
        bool accounts = false;
        try {
            accounts = !data::accountNumbers(tabelle().db_infocc).isEmpty();
        } catch (const dbase::DbError&) {
        }
        if (!accounts) {
            s.modo_lavoro = 0;
            Conti_Cmd_Click();
            puntatore_normale();
            return;
        }
        Conti_Cmd_Click();
        PanCC->hide();
    } else {
        const QString missingAccount = QStringLiteral("Conto Corrente correlato mancante");
        bool missing = false;
        switch (scheda()) {
            case Scheda::Conto:
                missing = scelta_mancante(numerocc, QStringLiteral("Selezionare un Conto Corrente"),
                                          msg::Information, QStringLiteral("MsgInfo"));
                break;
            case Scheda::Bancomat:
                missing = scelta_mancante(numbanco, QStringLiteral("Selezionare una tessera BANCOMAT"),
                                          msg::Information, QStringLiteral("MsgInfo")) ||
                          scelta_mancante(ccmat[0], missingAccount, msg::Critical, QStringLiteral("Soundba"));
                if (!missing) mostra_numero(numerocc, ccmat[0]->currentText());
                break;
            case Scheda::Carta:
                missing = scelta_mancante(numcarta, QStringLiteral("Selezionare una Carta di Credito"),
                                          msg::Information, QStringLiteral("MsgInfo")) ||
                          scelta_mancante(ccmat[1], missingAccount, msg::Critical, QStringLiteral("Soundba"));
                if (!missing) mostra_numero(numerocc, ccmat[1]->currentText());
                break;
            case Scheda::Cassa:
                missing = scelta_mancante(Tit_cassa, QStringLiteral("Titolare di Cassa mancante"),
                                          msg::Information, QStringLiteral("MsgInfo"));
                break;
        }
        if (missing) {
            if (!Movimenti->isHidden()) senza_scelta();
            return;
        }
    }

    s.modo_lavoro = 2;
    agg_tab();
    tipo_mov = 1;
    modo_mov = 0;
    // No entry is open now: the tab may change again.
    SSTab1->setEnabled(true);
    Movimenti->show();
    show_pan_mov();
    Pan_condiz->hide();
    aggiorna_movimenti();
    if (registra_) registra_->giornale_aperto(pnl_adata->date());
    applica_altezze();
    Form_Resize();
    puntatore_normale();
}

void assegni::show_pan_mov() {
    if (stato().modo_lavoro == 2)
        setAltezzaPangrid(kTabDetails);
    else
        setAltezzaPangrid(scheda() == Scheda::Conto ? kTabDetails : kTabHeaders);
    ChkValuta->setVisible(giornale_->layout() == LayoutGiornale::Conto);
    if (registra_) registra_->show_pan_mov();
}

void assegni::chiudi_giornale() {
    Movimenti->hide();
    setAltezzaCornici(kFramesPlain);
    const int height = scheda() == Scheda::Conto ? kTabDetails : kTabHeaders;
    altezza_tab_ = height;
    setAltezzaPangrid(height);
    for (QPushButton* button : apricc) button->show();
    stato().modo_lavoro = 0;
    Form_Resize();
}

bool assegni::leggi_selezione(LetturaGiornale& lettura, LetturaGiornale& conto_addebito) {
    const TableHandles& t = tabelle();
    const Periodo p = periodo();
    const bool value = vista_valuta == 1;
    try {
        const auto account = [&](const QString& conto, bool bancomat, int rows) {
            CondizioniValuta conditions;
            if (value && rows > 0) conditions = leggi_condizioni(t.db_open2, conto, p.adata);
            const QueryFlussi query = query_movimenti_conto(conto, value, p.adata);
            auto rs = dbase::Dynaset::open(t.db_t96mov, query.testo, query.parametri);
            return leggi_movimenti_conto(*rs, p, value, bancomat, conditions, rows);
        };
        switch (scheda()) {
            case Scheda::Conto:
                lettura = account(numerocc->currentText(), false, kRigheGiornale);
                break;
            case Scheda::Bancomat:
                lettura = account(ccmat[0]->currentText(), true, kRigheGiornale);
                break;
            case Scheda::Carta: {
                conto_addebito = account(numerocc->currentText(), false, 0);
                const QueryFlussi query = query_operazioni_carta(numcarta->currentText(), p);
                auto rs = dbase::Dynaset::open(t.db_cards, query.testo, query.parametri);
                lettura = leggi_operazioni_carta(*rs);
                break;
            }
            case Scheda::Cassa: {
                const QueryFlussi query = query_cassa(stato().tit_corrente, p.adata);
                auto rs = dbase::Dynaset::open(t.db_cassa, query.testo, query.parametri);
                lettura = leggi_cassa(*rs, p);
                break;
            }
        }
    } catch (const dbase::DbError&) {
        return false;
    }
    return true;
}

void assegni::didascalie_saldi(Scheda tab) {
    const bool value = vista_valuta == 1;
    switch (tab) {
        case Scheda::Conto:
        case Scheda::Bancomat:
            // The openings' own captions, as long as the balances go by operation date.
            FramPer[0]->setTitle(value ? QStringLiteral("Estratto di Periodo x Valuta")
                                       : QStringLiteral("Estratto di Periodo x data"));
            FramPer[1]->setTitle(value ? QStringLiteral("Saldo di c/c  x Valuta")
                                       : QStringLiteral("Saldo di c/c  x data"));
            break;
        case Scheda::Carta:
            FramPer[0]->setTitle(QStringLiteral("Estratto di Periodo"));
            FramPer[1]->setTitle(value ? QStringLiteral("Saldo di c/c  x Valuta")
                                       : QStringLiteral("Saldo di c/c  x data"));
            break;
        case Scheda::Cassa:
            FramPer[0]->setTitle(QStringLiteral("Estratto di Periodo"));
            FramPer[1]->setTitle(QStringLiteral("Saldo di cassa alla data"));
            break;
    }
}

void assegni::mostra_saldi(const LetturaGiornale& lettura, bool conPeriodo) {
    const Saldi& period = lettura.periodo;
    const Saldi& toDate = lettura.alla_data;
    sdoper_ver->setText(basic::Format(conPeriodo ? period.versati : 0, kCurrency));
    sdoper_prel->setText(basic::Format(conPeriodo ? period.prelevati : 0, kCurrency));
    sdoper->setText(basic::Format(conPeriodo ? period.saldo() : 0, kCurrency));
    sdodat_ver->setText(basic::Format(toDate.versati, kCurrency));
    sdodat_prel->setText(basic::Format(toDate.prelevati, kCurrency));
    sdodat->setText(basic::Format(toDate.saldo(), kCurrency));
}

void assegni::totali_cc() {
    const Scheda tab = scheda();
    if (tab == Scheda::Cassa) return;
    FramPer[0]->setTitle(vista_valuta ? QStringLiteral("Estratto di Periodo x Valuta")
                                      : QStringLiteral("Estratto di Periodo x Data"));
    FramPer[1]->setTitle(vista_valuta ? QStringLiteral("Saldo di c/c  x Valuta")
                                      : QStringLiteral("Saldo di c/c  x data"));
    // Without a header the balances keep what they showed; a card tab without its card shows none
    // of another tab's.
    if (!intestazione_) {
        if (tab != Scheda::Conto) mostra_saldi({}, true);
        return;
    }
    LetturaGiornale lettura;
    LetturaGiornale addebito;
    if (!leggi_selezione(lettura, addebito)) return;
    if (tab == Scheda::Carta) {
        FramPer[0]->setTitle(QStringLiteral("Estratto di Periodo"));
        lettura.alla_data = addebito.alla_data;
    }
    mostra_saldi(lettura, true);
}

void assegni::totale_cassa() {
    didascalie_saldi(Scheda::Cassa);
    LetturaGiornale lettura;
    LetturaGiornale unused;
    if (scheda() != Scheda::Cassa) {
        const QueryFlussi query = query_cassa(stato().tit_corrente, pnl_adata->date());
        try {
            auto rs = dbase::Dynaset::open(tabelle().db_cassa, query.testo, query.parametri);
            lettura = leggi_cassa(*rs, periodo());
        } catch (const dbase::DbError&) {
            return;
        }
    } else if (!leggi_selezione(lettura, unused)) {
        return;
    }
    mostra_saldi(lettura, true);
}

void assegni::sel_mover() {
    if (tipo_mov == 1) stato().riga_sel = 1;
    LetturaGiornale lettura;
    LetturaGiornale addebito;
    if (!leggi_selezione(lettura, addebito)) return;
    elenca(std::move(lettura));
}

void assegni::aggiorna_movimenti() {
    if (tipo_mov == 1) stato().riga_sel = 1;
    const Scheda tab = scheda();
    LetturaGiornale lettura;
    LetturaGiornale addebito;
    if (tab == Scheda::Cassa) {
        didascalie_saldi(tab);
    } else {
        FramPer[0]->setTitle(vista_valuta ? QStringLiteral("Estratto di Periodo x Valuta")
                                          : QStringLiteral("Estratto di Periodo x Data"));
        FramPer[1]->setTitle(vista_valuta ? QStringLiteral("Saldo di c/c  x Valuta")
                                          : QStringLiteral("Saldo di c/c  x data"));
    }
    if ((tab == Scheda::Bancomat || tab == Scheda::Carta) && !intestazione_) {
        senza_scelta();
        return;
    }
    if (!leggi_selezione(lettura, addebito)) return;
    if (tab == Scheda::Cassa || intestazione_) {
        LetturaGiornale saldi = lettura;
        if (tab == Scheda::Carta) {
            FramPer[0]->setTitle(QStringLiteral("Estratto di Periodo"));
            saldi.alla_data = addebito.alla_data;
        }
        mostra_saldi(saldi, true);
    }
    elenca(std::move(lettura));
}

void assegni::senza_scelta() {
    if (scheda() == Scheda::Bancomat || scheda() == Scheda::Carta) mostra_saldi({}, true);
    elenca({});
}

void assegni::disponi_griglia(LayoutGiornale layout) {
    const QVector<ColonnaGiornale> columns = colonne_giornale(layout, vista_valuta == 1);
    const int margins =
        2 * (Gridmover->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Gridmover) + 1) + 2;
    for (int i = 0; i < columns.size(); ++i)
        Gridmover->setColumnWidth(i, larghezza_colonna_giornale(Gridmover->font(), columns[i], margins));
    ChkValuta->setVisible(layout == LayoutGiornale::Conto);
}

void assegni::elenca(LetturaGiornale lettura) {
    SharedState& s = stato();
    const Scheda tab = scheda();
    const LayoutGiornale layout = tab == Scheda::Carta   ? LayoutGiornale::Carta
                                  : tab == Scheda::Cassa ? LayoutGiornale::Cassa
                                                         : LayoutGiornale::Conto;
    const int listed = int(lettura.righe.size());
    giornale_->mostra(layout, vista_valuta == 1, std::move(lettura.righe));
    disponi_griglia(layout);
    const QModelIndex first = giornale_->index(std::clamp(s.riga_sel - 1, 0, kRigheGiornale - 1), 0);
    Gridmover->scrollTo(first, QAbstractItemView::PositionAtTop);
    s.trovato = listed > 0 ? 1 : 0;
    if (listed > 0 && listed < kRigheGiornale) Gridmover->setCurrentIndex(first);
}

void assegni::dopo_intestazione() {
    if (!intestazione_) return;
    stato().riga_sel = 1;
    if (!Movimenti->isHidden())
        aggiorna_movimenti();
    else
        totali_cc();
}

void assegni::numerocc_Click() {
    intesta();
    dopo_intestazione();
    if (!Pan_condiz->isHidden())
        if (auto* condizioni = Pan_condiz->findChild<Condizioni*>()) condizioni->conto_cambiato();
}

void assegni::numbanco_Click() {
    intestazione_ = false;
    intesta_ban();
    dopo_intestazione();
}

void assegni::numcarta_Click() {
    intestazione_ = false;
    intesta_card();
    dopo_intestazione();
}

void assegni::Tit_cassa_Click() {
    const TableHandles& t = tabelle();
    try {
        const std::optional<TitolareCosto> holder = cerca_titolare(t.db_titcosto, Tit_cassa->currentText());
        if (!holder) return;
        stato().tit_corrente = holder->tit;
        data::setCurrentHolder(t.db_tr9fig, holder->tit);
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
        return;
    }
    stato().riga_sel = 1;
    if (!Movimenti->isHidden())
        aggiorna_movimenti();
    else
        totale_cassa();
}

void assegni::ChkValuta_Click() {
    vista_valuta = ChkValuta->isChecked() ? 1 : 0;
    stato().riga_sel = 1;
    aggiorna_movimenti();
}

// ---------------------------------------------------------------------------------------------
// Registries

void assegni::loadnum_cc() {
    QStringList numbers;
    try {
        numbers = data::accountNumbers(tabelle().db_infocc);
    } catch (const dbase::DbError&) {
        return;
    }
    for (QComboBox* combo : {numerocc, ccmat[0], ccmat[1]}) {
        combo->clear();
        combo->addItems(numbers);
        svuota_combo(combo);
    }
}

void assegni::load_numbanco() {
    QStringList numbers;
    try {
        numbers = data::cardNumbers(tabelle().db_infoban, data::CardKind::Debit);
    } catch (const dbase::DbError&) {
        return;
    }
    numbanco->clear();
    numbanco->addItems(numbers);
    svuota_combo(numbanco);
}

void assegni::load_numcarta() {
    QStringList numbers;
    try {
        numbers = data::cardNumbers(tabelle().db_infocard, data::CardKind::Credit);
    } catch (const dbase::DbError&) {
        return;
    }
    numcarta->clear();
    numcarta->addItems(numbers);
    svuota_combo(numcarta);
}

void assegni::if_numcc() {
    svuota_combo(numerocc);
    try {
        const QString last = data::lastShown(tabelle().db_tr9fig, data::LastShown::Account);
        if (!last.isEmpty()) mostra_numero(numerocc, last);
    } catch (const dbase::DbError&) {
        return;
    }
    intesta();
}

void assegni::if_numbanco() {
    try {
        const QString last = data::lastShown(tabelle().db_tr9fig, data::LastShown::DebitCard);
        if (!last.isEmpty()) mostra_numero(numbanco, last);
    } catch (const dbase::DbError&) {
        return;
    }
    intesta_ban();
}

void assegni::if_numcarta() {
    try {
        const QString last = data::lastShown(tabelle().db_tr9fig, data::LastShown::CreditCard);
        if (!last.isEmpty()) mostra_numero(numcarta, last);
    } catch (const dbase::DbError&) {
        return;
    }
    intesta_card();
}

void assegni::intesta() {
    const TableHandles& t = tabelle();
    try {
        const auto found = data::findAccount(t.db_infocc, numerocc->currentText());
        if (!found) return;
        const data::Account& a = found->value;
        stato().trovato = 1;
        intestazione_ = true;
        Titolare[0]->setText(a.titolare);
        Istituto[0]->setText(a.istituto);
        ABI->setText(a.abi);
        CAB->setText(a.cab);
        Firme->setPlainText(a.firme);
        Agenzia->setPlainText(a.agenzia);
        Note->setPlainText(a.note);
        data::setLastShown(t.db_tr9fig, data::LastShown::Account, a.conto);
    } catch (const dbase::DbError&) {
    }
}

void assegni::intesta_ban() { intesta_carta(data::CardKind::Debit); }

void assegni::intesta_card() { intesta_carta(data::CardKind::Credit); }

void assegni::intesta_carta(data::CardKind kind) {
    const bool debit = kind == data::CardKind::Debit;
    const TableHandles& t = tabelle();
    const size_t page = debit ? 1 : 2;
    try {
        const auto card = data::findCard(debit ? t.db_infoban : t.db_infocard, kind,
                                         (debit ? numbanco : numcarta)->currentText());
        if (!card) return;
        const auto account = data::findAccount(t.db_infocc, card->value.conto);
        if (!account) return;
        stato().trovato = 1;
        intestazione_ = true;
        Titolare[page]->setText(account->value.titolare);
        Istituto[page]->setText(account->value.istituto);
        mostra_numero(ccmat[page - 1], account->value.conto);
        mostra_numero(numerocc, account->value.conto);
        data::setLastShown(t.db_tr9fig, debit ? data::LastShown::DebitCard : data::LastShown::CreditCard,
                           card->value.numero);
    } catch (const dbase::DbError&) {
    }
}

void assegni::apricc_Click(int index) {
    setAltezzaTab(kTabHeaders);
    switch (index) {
        case 0:
            apri_pannello_conto();
            break;
        case 1:
            elimina_conto();
            break;
        case 2:
            salva_carta(data::CardKind::Debit);
            break;
        case 3:
            elimina_carta(data::CardKind::Debit);
            break;
        case 4:
            salva_carta(data::CardKind::Credit);
            break;
        case 5:
            elimina_carta(data::CardKind::Credit);
            break;
        case 6:
            salva_titolare();
            break;
        case 7:
            elimina_titolare(false);
            break;
    }
}

void assegni::apri_pannello_conto() {
    SSTab1->setEnabled(false);
    setAltezzaPangrid(kTabDetails);
    std::optional<data::Found<data::Account>> found;
    if (const QString number = numerocc->currentText(); !nome_nullo(number)) {
        try {
            found = data::findAccount(tabelle().db_infocc, number);
        } catch (const dbase::DbError&) {
        }
    }
    if (!found) {
        stato_cc = 1;
        conto_in_modifica_ = 0;
        for (QLineEdit* box : {numcc, titolcc, istitcc, ABIcc, CABcc}) box->clear();
        for (QPlainTextEdit* box : {agenzcc, firmecc, notecc}) box->clear();
    } else {
        stato_cc = 2;
        conto_in_modifica_ = found->record;
        const data::Account& a = found->value;
        numcc->setText(a.conto);
        titolcc->setText(a.titolare);
        istitcc->setText(a.istituto);
        ABIcc->setText(a.abi);
        CABcc->setText(a.cab);
        // The number is the account's identity in every other table.
        numcc->setEnabled(false);
        firmecc->setPlainText(a.firme);
        agenzcc->setPlainText(a.agenzia);
        notecc->setPlainText(a.note);
    }
    ipertestab->hide();
    PanCC->setTitle(QStringLiteral("Registrazione di Conto Corrente"));
    PanCC->show();
    PanCC->raise();
    applica_altezze();
    (stato_cc == 1 ? numcc : titolcc)->setFocus();
}

void assegni::out_Click(int index) {
    if (index == 0) {
        const std::pair<QLineEdit*, const char*> required[] = {
            {numcc, "Inserire il numero di conto"},        {titolcc, "Inserire il titolare del conto"},
            {istitcc, "Inserire l'Istituto bancario"},     {ABIcc, "Inserire il codice ABI della Banca"},
            {CABcc, "Inserire il codice CAB della Banca"},
        };
        for (const auto& [box, message] : required)
            if (box->text().isEmpty()) {
                effetto_sonoro(QStringLiteral("MsgInfo"));
                msgBox(QString::fromUtf8(message), msg::Information, kAttenzione);
                rifiuta(box);
                return;
            }
        // A save refused keeps the panel open with what was typed.
        if (!salvaconto()) return;
    }
    stato().modo_lavoro = 0;
    Pan_condiz->hide();
    PanCC->hide();
    numcc->setEnabled(true);
    SSTab1->setEnabled(true);
    setAltezzaTab(kTabDetails);
}

bool assegni::salvaconto() {
    const TableHandles& t = tabelle();
    const data::Account account{numcc->text(),          titolcc->text(),      istitcc->text(),
                                ABIcc->text(),          CABcc->text(),        agenzcc->toPlainText(),
                                firmecc->toPlainText(), notecc->toPlainText()};
    // The multi-line boxes take any character: one the table cannot hold is refused here, in its box.
    for (QPlainTextEdit* box : {agenzcc, firmecc, notecc})
        if (const QStringList missing = caratteri_non_cp1252(box->toPlainText()); !missing.isEmpty()) {
            effetto_sonoro(QStringLiteral("MsgInfo"));
            msgBox(testo_caratteri_non_ammessi(missing), msg::Information, kAttenzione);
            rifiuta(box);
            return false;
        }
    try {
        if (stato_cc == 1) {
            // One number, one account: the movements and cards name an account by it.
            if (!data::addAccount(t.db_infocc, t.db_tr9fig, account)) {
                effetto_sonoro(QStringLiteral("MsgInfo"));
                msgBox(QStringLiteral("Il Conto ") + account.conto +
                           QString::fromUtf8(" è già registrato : registrazione non consentita"),
                       msg::Exclamation, kAttenzione);
                rifiuta(numcc);
                return false;
            }
        } else if (!data::editAccount(t.db_infocc, t.db_tr9fig, conto_in_modifica_, account)) {
            segnala_errore(QStringLiteral("Il Conto ") + account.conto +
                           QString::fromUtf8(" non è più registrato : modifica annullata"));
            return false;
        }
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
        return false;
    }
    SSTab1->setEnabled(true);
    // agg_cc: lists, header, and the balances of the account saved.
    loadnum_cc();
    mostra_numero(numerocc, account.conto);
    Titolare[0]->setText(account.titolare);
    Istituto[0]->setText(account.istituto);
    ABI->setText(account.abi);
    CAB->setText(account.cab);
    Agenzia->setPlainText(account.agenzia);
    Firme->setPlainText(account.firme);
    Note->setPlainText(account.note);
    stato().trovato = 1;
    intestazione_ = true;
    totali_cc();
    out_Click(1);
    return true;
}

void assegni::elimina_conto() {
    const QString number = numerocc->currentText();
    if (nome_nullo(number)) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(
            QStringLiteral("Numero di c/c nullo o caratteri nulli iniziali : cancellazione non consentita"),
            msg::Exclamation);
        rifiuta(numerocc);
        return;
    }
    const int question = msg::YesNo + msg::Question;
    if (!chiedi(QStringLiteral("Si vuole eliminare il conto ") + number, question, kAttenzione)) return;
    const TableHandles& t = tabelle();
    try {
        if (data::accountMovementCount(t.db_t96mov, number) > 0) {
            if (!chiedi(QStringLiteral("Sono presenti movimenti imputati al Conto ") + number +
                            QStringLiteral("\nVuoi proseguire l'eliminazione del Conto"),
                        question, kAttenzioneEsclamativo))
                return;
            if (!chiedi(QStringLiteral("Tutti i movimenti del Conto ") + number +
                            QString::fromUtf8(" non saranno più visibili dopo l'eliminazione del Conto.") +
                            QStringLiteral("\nVuoi proseguire"),
                        question, kAttenzioneEsclamativo))
                return;
        }
        if (!data::deleteAccount(t.db_infocc, t.db_tr9fig, number)) return;
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
        return;
    }
    effetto_sonoro(QStringLiteral("Pausa"));
    msgBox(QStringLiteral("Il Conto ") + number + QString::fromUtf8(" è stato eliminato."));
    loadnum_cc();
    svuota_combo(numerocc);
    for (QLabel* label : {Titolare[0], Istituto[0], ABI, CAB}) label->clear();
    for (QPlainTextEdit* box : {Firme, Agenzia, Note}) box->clear();
    totali_cc();
}

void assegni::salva_carta(data::CardKind kind) {
    const bool debit = kind == data::CardKind::Debit;
    QComboBox* combo = debit ? numbanco : numcarta;
    const QString number = combo->currentText();
    if (nome_nullo(number)) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(debit
                   ? QStringLiteral(
                         "Numero di BANCOMAT nullo o caratteri nulli iniziali : registrazione non consentita")
                   : QString::fromUtf8(
                         "Il Numero della Carta di credito è nullo o sono presenti caratteri nulli "
                         "iniziali : registrazione non consentita"),
               msg::Exclamation);
        rifiuta(combo);
        return;
    }
    const TableHandles& t = tabelle();
    try {
        const bool added = data::saveCard(debit ? t.db_infoban : t.db_infocard, t.db_tr9fig, kind,
                                          {number, ccmat[debit ? 0 : 1]->currentText()});
        (debit ? stato_banco : stato_carta) = added ? 1 : 2;
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
        return;
    }
    if (debit)
        Bancomat_cmd_Click();
    else
        MCarta_Click();
}

void assegni::elimina_carta(data::CardKind kind) {
    const bool debit = kind == data::CardKind::Debit;
    QComboBox* combo = debit ? numbanco : numcarta;
    const QString number = combo->currentText();
    if (nome_nullo(number)) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(debit
                   ? QStringLiteral(
                         "Numero di BANCOMAT nullo o caratteri nulli iniziali : cancellazione non consentita")
                   : QString::fromUtf8(
                         "Il Numero della Carta di credito è nullo o sono presenti caratteri nulli "
                         "iniziali : cancellazione non consentita"),
               msg::Exclamation);
        rifiuta(combo);
        return;
    }
    const int question = msg::YesNo + msg::Question;
    if (!chiedi((debit ? QStringLiteral("Si vuole eliminare la tessera BANCOMAT ")
                       : QStringLiteral("Si vuole eliminare la Carta di Credito ")) +
                    number,
                question, kAttenzione))
        return;
    const TableHandles& t = tabelle();
    try {
        if (!debit && data::cardOperationCount(t.db_cards, number) > 0) {
            effetto_sonoro(QStringLiteral("Pausa"));
            msgBox(QStringLiteral("Sono presenti operazioni imputate alla Carta di Credito ") + number +
                       QStringLiteral("\nEliminazione della Carta di Credito non consentita"),
                   question, QStringLiteral(" Attenzione!"));
            return;
        }
        if (!data::deleteCard(debit ? t.db_infoban : t.db_infocard, t.db_tr9fig, kind, number)) return;
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
        return;
    }
    if (!debit) {
        effetto_sonoro(QStringLiteral("Pausa"));
        msgBox(QStringLiteral("La Carta di Credito ") + number + QString::fromUtf8(" è stata eliminata."));
    }
    const size_t page = debit ? 1 : 2;
    if (debit)
        load_numbanco();
    else
        load_numcarta();
    svuota_combo(combo);
    Titolare[page]->clear();
    Istituto[page]->clear();
    svuota_combo(ccmat[page - 1]);
    totali_cc();
}

// ---------------------------------------------------------------------------------------------
// Cash holders

void assegni::load_cassa() {
    const TableHandles& t = tabelle();
    try {
        const double current = data::currentHolder(t.db_tr9fig);
        const QList<TitolareCosto> holders = elenco_titolari(t.db_titcosto);
        if (holders.isEmpty()) return;
        Tit_cassa->clear();
        for (const TitolareCosto& holder : holders) Tit_cassa->addItem(holder.nometit, holder.tit);
        svuota_combo(Tit_cassa);
        for (int i = 0; i < holders.size(); ++i)
            if (holders[i].tit == current) {
                Tit_cassa->setCurrentIndex(i);
                stato().tit_corrente = current;
                break;
            }
    } catch (const dbase::DbError&) {
    }
}

void assegni::chktit() {
    stato().trovato = nome_elencato(voci_di(Tit_cassa), Tit_cassa->currentText()) ? 1 : 0;
}

void assegni::salva_titolare() {
    const QString name = Tit_cassa->currentText();
    if (nome_nullo(name)) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(
            QStringLiteral("Titolare nullo o caratteri nulli a inizio nome : registrazione non consentita"),
            msg::Exclamation);
        rifiuta(Tit_cassa);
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
            mostra_numero(Tit_cassa, holder->nometit);
        } else {
            code = data::addHolder(t.db_titcosto, t.db_tr9fig, name);
            Tit_cassa->addItem(name, code);
            Tit_cassa->setCurrentIndex(Tit_cassa->count() - 1);
        }
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
        return;
    }
    stato().tit_corrente = code;
    stato().riga_sel = 1;
    aggiorna_movimenti();
}

void assegni::Tit_cassa_KeyDown(int key) {
    if (key == Qt::Key_Delete) elimina_titolare(true);
}

void assegni::elimina_titolare(bool fromKey) {
    const QString name = Tit_cassa->currentText();
    if (!fromKey && nome_nullo(name)) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(
            QStringLiteral("Titolare nullo o caratteri nulli a inizio nome : cancellazione non consentita"),
            msg::Exclamation);
        rifiuta(Tit_cassa);
        return;
    }
    const int question = msg::YesNo + msg::Question;
    if (fromKey) {
        if (!chiedi(QStringLiteral("Si vuole eliminare il TITOLARE di COSTO.\"Confermi l'eliminazione"),
                    question, QStringLiteral(" Eliminazione TITOLARE")))
            return;
        if (!chiedi(QString::fromUtf8(
                        "ATTENZIONE! Eliminando il TITOLARE di COSTO tutte le scritture di Prima Nota e "
                        "i movimenti di Cassa correlati non saranno più visibili.\"Confermi "
                        "l'eliminazione"),
                    question, QStringLiteral("ATTENZIONE!")))
            return;
    } else {
        if (!chiedi(QString::fromUtf8("Si vuole eliminare il TITOLARE di CASSA. Sì per confermare"),
                    msg::YesNo + msg::Exclamation, QStringLiteral(" Eliminazione TITOLARE")))
            return;
        if (!chiedi(QString::fromUtf8(
                        "ATTENZIONE! Eliminando il TITOLARE di CASSA tutti i movimenti di cassa e le "
                        "scritture di Prima Nota correlate non saranno più visibili. Confermi "
                        "l'eliminazione?"),
                    question, QString()))
            return;
    }
    const TableHandles& t = tabelle();
    try {
        const std::optional<TitolareCosto> holder = cerca_titolare(t.db_titcosto, name);
        if (!holder) return;
        stato().tit_corrente = holder->tit;
        if (movimenti_cassa(t.db_cassa, holder->tit) > 0) {
            if (!chiedi(QStringLiteral("Sono presenti movimenti di cassa imputati al Titolare ") + name +
                            QStringLiteral("\nVuoi proseguire l'eliminazione del Titolare"),
                        question, kAttenzioneEsclamativo))
                return;
            if (!chiedi(QStringLiteral("Tutti i movimenti di Cassa del Titolare ") + name +
                            QString::fromUtf8(" non saranno più visibili dopo l'eliminazione del Titolare.") +
                            QStringLiteral("\nVuoi proseguire"),
                        question, kAttenzioneEsclamativo))
                return;
        }
        if (registrazioni_prima_nota(t.db_homebil, holder->tit) > 0) {
            if (!chiedi(QStringLiteral("Sono presenti registrazioni di prima nota imputate al Titolare ") +
                            name + QStringLiteral("\nVuoi proseguire l'eliminazione del Titolare"),
                        question, kAttenzioneEsclamativo))
                return;
            if (!chiedi(QStringLiteral("Tutte le registrazioni di prima nota del Titolare ") + name +
                            QString::fromUtf8(" non saranno più visibili dopo l'eliminazione del Titolare.") +
                            QStringLiteral("\nVuoi proseguire"),
                        question, kAttenzioneEsclamativo))
                return;
        }
        data::deleteHolder(t.db_titcosto, t.db_tr9fig, holder->tit);
    } catch (const dbase::DbError& error) {
        segnala_errore(error.message());
        return;
    }
    const int listed = Tit_cassa->findText(name, Qt::MatchFixedString);
    if (listed >= 0) Tit_cassa->removeItem(listed);
    // No later movement or ledger entry goes to a code that no longer exists.
    svuota_combo(Tit_cassa);
    stato().tit_corrente = 0;
    effetto_sonoro(QStringLiteral("Pausa"));
    msgBox(QStringLiteral("Il Titolare di Cassa ") + name + QString::fromUtf8(" è stato eliminato."));
    load_cassa();
    giornale_->svuota();
    totale_cassa();
}

// ---------------------------------------------------------------------------------------------
// Fields, hints and help

void assegni::rifiuta(QWidget* field) {
    colore(field, DatePanel::kRefusedColour);
    field->setFocus();
}

void assegni::segnala_errore(const QString& message) {
    effetto_sonoro(QStringLiteral("Soundba"));
    msgBox(message, msg::Critical);
}

void assegni::mostra_suggerimento(QLabel* panel, const QString& text, int first) {
    const std::array<QPushButton*, 2> pair =
        panel == ipertestoc ? out : std::array{apricc[size_t(first)], apricc[size_t(first) + 1]};
    vestaro::mostra_suggerimento(panel, text, {pair[0], pair[1]});
}

bool assegni::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    QWidget* widget = qobject_cast<QWidget*>(watched);

    if (watched == client_ && type == QEvent::Resize) {
        Form_Resize();
        return false;
    }

    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        (watched == Tit_cassa || watched == Tit_cassa->lineEdit())) {
        Tit_cassa_KeyDown(Qt::Key_Delete);
        return true;
    }

    // A refused field gets its colour back when it loses the focus; the required boxes of the
    // account panel their light yellow.
    if (type == QEvent::FocusOut) {
        for (QComboBox* combo : {numerocc, numbanco, numcarta, Tit_cassa, ccmat[0], ccmat[1]})
            if (watched == combo || (combo->lineEdit() && watched == combo->lineEdit()))
                combo->setPalette(QPalette());
        for (QLineEdit* box : {numcc, titolcc, istitcc})
            if (watched == box) colore(box, DatePanel::kPairColour);
        for (QLineEdit* box : {ABIcc, CABcc})
            if (watched == box) box->setPalette(QPalette());
        for (QPlainTextEdit* box : {agenzcc, firmecc, notecc})
            if (watched == box) {
                box->setPalette(QPalette());
                box->viewport()->setPalette(QPalette());
            }
    }
    if (watched == numcc && type == QEvent::MouseButtonPress && numcc->isEnabled()) numcc->clear();

    // A pointer that leaves a button for a field, which follows no moves, leaves no hint behind.
    if (type == QEvent::Leave) {
        QLabel* const hints[] = {ipertestab, ipertestba, ipertestca, ipertestit};
        for (int i = 0; i < int(apricc.size()); ++i)
            if (watched == apricc[size_t(i)]) hints[i / 2]->hide();
        for (QPushButton* button : out)
            if (watched == button) ipertestoc->hide();
    }
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        for (int i = 0; i < int(apricc.size()); ++i)
            if (watched == apricc[size_t(i)]) {
                QLabel* panels[] = {ipertestab, ipertestba, ipertestca, ipertestit};
                const QString text =
                    i < 2 ? suggerimenti_apricc_.value(i) : suggerimenti_apricc_.value(2 + i % 2);
                mostra_suggerimento(panels[i / 2], text, i / 2 * 2);
                return false;
            }
        for (int i = 0; i < 2; ++i)
            if (watched == out[size_t(i)]) {
                mostra_suggerimento(ipertestoc, suggerimenti_apricc_.value(2 + i), 0);
                return false;
            }
        for (int i = 0; i < 4; ++i)
            if (watched == Pan_Cmd[size_t(i)] || watched == Pan_Lab[size_t(i)]) evidenzia_voce(i);
    }
    if (type == QEvent::MouseMove) {
        if (watched == PanCC) ipertestoc->hide();
        if (watched == Movimenti || watched == Gridmover->viewport()) ipertemov->hide();
        if (watched == SSTab1 || watched == SSTab1->tabBar()) {
            for (QLabel* hint : {ipertestab, ipertestba, ipertestca, ipertestit}) hint->hide();
            puntatore_aiuto(SSTab1);
        }
    }
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        if (watched == Toolbar1 || (widget && widget->parentWidget() == Toolbar1)) puntatore_aiuto(Toolbar1);
    }

    if (type == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const Qt::MouseButton button = press->button();
        if (watched == SSTab1->tabBar() || watched == SSTab1) {
            int tab = SSTab1->currentIndex();
            if (watched == SSTab1->tabBar()) {
                const int at = SSTab1->tabBar()->tabAt(press->position().toPoint());
                if (at >= 0) tab = at;
            }
            if (aiuto_controllo(button, kHelpTabs[size_t(std::clamp(tab, 0, 3))])) return true;
        }
        if ((watched == Toolbar1 || (widget && widget->parentWidget() == Toolbar1)) &&
            aiuto_controllo(button, kHelpWindow))
            return true;
        for (int i = 0; i < 4; ++i)
            if (watched == Pan_Lab[size_t(i)] && button == Qt::LeftButton) {
                Pan_Lab_Click(i);
                return true;
            }
        if (watched == Pan_menu) {
            chiudi_menu();
            return true;
        }
    }
    return AreaWindow::eventFilter(watched, event);
}

void registra_banca() {
    registra_finestra_area(kBanca, [] { return new assegni; });
}

}  // namespace vestaro
