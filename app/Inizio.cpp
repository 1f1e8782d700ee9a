/*
 * Runs the configuration window for the modem, the printer, the access code, sounds and pictures.
 * The constructor builds the tabs with layOut, then Load fills them from the shared state. Most
 * handlers write a change straight into that shared state, and the mostra_ methods redraw from it.
 * Ok_Click writes the settings to the file and closes the window; closeEvent then calls
 * Form_Unload, which enables the main window that Load disabled. Events of the child widgets pass
 * through eventFilter, which serves the hints and the context help.
 */
#include "app/Inizio.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "app/MainMDI.h"
#include "app/busy_pointer.h"
#include "app/codice_accesso.h"
#include "app/colori_piattaforma.h"
#include "app/cp1252_validator.h"
#include "app/db_utils.h"
#include "app/families/aiuto_contestuale.h"
#include "app/frm_new_pass.h"
#include "app/frm_setloc.h"
#include "app/pictures.h"
#include "app/placeholders.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/suggerimento.h"
#include "app/tab_comunicazioni.h"
#include "platform/runtime/basic.h"
#include "platform/serial/porte_seriali.h"
#include "platform/ui/messages.h"
#include "platform/ui/print_surface.h"

namespace vestaro {

namespace {

// Turns twips into pixels, 15 to the pixel. The window of 6975 x 3735 twips comes out as 465 x 249
// pixels.
constexpr int twips(int value) { return value / 15; }

// The window: 6975 x 3735 twips.
constexpr int kWidth = 6975;
constexpr int kHeight = 3735;
// Already in pixels, unlike the two sizes above, so it must not go through twips().
constexpr int kHeader = 36;

// Colours of the system, given as &H00BBGGRR&.
const QColor kSfondo(0x80, 0x80, 0xFF);      // &H00FF8080&, the window
const QColor kVerde(0x00, 0xFF, 0x00);       // &H0000FF00&, a switch that is on
const QColor kRosso(0xFF, 0x00, 0x00);       // &H000000FF&, a switch that is off; the modem connected
// The system's number holds blue first and red last: &H00808000& is blue 80, green 80, red 00, and
// QColor takes them the other way round as 00, 80, 80.
const QColor kVerdeAcqua(0x00, 0x80, 0x80);  // &H00808000&, the modem not connected
// The face of the two switches: their green and red captions stand out on it.
const QColor kFacciaInterruttore(0x20, 0x20, 0x20);

// Doubles as the stored printer value when none is chosen: cmb_printer_Click puts this word in the
// shared state.
const QString kNessuna = QStringLiteral("Nessuna");
// Gen_Click compares the label with this text to decide which way to switch the modem, so the
// label and the comparison must share the constant.
const QString kCollegato = QStringLiteral("Collegato");
// The two switches read their current state from their own captions, so mostra_suoni and
// mostra_immagini must set exactly these strings, double blank and ampersand included.
const QString kSuoniOn = QStringLiteral("Suoni  &On");
const QString kSuoniOff = QStringLiteral("Suoni  &Off");
const QString kDeskOn = QStringLiteral("DeskTop  &On");
const QString kDeskOff = QStringLiteral("DeskTop  &Off");

// The six rows of the sounds-and-pictures tab: label and area window.
struct RigaArea {
    const char* label;
    const char* finestra;
};
// The row number ties the tab together: musica_riga, immagine_riga, PathImg, PathSnd and
// cmd_change count in this order, and row 1, the letters, is treated apart in several places. The
// second name goes into finestra_area when the row's button is clicked.
constexpr RigaArea kRighe[6] = {
    {"Rubrica Telefonica", "Phone"}, {"Posta", "frm_editor"},        {"Agenda", "Agenda"},
    {"Budget Familiare", "budget"},  {"Bilancio Familiare", "Home"}, {"Flussi di Danaro", "assegni"},
};

// The music and picture of each row; the letters have no picture.
QString musica_riga(int row) {
    const SharedState& s = stato();
    // Addresses inside the shared state, in the order of kRighe, so the name returned is the
    // current one.
    const QString* music[6] = {&s.suono_rubrica, &s.suono_editor,   &s.suono_agenda,
                               &s.suono_budget,  &s.suono_bilancio, &s.suono_banca};
    return *music[row];
}
QString immagine_riga(int row) {
    const SharedState& s = stato();
    const QString* picture[6] = {&s.immagine_rubrica,  nullptr,
                                 &s.immagine_agenda,   &s.immagine_budget,
                                 &s.immagine_bilancio, &s.immagine_banca};
    // Row 1 has a null pointer in the table and gives an empty string.
    return picture[row] ? *picture[row] : QString();
}

// Holds the window that aperto() reports. A QPointer turns null by itself when the window is
// destroyed, and the static inside the function is built at its first use.
QPointer<Inizio>& inizioAperto() {
    static QPointer<Inizio> window;
    return window;
}

QPixmap immagine(const QString& name) {
    return carica_immagine(stato().dir_picture + QLatin1Char('/') + name);
}

// Labels draw their text with WindowText and push buttons with ButtonText; setting both lets one
// function serve the two kinds. It starts from the widget's present palette, so its other colours
// stay.
void colora_testo(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    widget->setPalette(p);
}

// A group of options: each option stands for a value of its variable.
QButtonGroup* gruppo(QWidget* owner, QGroupBox* frame, const QStringList& captions,
                     const QList<QVariant>& values, int columns, QRadioButton** options,
                     const QString& name) {
    // The frame must have its final size by now, since the columns are worked out from its width.
    // captions and values must be equally long, and options must have room for one pointer per
    // caption.
    auto* group = new QButtonGroup(owner);
    // Columns as wide as the widest option, spread over the frame.
    int widest = 0;
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions[i], frame);
        option->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        // The value travels with the button, so seleziona and leggi need no table of their own to
        // go from option to value.
        option->setProperty("valore", values[i]);
        widest = std::max(widest, option->sizeHint().width());
        group->addButton(option, i);
        options[i] = option;
    }
    // For the speed frame, 264 wide with 4 columns, the step is (264 - 12) / 4 = 63 unless an
    // option is wider. Option 5, 14400, then falls in column 1 of row 1, at x = 6 + 63 = 69 and y
    // = 17 + 19 = 36. A wider option becomes the step itself, so that the columns do not overlap.
    const int step = std::max(widest, (frame->width() - 12) / columns);
    for (int i = 0; i < captions.size(); ++i)
        options[i]->setGeometry(6 + (i % columns) * step, 17 + (i / columns) * 19, widest, 19);
    return group;
}

// The option whose value equals the variable's; none when the value is not offered.
void seleziona(QButtonGroup* group, const QVariant& value) {
    // A value without a button changes no check. A stored speed of 300, say, leaves the group
    // unchecked after loading, and leggi then keeps the 300 unless the user picks another speed.
    for (QAbstractButton* option : group->buttons())
        if (option->property("valore") == value) option->setChecked(true);
}

// The checked option's value; the variable stays when none is checked.
template <typename T>
void leggi(QButtonGroup* group, T& variable) {
    if (QAbstractButton* option = group->checkedButton()) variable = option->property("valore").value<T>();
}

}  // namespace

Inizio::Inizio(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("Inizio"));
    // Qt deletes the window after an accepted close, so it must be created with new and not be
    // used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" VESTARO R7 - Parametri di Configurazione"));
    setFixedSize(twips(kWidth), twips(kHeight));
    sfondo(this, kSfondo);
    setMouseTracking(true);
    // Registered first, so that aperto() already answers while the window is being filled. layOut
    // has to run before Load, which writes into the widgets made there.
    inizioAperto() = this;
    layOut();
    Load();
}

// Covers a window that goes without a close event, as when its parent is deleted. The comparison
// leaves the registration of another window alone.
Inizio::~Inizio() {
    if (inizioAperto() == this) inizioAperto() = nullptr;
}

Inizio* Inizio::aperto() { return inizioAperto().data(); }

// ---------------------------------------------------------------------------------------------
// Layout

void Inizio::layOut() {
    SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1->setGeometry(0, 0, width(), kHeader);
    SSPanel1->setAutoFillBackground(true);
    SSPanel1->setPalette(colori_piattaforma());
    // Without tracking, Qt reports moves just while a button is held, and the hint would stay up
    // as the pointer passes over the header.
    SSPanel1->setMouseTracking(true);
    SSPanel1->installEventFilter(this);

    logo = new QToolButton(SSPanel1);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setGeometry(3, 3, 30, 30);
    logo->setIconSize(QSize(26, 26));
    // A picture that does not load leaves the button without an icon but still working.
    if (const QPixmap picture = immagine(QStringLiteral("vtr9.dib")); !picture.isNull())
        logo->setIcon(picture);
    logo->installEventFilter(this);
    connect(logo, &QToolButton::clicked, this, &Inizio::logo_Click);

    ipertesto = etichetta_suggerimento(QStringLiteral("ipertesto"), SSPanel1);

    Ok = new QToolButton(SSPanel1);
    Ok->setObjectName(QStringLiteral("Ok"));
    Ok->setGeometry(width() - 33, 3, 30, 30);
    Ok->setIconSize(QSize(24, 24));
    const QPixmap check = immagine(QStringLiteral("check.bmp"));
    Ok->setIcon(check.isNull() ? style()->standardIcon(QStyle::SP_DialogOkButton) : QIcon(check));
    Ok->setAccessibleName(QStringLiteral("Conferma"));
    Ok->installEventFilter(this);
    connect(Ok, &QToolButton::clicked, this, &Inizio::Ok_Click);

    TabSet = new QTabWidget(this);
    TabSet->setObjectName(QStringLiteral("TabSet"));
    TabSet->setGeometry(2, kHeader + 2, width() - 4, height() - kHeader - 4);
    TabSet->tabBar()->setMouseTracking(true);
    TabSet->tabBar()->installEventFilter(this);
    TabSet->setMouseTracking(true);
    TabSet->installEventFilter(this);
    // The positions of the tabs count: logo_Click brings tab 0 to the front and the handler below
    // tests for tab 1, so a tab put in before these would need those numbers changed.
    TabSet->addTab(createGenerali(), QStringLiteral("GENERALI"));
    comunicazioni = new TabComunicazioni;
    TabSet->addTab(comunicazioni, QStringLiteral("COMUNICAZIONI"));
    TabSet->addTab(createSuoni(), QStringLiteral("SUONI && IMMAGINI"));
    for (int i = 0; i < TabSet->count(); ++i) TabSet->widget(i)->setAutoFillBackground(true);
    // Connected after the tabs are in, because the first addTab already emits currentChanged, at a
    // moment when comunicazioni has not been created.
    connect(TabSet, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab != 1) comunicazioni->azzera_vista();
    });
    // The help targets of aiuto, apart from the logo and the tab bar, which got their filter
    // above. A new target needs both an entry here, or aiuto does not see its events, and one in
    // the table there.
    for (QWidget* target :
         {static_cast<QWidget*>(Gen[0]), static_cast<QWidget*>(Gen[1]), static_cast<QWidget*>(Gen[2]),
          static_cast<QWidget*>(PanCom), static_cast<QWidget*>(Soun[0]), static_cast<QWidget*>(Soun[1]),
          static_cast<QWidget*>(comunicazioni->SelCom[0]), static_cast<QWidget*>(comunicazioni->SelCom[1]),
          static_cast<QWidget*>(comunicazioni->SelCom[2])}) {
        target->setMouseTracking(true);
        target->installEventFilter(this);
    }
}

QWidget* Inizio::createGenerali() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("generali"));
    // The frames in the platform's own colours, on the window's blue.
    const QPalette frames = colori_piattaforma();
    const QString titles[3] = {QStringLiteral("Modem"), QStringLiteral("Stampante Editor"),
                               QStringLiteral("Codice Accesso")};
    const QRect places[3] = {{4, 2, 196, 170}, {206, 2, 243, 58}, {206, 64, 243, 58}};
    for (int i = 0; i < 3; ++i) {
        SSFrame1[size_t(i)] = new QGroupBox(titles[i], page);
        SSFrame1[size_t(i)]->setObjectName(QStringLiteral("SSFrame1_%1").arg(i));
        SSFrame1[size_t(i)]->setGeometry(places[i]);
        SSFrame1[size_t(i)]->setPalette(frames);
        SSFrame1[size_t(i)]->setAutoFillBackground(true);
    }

    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 3; ++i) {
        // The buttons are 42 high and 50 apart: they start at 20, 70 and 120, and the last ends at
        // 162, inside a frame 170 high.
        const int top = 20 + i * 50;
        Gen[size_t(i)] = new QToolButton(SSFrame1[0]);
        Gen[size_t(i)]->setObjectName(QStringLiteral("Gen_%1").arg(i));
        Gen[size_t(i)]->setGeometry(10, top, 42, 42);
        Gen[size_t(i)]->setIconSize(QSize(32, 32));
        connect(Gen[size_t(i)], &QToolButton::clicked, this, [this, i] { Gen_Click(i); });
        Des[size_t(i)] = new QLabel(SSFrame1[0]);
        Des[size_t(i)]->setObjectName(QStringLiteral("Des_%1").arg(i));
        Des[size_t(i)]->setFont(bold);
        Des[size_t(i)]->setGeometry(60, top + 11, 128, 20);
    }
    if (const QPixmap phone = immagine(QStringLiteral("phone.bmp")); !phone.isNull()) Gen[1]->setIcon(phone);
    if (const QPixmap settings = immagine(QStringLiteral("condiz.bmp")); !settings.isNull())
        Gen[2]->setIcon(settings);
    Des[1]->setText(QStringLiteral("Com"));
    // Three labels share this row. "Com" is narrowed to end at 96, the port number takes 98 to 124
    // and the device name 128 to 192.
    Des[1]->setGeometry(60, 20 + 50 + 11, 36, 20);
    Label1 = new QLabel(SSFrame1[0]);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(bold);
    Label1->setGeometry(98, 20 + 50 + 9, 26, 24);
    porta_sistema = new QLabel(SSFrame1[0]);
    porta_sistema->setObjectName(QStringLiteral("porta_sistema"));
    porta_sistema->setGeometry(128, 20 + 50 + 11, 64, 20);
    Des[2]->setText(QStringLiteral("Impostazioni"));

    cmb_printer = new QComboBox(SSFrame1[1]);
    cmb_printer->setObjectName(QStringLiteral("cmb_printer"));
    cmb_printer->setGeometry(10, 24, 223, 26);
    // activated comes from a choice by the user and not from setCurrentIndex, which is why
    // carica_stampanti calls the handler itself.
    connect(cmb_printer, &QComboBox::activated, this, &Inizio::cmb_printer_Click);

    txt_pass = new QLineEdit(SSFrame1[2]);
    txt_pass->setObjectName(QStringLiteral("txt_pass"));
    txt_pass->setGeometry(10, 24, 110, 26);
    // For display: the box stays disabled, and a new code arrives through the hidden
    // codice_nuovo_.
    txt_pass->setEnabled(false);
    txt_pass->setAlignment(Qt::AlignCenter);
    txt_pass->setEchoMode(QLineEdit::Password);
    txt_pass->setStyleSheet(QStringLiteral("lineedit-password-character: 120;"));  // "x"
    txt_pass->setMaxLength(kLunghezzaCodice);
    cmd_pass = new QPushButton(QStringLiteral("&Cambia"), SSFrame1[2]);
    cmd_pass->setObjectName(QStringLiteral("cmd_pass"));
    cmd_pass->setGeometry(132, 24, 100, 26);
    connect(cmd_pass, &QPushButton::clicked, this, &Inizio::cmd_pass_Click);
    // The meeting point with frm_new_pass, which is given this box in cmd_pass_Click. Text
    // arriving in it marks the code as changed and is shown, masked, in txt_pass.
    codice_nuovo_ = new QLineEdit(this);
    codice_nuovo_->setObjectName(QStringLiteral("codice_nuovo"));
    codice_nuovo_->hide();
    connect(codice_nuovo_, &QLineEdit::textChanged, this, [this](const QString& code) {
        if (code.isEmpty()) return;
        codice_cambiato_ = true;
        txt_pass->setText(code);
    });

    HelpAtt = new QLabel(page);
    HelpAtt->setObjectName(QStringLiteral("HelpAtt"));
    HelpAtt->setGeometry(212, 130, 34, 34);
    HelpAtt->setAlignment(Qt::AlignCenter);
    if (const QPixmap help = immagine(QStringLiteral("Help.ico")); !help.isNull())
        HelpAtt->setPixmap(help.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        HelpAtt->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    HelpAtt->installEventFilter(this);

    // Made after the frames, so that the panels stack above them. createContatti copies the
    // geometry of PanCom and therefore has to come second.
    createPanCom(page);
    createContatti(page);
    // The two panels cover the whole tab.
    page->installEventFilter(this);
    return page;
}

void Inizio::createPanCom(QWidget* page) {
    PanCom = new QFrame(page);
    PanCom->setObjectName(QStringLiteral("PanCom"));
    PanCom->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // A starting size: eventFilter fits the panel to the page when the tab widget resizes it.
    PanCom->setGeometry(0, 0, 453, 176);
    PanCom->setPalette(colori_piattaforma());
    PanCom->setAutoFillBackground(true);
    PanCom->hide();
    auto* caption = new QLabel(QStringLiteral("Impostazioni di Comunicazione"), PanCom);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setGeometry(6, 2, 300, 16);

    // The box gets its place before it is returned, because gruppo reads its width to space the
    // columns.
    const auto frame = [this](const QString& title, const QRect& place) {
        auto* box = new QGroupBox(title, PanCom);
        box->setGeometry(place);
        return box;
    };
    speed_ = gruppo(this, frame(QStringLiteral("Velocità di &Trasmissione"), {4, 18, 264, 60}),
                    {"600", "1200", "2400", "4800", "9600", "14400", "19200", "28800"},
                    {600.0, 1200.0, 2400.0, 4800.0, 9600.0, 14400.0, 19200.0, 28800.0}, 4, OptSpeed.data(),
                    QStringLiteral("OptSpeed"));
    flux_ = gruppo(this, frame(QStringLiteral("Controllo di &Flusso"), {272, 18, 177, 60}),
                   {"Nessuno", "Xon/Xoff", "RTS", "Xon/RTS"}, {qint16(0), qint16(1), qint16(2), qint16(3)}, 2,
                   OptFlux.data(), QStringLiteral("OptFlux"));
    dati_ = gruppo(this, frame(QStringLiteral("Bit di &dati"), {4, 80, 84, 42}), {"7", "8"},
                   {qint16(7), qint16(8)}, 2, Optdat.data(), QStringLiteral("Optdat"));
    stop_ = gruppo(this, frame(QStringLiteral("Bit di &stop"), {92, 80, 84, 42}), {"1", "2"},
                   {qint16(1), qint16(2)}, 2, Optstop.data(), QStringLiteral("Optstop"));
    eco_ = gruppo(this, frame(QStringLiteral("&Eco"), {180, 80, 96, 42}), {"No", QString::fromUtf8("Sì")},
                  {qint16(0), qint16(1)}, 2, OptEco.data(), QStringLiteral("OptEco"));
    // The value and not the caption goes into the shared state: choosing Toni stores DT, and
    // choosing Dispari below stores O.
    call_ =
        gruppo(this, frame(QStringLiteral("Chiamata"), {280, 80, 169, 42}), {"Toni", "Impulsi"},
               {QStringLiteral("DT"), QStringLiteral("DP")}, 2, OptCall.data(), QStringLiteral("OptCall"));
    par_ = gruppo(this, frame(QStringLiteral("&Parità"), {4, 124, 240, 48}), {"Nessuna", "Dispari", "Pari"},
                  {QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("E")}, 3, OptPar.data(),
                  QStringLiteral("OptPar"));
    QGroupBox* at = frame(QStringLiteral("Comando AT (Default)"), {248, 124, 150, 48});
    // ATX3 is a first text; seleziona_opzioni puts the command of the shared state in its place
    // during Load.
    ATTxt = new QLineEdit(QStringLiteral("ATX3"), at);
    ATTxt->setObjectName(QStringLiteral("ATTxt"));
    ATTxt->setValidator(new ValidatoreCp1252(ATTxt));
    ATTxt->setGeometry(6, 18, 138, 24);
    // A picture button, as the window's other buttons.
    OutCom = new QPushButton(PanCom);
    OutCom->setObjectName(QStringLiteral("OutCom"));
    OutCom->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    OutCom->setIconSize(QSize(22, 22));
    OutCom->setAccessibleName(QStringLiteral("Chiudi"));
    OutCom->setGeometry(402, 134, 47, 36);
    connect(OutCom, &QPushButton::clicked, this, &Inizio::OutCom_Click);
}

void Inizio::createContatti(QWidget* page) {
    contatti = new QFrame(page);
    contatti->setObjectName(QStringLiteral("contatti"));
    contatti->setFrameStyle(QFrame::Panel | QFrame::Raised);
    contatti->setGeometry(PanCom->geometry());
    contatti->setPalette(colori_piattaforma());
    contatti->setAutoFillBackground(true);
    contatti->hide();
    auto* picture = new QLabel(contatti);
    picture->setGeometry(10, 10, 150, 156);
    picture->setAlignment(Qt::AlignCenter);
    if (const QPixmap art = immagine(QStringLiteral("vtr9.dib")); !art.isNull())
        picture->setPixmap(art.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* text =
        new QLabel(QStringLiteral("<b>VESTARO R7</b><br>Gestione della finanza familiare<br><br>"
                                  "Bilancio, budget, flussi di danaro,<br>agenda, rubrica e posta.<br><br>"
                                  "Le istruzioni sono nel menù Info."),
                   contatti);
    text->setGeometry(172, 10, 272, 156);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A click anywhere on the panel hides it.
    for (QWidget* part :
         {static_cast<QWidget*>(contatti), static_cast<QWidget*>(picture), static_cast<QWidget*>(text)})
        part->installEventFilter(this);
}

QWidget* Inizio::createSuoni() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("suoni"));
    constexpr int kLabel = 6;
    // The columns are 4 pixels apart: pictures run from 130 to 250, music from 254 to 374, and the
    // buttons start at 378.
    constexpr int kPicture = 130;
    constexpr int kMusic = 254;
    constexpr int kButton = 378;
    constexpr int kBoxWidth = 120;

    // The dark face is set once here. colora_testo later changes the text colours in the same
    // palette, so the face outlasts each switch between green and red.
    const QPalette switches = [] {
        QPalette p = colori_piattaforma();
        p.setColor(QPalette::Button, kFacciaInterruttore);
        return p;
    }();
    Desk_yesno = new QPushButton(page);
    Desk_yesno->setObjectName(QStringLiteral("Desk_yesno"));
    Desk_yesno->setGeometry(kPicture, 4, kBoxWidth, 24);
    Desk_yesno->setPalette(switches);
    connect(Desk_yesno, &QPushButton::clicked, this, &Inizio::Desk_yesno_Click);
    Soun[1] = new QPushButton(page);
    Soun[1]->setObjectName(QStringLiteral("Soun_1"));
    Soun[1]->setGeometry(kMusic, 4, kBoxWidth, 24);
    Soun[1]->setPalette(switches);
    connect(Soun[1], &QPushButton::clicked, this, [this] { Soun_Click(1); });
    Soun[0] = new QPushButton(page);
    Soun[0]->setObjectName(QStringLiteral("Soun_0"));
    Soun[0]->setGeometry(kButton + 26, 4, 24, 24);
    Soun[0]->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    Soun[0]->setAccessibleName(QStringLiteral("Prova suono"));
    connect(Soun[0], &QPushButton::clicked, this, [this] { Soun_Click(0); });

    for (int row = 0; row < 6; ++row) {
        const int top = 34 + row * 24;
        auto* label = new QLabel(QString::fromUtf8(kRighe[row].label), page);
        label->setGeometry(kLabel, top, kPicture - kLabel - 4, 22);
        PathImg[size_t(row)] = new QLineEdit(page);
        PathImg[size_t(row)]->setObjectName(QStringLiteral("PathImg_%1").arg(row));
        PathImg[size_t(row)]->setGeometry(kPicture, top, kBoxWidth, 22);
        PathImg[size_t(row)]->setReadOnly(true);
        PathSnd[size_t(row)] = new QLineEdit(page);
        PathSnd[size_t(row)]->setObjectName(QStringLiteral("PathSnd_%1").arg(row));
        PathSnd[size_t(row)]->setGeometry(kMusic, top, kBoxWidth, 22);
        PathSnd[size_t(row)]->setReadOnly(true);
        cmd_change[size_t(row)] = new QPushButton(QStringLiteral("&Cambia"), page);
        cmd_change[size_t(row)]->setObjectName(QStringLiteral("cmd_change_%1").arg(row));
        cmd_change[size_t(row)]->setGeometry(kButton, top, 74, 22);
        // row is captured by value, because the loop variable is gone by the time of a click.
        connect(cmd_change[size_t(row)], &QPushButton::clicked, this, [this, row] { cmd_change_Click(row); });
    }
    // The letters have music only.
    PathImg[1]->hide();
    return page;
}

// ---------------------------------------------------------------------------------------------
// Load and unload

void Inizio::Load() {
    SharedState& s = stato();
    // Keeps the main window out of use while the settings are open. Form_Unload enables it again,
    // so a path that closes this window must go through closeEvent.
    if (MainMDI* main = MainMDI::instance()) main->setEnabled(false);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres the window on the primary screen. On 1024 x 768 it goes to (1024 - 465) / 2 =
        // 279 across and (768 - 249) / 2 = 259 down, halves dropped.
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    comunicazioni->imposta_suggerimenti(
        {QStringLiteral(" Registra "), QStringLiteral(" Elimina "), QStringLiteral(" Esci ")});
    aggiorna_percorsi();

    // suoni_configurati is brought into line with suoni_attivi, where any value but 1 counts as
    // off. With sounds on, opening the window also plays one.
    if (s.suoni_attivi == 1) {
        effetto_sonoro(QStringLiteral("clipart"));
        s.suoni_configurati = 1;
    } else {
        s.suoni_configurati = 0;
    }
    mostra_suoni();
    mostra_immagini();
    mostra_modem();
    mostra_porta(s.porta_com);
    seleziona_opzioni();
    comunicazioni->apri_tabelle();
    carica_stampanti();
    // The stored code is a hash: six characters stand for it.
    txt_pass->setText(QString(kLunghezzaCodice, QLatin1Char('x')));
    puntatore_normale();
}

// Reads the names from the shared state again, so it can be called after any change to them. Row 1
// gets its music name but no picture name, as its picture box is hidden.
void Inizio::aggiorna_percorsi() {
    for (int row = 0; row < 6; ++row) {
        PathSnd[size_t(row)]->setText(nome_file_di(musica_riga(row)));
        if (row != 1) PathImg[size_t(row)]->setText(nome_file_di(immagine_riga(row)));
    }
}

// Draws from the shared state alone, so the state must be changed before the call. With sounds off
// the test button disappears and the music boxes are greyed.
void Inizio::mostra_suoni() {
    const bool on = stato().suoni_attivi == 1;
    Soun[1]->setText(on ? kSuoniOn : kSuoniOff);
    colora_testo(Soun[1], on ? kVerde : kRosso);
    Soun[0]->setVisible(on);
    for (QLineEdit* box : PathSnd) box->setEnabled(on);
}

void Inizio::mostra_immagini() {
    const bool on = stato().immagini_desktop == 1;
    Desk_yesno->setText(on ? kDeskOn : kDeskOff);
    colora_testo(Desk_yesno, on ? kVerde : kRosso);
    for (QLineEdit* box : PathImg) box->setEnabled(on);
}

// Any value but 0 counts as connected. The port and settings buttons work just with the modem
// connected, so a click cannot reach cases 1 and 2 of Gen_Click without it.
void Inizio::mostra_modem() {
    const bool connected = stato().modem_collegato != 0;
    // A missing icon leaves the picture shown before.
    if (const QPixmap icon = immagine(connected ? QStringLiteral("Conny.ico") : QStringLiteral("ConnN.ico"));
        !icon.isNull())
        Gen[0]->setIcon(icon);
    Des[0]->setText(connected ? kCollegato : QStringLiteral("Non Connesso"));
    for (QLabel* label : Des) colora_testo(label, connected ? kRosso : kVerdeAcqua);
    colora_testo(Label1, connected ? kRosso : kVerdeAcqua);
    Gen[1]->setEnabled(connected);
    Gen[2]->setEnabled(connected);
}

void Inizio::mostra_porta(int port) {
    Label1->setText(QString::number(port));
    const serial::PortaCom device = serial::dispositivo_com(port, cartella_windows());
    // The port counts as present when it has a device path and that path exists. An absent one is
    // shown as "(assente)" but stays selected.
    const bool present = !device.dispositivo.isEmpty() && QFileInfo::exists(device.dispositivo);
    const QString text = present ? QStringLiteral("(%1)").arg(device.nome) : QStringLiteral("(assente)");
    // A long device name is cut to the label, whole in its hint.
    porta_sistema->setText(
        porta_sistema->fontMetrics().elidedText(text, Qt::ElideMiddle, porta_sistema->width()));
    porta_sistema->setToolTip(device.dispositivo);
}

// Runs at load and not when the panel opens: from then on the buttons themselves keep the user's
// choices, until OutCom_Click copies them out.
void Inizio::seleziona_opzioni() {
    const SharedState& s = stato();
    seleziona(speed_, s.comm_speed);
    seleziona(flux_, s.comm_flusso);
    seleziona(dati_, s.comm_dati);
    seleziona(stop_, s.comm_stop);
    seleziona(eco_, s.comm_eco);
    seleziona(call_, s.comm_chiamata);
    seleziona(par_, s.comm_parita);
    ATTxt->setText(s.comm_at);
}

void Inizio::carica_stampanti() {
    cmb_printer->clear();
    cmb_printer->addItem(kNessuna);
    // The system's printers and the PDF printer, as the print routines offer them.
    cmb_printer->addItems(printSurface().printers());
    // A reference into the shared state, which cmb_printer_Click rewrites at the end, so the old
    // name must not be expected here after that call.
    const QString& printer = stato().stampante;
    // Exact comparison; a stored printer no installed one bears selects nothing and stays in force.
    const int found =
        printer.isEmpty() ? 0 : cmb_printer->findText(printer, Qt::MatchExactly | Qt::MatchCaseSensitive);
    cmb_printer->setCurrentIndex(found);
    // With found at -1 the box shows nothing, and the handler would overwrite the stored name with
    // Nessuna; the test prevents that. An empty stored name took index 0 above and becomes Nessuna
    // through this call.
    if (found >= 0) cmb_printer_Click();
}

// spontaneous() is true for a close that comes from the window system and false for close() called
// by the program. A refused close returns before Form_Unload, so the main window stays disabled as
// long as this one is up.
void Inizio::closeEvent(QCloseEvent* event) {
    // Only Ok closes the window: the window manager's close is refused.
    if (event->spontaneous() && !ok_confermato_) {
        event->ignore();
        return;
    }
    Form_Unload();
    QWidget::closeEvent(event);
}

// Gives control back to the main window. The tick of its picture item is brought into line with
// the shared state here, while Soun_Click updates the music item at once.
void Inizio::Form_Unload() {
    SharedState& s = stato();
    s.segnale = 1;
    if (MainMDI* main = MainMDI::instance()) {
        if (QAction* pictures = main->menuItem(QStringLiteral("switch_img")))
            pictures->setChecked(s.immagini_desktop != 0);
        main->setEnabled(true);
    }
    s.da_config = false;
    s.config_chiusa = 1;
    // Cleared before chiusa is emitted, so that a slot asking aperto() no longer gets the closing
    // window.
    if (inizioAperto() == this) inizioAperto() = nullptr;
    emit chiusa();
}

// ---------------------------------------------------------------------------------------------
// Handlers

void Inizio::Gen_Click(int index) {
    SharedState& s = stato();
    s.segnale = 1;
    switch (index) {
        case 0:
            s.modem_collegato = Des[0]->text() == kCollegato ? 0 : 1;
            mostra_modem();
            break;
        case 1: {
            const double port = basic::Val(Label1->text());
            // Goes round ports 1 to 4. At 3 the test 3 > 3 fails and the next port is 4; at 4 it
            // holds and the port goes back to 1.
            s.porta_com = port > 3 ? 1 : qint16(port + 1);
            mostra_porta(s.porta_com);
            break;
        }
        case 2:
            // contatti is hidden first because the two panels take up the same place on the page.
            if (s.modem_collegato != 0) {
                contatti->hide();
                PanCom->show();
                PanCom->raise();
            }
            break;
    }
}

// Closing the panel is what moves its options into the shared state. They reach the file later,
// when Ok_Click writes all the entries together.
void Inizio::OutCom_Click() {
    SharedState& s = stato();
    leggi(speed_, s.comm_speed);
    leggi(flux_, s.comm_flusso);
    leggi(dati_, s.comm_dati);
    leggi(stop_, s.comm_stop);
    leggi(eco_, s.comm_eco);
    leggi(call_, s.comm_chiamata);
    leggi(par_, s.comm_parita);
    s.comm_at = ATTxt->text();
    PanCom->hide();
}

void Inizio::cmb_printer_Click() {
    const QString item = cmb_printer->currentText();
    // An empty item is stored as Nessuna, so the shared state holds some text after this call.
    stato().stampante = item.isEmpty() ? kNessuna : item;
}

void Inizio::cmd_pass_Click() {
    // The box starts empty each time, so that any code confirmed shows as a change.
    {
        const QSignalBlocker quiet(codice_nuovo_);
        codice_nuovo_->clear();
    }
    (new frm_new_pass(this, codice_nuovo_))->show();
}

void Inizio::Soun_Click(int index) {
    SharedState& s = stato();
    s.segnale = 1;
    // Button 0 tries out a sound and leaves the switch as it is.
    if (index == 0) {
        effetto_sonoro(QStringLiteral("Ajax"));
        return;
    }
    // The new state is the opposite of what the caption says. It is stored before mostra_suoni,
    // which draws from the shared state, and the main window's music item follows it.
    const bool on = Soun[1]->text() != kSuoniOn;
    s.suoni_configurati = on ? 1 : 0;
    s.suoni_attivi = on ? 1 : 0;
    mostra_suoni();
    if (MainMDI* main = MainMDI::instance())
        if (QAction* music = main->menuItem(QStringLiteral("Soundout"))) music->setEnabled(on);
}

void Inizio::Desk_yesno_Click() {
    // Compares with the caption that mostra_immagini wrote; the redraw after it keeps caption and
    // state in step for the next click.
    stato().immagini_desktop = Desk_yesno->text() == kDeskOn ? 0 : 1;
    mostra_immagini();
}

void Inizio::cmd_change_Click(int row) {
    SharedState& s = stato();
    // The flag and the area name are set before the dialog is built, so that they are there from
    // its constructor on. Form_Unload takes the flag back when this window closes.
    s.da_config = true;
    s.finestra_area = QString::fromUtf8(kRighe[row].finestra);
    setEnabled(false);
    // A window of its own: this one is disabled while it is open.
    auto* dialog = new frm_setloc;
    // Centres the dialog over this window. With this frame 465 wide at 100 and a dialog 265 wide,
    // its left edge goes to 100 + (465 - 265) / 2 = 200.
    const QRect over = frameGeometry();
    dialog->move(over.left() + (over.width() - dialog->frameGeometry().width()) / 2,
                 over.top() + (over.height() - dialog->frameGeometry().height()) / 2);
    dialog->show();
}

// The tab comes first because contatti lies on the GENERALI page and would not be seen from
// another one. raise() then puts it above PanCom, should that be open.
void Inizio::logo_Click() {
    TabSet->setCurrentIndex(0);
    if (contatti->isHidden()) {
        contatti->show();
        contatti->raise();
    } else {
        contatti->hide();
    }
}

// Switches between 0 and -1, the Basic value for true; aiuto takes anything but 0 as help mode on.
void Inizio::HelpAtt_Click() { stato().modo_aiuto = stato().modo_aiuto ? 0 : -1; }

// Asks, writes the file, and then lets the rest follow. A refusal or a failed write leaves the
// window open with the shared state as edited, so the user can go on and confirm again. The
// printer is put in force just after a successful write.
void Inizio::Ok_Click() {
    if (msgBox(QStringLiteral("Conferma dei parametri impostati"), msg::YesNo + msg::Question,
               QStringLiteral("CONFIGURAZIONE di VESTARO R7")) != msg::Yes)
        return;
    puntatore_attesa();
    SharedState& s = stato();
    const QString setup = QStringLiteral("Setup");
    const QString comm = QStringLiteral("Comm");
    const auto number = [](double value) { return basic::CStr(value); };
    // Every key in one replacement of the file; a value the file cannot hold writes none of them.
    const QList<ProfileEntry> entries{
        {setup, QStringLiteral("conn"), number(s.modem_collegato)},
        {setup, QStringLiteral("com"), number(s.porta_com)},
        {setup, QStringLiteral("snd"), number(s.suoni_attivi)},
        {setup, QStringLiteral("yesnoimg"), number(s.immagini_desktop)},
        {comm, QStringLiteral("stazione"), s.comm_stazione},
        {comm, QStringLiteral("speed"), number(s.comm_speed)},
        {comm, QStringLiteral("flusso"), number(s.comm_flusso)},
        {comm, QStringLiteral("dati"), number(s.comm_dati)},
        {comm, QStringLiteral("stop"), number(s.comm_stop)},
        {comm, QStringLiteral("chiamata"), s.comm_chiamata},
        {comm, QStringLiteral("comAT"), s.comm_at},
        {comm, QStringLiteral("eco"), number(s.comm_eco)},
        {comm, QStringLiteral("parita"), s.comm_parita},
        {setup, QStringLiteral("printer"), s.stampante},
        {setup, QStringLiteral("qset"), QStringLiteral("1")},
    };
    if (!scrivi_impostazioni(entries)) {
        puntatore_normale();
        return;
    }
    scegli_stampante(s.stampante);
    // A code confirmed in frm_new_pass is stored as a fresh hash; otherwise [Setup] pass stays as it is.
    if (codice_cambiato_) salva_codice_accesso(codice_nuovo_->text());
    // The shared copy follows the 1 just written to the file, and so is not touched when the write
    // fails.
    s.setup_qset = QStringLiteral("1");
    effetto_sonoro(QStringLiteral("lettore"));
    puntatore_normale();
    if (MainMDI* main = MainMDI::instance()) main->setEnabled(true);
    // Set before close(), because closeEvent runs inside that call and reads the flag there.
    ok_confermato_ = true;
    close();
}

// ---------------------------------------------------------------------------------------------
// Hints and help

void Inizio::mouseMoveEvent(QMouseEvent* event) {
    // Reached when the pointer is over the window's bare background. The tracking set in the
    // constructor makes moves arrive here without a button held.
    ipertesto->hide();
    QWidget::mouseMoveEvent(event);
}

// Finds the target in the table; an object that is not in it opens no help page. Moving over a
// target sets its pointer, and a right click opens its page if help mode is on. Nothing is
// returned, so the event still goes on to the rest of eventFilter.
void Inizio::aiuto(QObject* target, QEvent* event) {
    // The help targets and their context numbers: the logo's page is in the read-me, the others in
    // the manual.
    const std::pair<QObject*, int> targets[] = {
        {logo, 5},
        {TabSet->tabBar(), 17},
        {Gen[0], 33},
        {Gen[1], 35},
        {Gen[2], 32},
        {PanCom, 32},
        {Soun[0], 51},
        {Soun[1], 51},
        {comunicazioni->SelCom[0], 44},
        {comunicazioni->SelCom[1], 30},
        {comunicazioni->SelCom[2], 52},
    };
    const QEvent::Type type = event->type();
    // The logo takes its pointer when the mouse moves over the header panel.
    if (target == SSPanel1 && type == QEvent::MouseMove) puntatore_aiuto(logo);
    for (const auto& [widget, context] : targets) {
        if (target != widget) continue;
        if (type == QEvent::MouseMove || type == QEvent::Enter) {
            puntatore_aiuto(static_cast<QWidget*>(widget));
        } else if (type == QEvent::MouseButtonPress && stato().modo_aiuto &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            if (widget == logo)
                apri_pagina_aiuto(stato().help_leggimi, context);
            else
                apri_pagina_manuale(context);
            puntatore_aiuto(static_cast<QWidget*>(widget));
        }
    }
}

// Gives each event to aiuto first, then deals with the hint and the panels. It ends in the base
// class's filter, which lets the event through, so a button watched here still gets its clicks.
bool Inizio::eventFilter(QObject* watched, QEvent* event) {
    // Children send events while the window is still being built.
    if (!TabSet || !comunicazioni || !contatti) return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    // The parent of PanCom is the GENERALI page, which createGenerali has put under this filter.
    // contatti copies PanCom, so PanCom is resized first and the two go on covering the whole tab.
    if (watched == PanCom->parentWidget() && type == QEvent::Resize) {
        PanCom->setGeometry(PanCom->parentWidget()->rect());
        contatti->setGeometry(PanCom->geometry());
    }
    aiuto(watched, event);
    // The hint comes up as the pointer enters the button and goes away at the next move over the
    // header, the tabs or the bare window.
    if (watched == Ok && type == QEvent::Enter) {
        mostra_suggerimento(ipertesto, Ok, QStringLiteral(" CONFERMA "));
    } else if ((watched == SSPanel1 || watched == TabSet || watched == TabSet->tabBar()) &&
               type == QEvent::MouseMove) {
        ipertesto->hide();
    } else if (watched == HelpAtt && type == QEvent::MouseButtonPress) {
        HelpAtt_Click();
    } else if ((watched == contatti || watched->parent() == contatti) && type == QEvent::MouseButtonPress) {
        // The test on the parent takes in the picture and the text as well as the panel itself. A
        // widget added to contatti also needs this filter installed, or a click on it would not
        // hide the panel.
        contatti->hide();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vestaro
