#include "app/areas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <array>
#include <exception>

#include "app/MainMDI.h"
#include "app/busy_pointer.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/calcolatrice.h"
#include "app/families/chiudi_finestre.h"
#include "app/families/formato_finestra.h"
#include "app/families/guida_video.h"
#include "app/families/menu_aree.h"
#include "app/families/menu_immagini.h"
#include "app/families/menu_info.h"
#include "app/families/menu_musica.h"
#include "app/families/pannello_immagine.h"
#include "app/passo_lungo.h"
#include "app/pictures.h"
#include "app/placeholders.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// The picture panel VideoClip of the area windows: 2655 x 2055 twips, 120 twips from the top right
// of the client area, where the frame's clip box plays.
constexpr int kVideoClipWidth = 2655;
constexpr int kVideoClipHeight = 2055;
constexpr int kVideoClipMargin = 120;
constexpr int twips(int value) { return value / 15; }

struct AreaInfo {
    const char* finestra;  // window name
    const char* caption;   // window caption
    const char* tasto;     // main toolbar key
    const char* voce;      // main File menu item
};

constexpr std::array<AreaInfo, kAree> kInfo = {{
    {"Phone", "Rubrica Telefonica", "rubrica", "MPhone"},
    {"frm_editor", "Posta : Lettere & Mailing", "posta", "MMail"},
    {"Agenda", "Agenda", "agenda", "MAge"},
    {"budget", "Budget Familiare", "budget", "MBudget"},
    {"Home", "Bilancio Familiare", "bilancio", "MBilaF"},
    {"assegni", "Flussi di Danaro", "banca", "MBank"},
}};

std::array<QPointer<AreaWindow>, kAree>& aperte() {
    static std::array<QPointer<AreaWindow>, kAree> windows;
    return windows;
}

bool valid(int area) { return area >= 0 && area < kAree; }

std::array<FabbricaFinestra, kAree>& fabbriche() {
    static std::array<FabbricaFinestra, kAree> factories;
    return factories;
}

AreaWindow* crea_finestra(int area) {
    const FabbricaFinestra& factory = fabbriche()[area];
    return factory ? factory() : nullptr;
}

bool stampante_definita() {
    const QString& printer = stato().stampante;
    return !printer.isEmpty() && printer != QLatin1String("Nessuna");
}

}  // namespace

QString nome_finestra(int area) { return valid(area) ? QString::fromUtf8(kInfo[area].finestra) : QString(); }
QString caption_area(int area) { return valid(area) ? QString::fromUtf8(kInfo[area].caption) : QString(); }
QString tasto_area(int area) { return valid(area) ? QString::fromUtf8(kInfo[area].tasto) : QString(); }
QString voce_area(int area) { return valid(area) ? QString::fromUtf8(kInfo[area].voce) : QString(); }

QString musica_area(int area) {
    const SharedState& s = stato();
    switch (area) {
        case kRubrica:
            return s.suono_rubrica;
        case kPosta:
            return s.suono_editor;
        case kAgenda:
            return s.suono_agenda;
        case kBudget:
            return s.suono_budget;
        case kBilancio:
            return s.suono_bilancio;
        case kBanca:
            return s.suono_banca;
    }
    return {};
}

QString immagine_area(int area) {
    const SharedState& s = stato();
    switch (area) {
        case kRubrica:
            return s.immagine_rubrica;
        case kAgenda:
            return s.immagine_agenda;
        case kBudget:
            return s.immagine_budget;
        case kBilancio:
            return s.immagine_bilancio;
        case kBanca:
            return s.immagine_banca;
    }
    return {};
}

AreaWindow* finestra_area(int area) { return valid(area) ? aperte()[area].data() : nullptr; }

void registra_finestra_area(int area, FabbricaFinestra factory) {
    if (valid(area)) fabbriche()[area] = std::move(factory);
}

// ---------------------------------------------------------------------------------------------
// AreaWindow

AreaWindow::AreaWindow(int area, const AreaLayout& layout, QWidget* parent)
    : QMdiSubWindow(parent), area_(area), layout_(layout) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(nome_finestra(area));
    setWindowTitle(caption_area(area));
    if (const QPixmap icon = carica_immagine(stato().dir_picture + QLatin1Char('/') + tasto_area(area) +
                                             QStringLiteral(".bmp"));
        !icon.isNull())
        setWindowIcon(QIcon(icon));
    body_ = new QMainWindow;
    body_->setObjectName(QStringLiteral("body"));
    auto* picture = new QLabel(caption_area(area));
    picture->setAlignment(Qt::AlignCenter);
    picture->setObjectName(QStringLiteral("imgback"));
    picture->setStyleSheet(QStringLiteral("background-color: #000080; color: white; font-size: 20pt;"));
    // Until the area shows its own content, its background picture stands in the window.
    if (const QPixmap image = carica_immagine(immagine_area(area)); !image.isNull())
        picture->setPixmap(image);
    body_->setCentralWidget(picture);
    auto* clipBox = new ClipBox(body_);
    clipBox->hide();
    connect(clipBox, &ClipBox::clicked, this, [this] { pctVideo_Click(this); });
    pctVideo_ = clipBox;
    setWidget(body_);
    createMenus(layout);
}

AreaWindow::~AreaWindow() = default;

QAction* AreaWindow::addItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    items_.emplace_back(name, item);
    return item;
}

QAction* AreaWindow::addFileItem(const QString& name, const QString& caption) {
    // The area's own items stand apart from the area jumps.
    if (!ownItems_) {
        file_->insertSeparator(beforeEsci_);
        ownItems_ = true;
    }
    auto* item = new QAction(caption, file_);
    item->setObjectName(name);
    file_->insertAction(beforeEsci_, item);
    items_.emplace_back(name, item);
    return item;
}

QMenu* AreaWindow::addAreaMenu(const QString& name, const QString& caption) {
    auto* menu = new QMenu(caption, body_->menuBar());
    menu->setObjectName(name);
    body_->menuBar()->insertMenu(afterFile_, menu);
    return menu;
}

QAction* AreaWindow::menuItem(const QString& name) const {
    for (const auto& [itemName, item] : items_)
        if (itemName == name) return item;
    return nullptr;
}

void AreaWindow::createMenus(const AreaLayout& layout) {
    QMenuBar* bar = body_->menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(layout.fileMenu);
    file_ = file;
    for (int i = 0; i < kAree; ++i) {
        QAction* item = addItem(file, layout.areaItems.at(i), layout.areaCaptions.at(i));
        if (i == area_)
            connect(item, &QAction::triggered, this, &AreaWindow::ownAreaItem);
        else
            connect(item, &QAction::triggered, this, [i] { menu_aree(i); });
    }
    if (!layout.esci.isEmpty()) {
        beforeEsci_ = file->addSeparator();
        QAction* esci = addItem(file, layout.esci, QStringLiteral("&Esci"));
        connect(esci, &QAction::triggered, this, [this] { chiudi_questa_finestra(this); });
    }

    QMenu* options = bar->addMenu(QStringLiteral("&Opzioni"));
    options->setObjectName(layout.optionsMenu);
    afterFile_ = options->menuAction();
    QAction* sound =
        addItem(options, QStringLiteral("SoundOut"), stato().suoni_attivi == 1 ? kMusicaOff : kMusicaOn);
    sound->setEnabled(stato().suoni_configurati != 0);
    connect(sound, &QAction::triggered, this, &AreaWindow::SoundOut_Click);
    QAction* pictures =
        addItem(options, QStringLiteral("switch_img"), QStringLiteral("&Immagini su Desktop"));
    pictures->setCheckable(true);
    pictures->setChecked(stato().immagini_desktop != 0);
    connect(pictures, &QAction::triggered, this, &AreaWindow::switch_img_Click);
    QAction* size = addItem(options, QStringLiteral("switch_size"), layout.sizeCaption);
    connect(size, &QAction::triggered, this, [size] { formato_finestra(size); });

    QMenu* windows = bar->addMenu(layout.windowsMenu);
    QAction* closeThis = addItem(windows, layout.closeThis, QStringLiteral("Chiudi &questa finestra"));
    connect(closeThis, &QAction::triggered, this, [this] { chiudi_questa_finestra(this); });
    QAction* closeAll = addItem(windows, layout.closeAll, QStringLiteral("Chiudi &tutte le finestre"));
    connect(closeAll, &QAction::triggered, this, [] { chiudi_tutte_le_finestre(); });

    QMenu* info = bar->addMenu(QStringLiteral("&Info"));
    info->setObjectName(layout.infoMenu);
    const MembroInfo* names = membro_info(objectName());
    QAction* readMe = addItem(info, QString::fromUtf8(names->leggimi), QStringLiteral("&Leggimi"));
    connect(addItem(info, QStringLiteral("MHelpVid"), layout.videoCaption), &QAction::triggered, this,
            [this] { guida_video(this); });
    QAction* manual = addItem(info, QString::fromUtf8(names->manuale), layout.manualCaption);
    info->addSeparator();
    QAction* about = addItem(info, QString::fromUtf8(names->informazioni),
                             QString::fromUtf8(names->didascaliaInformazioni));
    collega_menu_info(objectName(), readMe, manual, about, this);

    QAction* help = bar->addAction(QStringLiteral("&?"));
    help->setObjectName(layout.helpItem);
    items_.emplace_back(layout.helpItem, help);
    connect(help, &QAction::triggered, this, [] { stato().modo_aiuto = stato().modo_aiuto ? 0 : -1; });
}

void AreaWindow::setProgress(int value) {
    MainMDI* main = MainMDI::instance();
    if (!main) return;
    main->prgbar()->setValue(value);
    main->prgbar()->setVisible(true);
}

void AreaWindow::avanzaCaricamento() {
    const std::vector<int>& steps = layout_.progress;
    if (passo_ < steps.size()) setProgress(steps[passo_++]);
}

void AreaWindow::markOwnItem() {
    if (QAction* own = menuItem(layout_.areaItems.at(size_t(area_)))) {
        own->setCheckable(true);
        own->setChecked(true);
        own->setEnabled(false);
    }
}

void AreaWindow::Load() {
    SharedState& s = stato();
    // The toolbar is the window's help target, with the hint panel its family names, which the area
    // has laid by now.
    if (toolbar_ && !aiuto_) aiuto_ = installa_aiuto_contestuale(this);
    passo_ = 0;
    avanzaCaricamento();
    // The bar shows before the tables are opened.
    pausa_eventi();
    // Through the effects player: the next effect cuts it.
    suona_file(musica_area(area_));
    if (QAction* music = menuItem(QStringLiteral("SoundOut"))) {
        music->setEnabled(s.suoni_configurati != 0);
        music->setText(s.suoni_attivi == 1 ? kMusicaOff : kMusicaOn);
    }
    avanzaCaricamento();
    caricaArea();
    // Every step but the last, whichever the area did not take.
    while (passo_ + 1 < layout_.progress.size()) avanzaCaricamento();
    if (usesNoRedraw() && s.immagini_desktop == 0) s.no_ridisegno = -1;
    immagine_area_ = carica_immagine(immagine_area(area_));
    immagine_desktop_ = carica_immagine(s.file_desktop);
    puntatore_normale();
    avanzaCaricamento();
}

void AreaWindow::Activate() {
    immagini_da_principale(menuItem(QStringLiteral("switch_img")));
    if (usesNoRedraw()) stato().no_ridisegno = 0;
    if (stato().immagini_desktop == 0) openView();
}

void AreaWindow::Form_Resize() {
    if (!client_) {
        if (auto* back = qobject_cast<QLabel*>(body_->centralWidget());
            back && back->objectName() == QLatin1String("imgback"))
            disponi_immagini(back, nullptr, false);
        return;
    }
    MainMDI* main = MainMDI::instance();
    if (QAction* size = menuItem(QStringLiteral("switch_size")); size && main)
        size->setText(main->isMaximized() ? QStringLiteral("&640x480 pixel")
                                          : QStringLiteral("&A tutto schermo"));
    if (stato().no_ridisegno != 0 || isMinimized()) return;
    const QRect area = client_->rect();
    if (!principale_ || principale_->isHidden()) {
        if (!immagine_area_.isNull()) imgback_->setPixmap(immagine_area_);
    } else {
        if (!immagine_desktop_.isNull()) imgback_->setPixmap(immagine_desktop_);
        if (colonna_ && !immagine_area_.isNull()) colonna_->img_sfondo->setPixmap(immagine_area_);
        disponiVista(area);
    }
    imgback_->setGeometry(area);
    imgback_->lower();
}

void AreaWindow::disponi_immagini(QLabel* imgback, QLabel* img_sfondo, bool vistaAperta, const QRect& area) {
    if (usesNoRedraw() && stato().no_ridisegno != 0) return;
    if (isMinimized() || !imgback) return;
    const QPixmap picture = carica_immagine(immagine_area(area_));
    const QPixmap desktop = vistaAperta ? carica_immagine(stato().file_desktop) : QPixmap();
    const QPixmap& background = vistaAperta ? desktop : picture;
    imgback->setScaledContents(true);
    if (!background.isNull()) imgback->setPixmap(background);
    if (vistaAperta && img_sfondo && !picture.isNull()) {
        img_sfondo->setScaledContents(true);
        img_sfondo->setPixmap(picture);
    }
    if (area.isValid()) imgback->setGeometry(area);
}

bool AreaWindow::eventFilter(QObject* watched, QEvent* event) {
    if (client_ && watched == client_ && event->type() == QEvent::Resize) Form_Resize();
    return QMdiSubWindow::eventFilter(watched, event);
}

void AreaWindow::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    Form_Resize();
}

void AreaWindow::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        // The desktop picture stays behind the other windows.
        if (MainMDI* main = MainMDI::instance(); main && main->filtro()) {
            main->filtro()->showMaximized();
            pausa_eventi();
        }
    }
}

void AreaWindow::closeEvent(QCloseEvent* event) {
    if (closed_) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    closed_ = true;
    // The closing goes on whatever fails: a step left undone must not keep the window open.
    try {
        if (layout_.stopsVideo) chiudi_clip();
        effetto_sonoro(QStringLiteral("Beep2"));
        if (MainMDI* main = MainMDI::instance()) {
            if (QAction* button = main->toolbarButton(tasto_area(area_))) button->setEnabled(true);
            if (QAction* item = main->menuItem(voce_area(area_))) item->setEnabled(true);
            main->showIndicator(area_, false);
        }
        stato().segnale = 1;
        pausa_eventi();
        closeOwnWindows();
    } catch (const std::exception& error) {
        // The window closes whatever a step of its closing met; the user is told what failed.
        avvisa_errore(error);
    }
    if (aperte()[area_] == this) aperte()[area_] = nullptr;
    QMdiSubWindow::closeEvent(event);
}

void AreaWindow::SoundOut_Click() {
    QAction* item = menuItem(QStringLiteral("SoundOut"));
    menu_musica(item, musica_area(area_));
    // The agenda's item gives the main window's the same caption.
    if (area_ == kAgenda && item)
        if (MainMDI* main = MainMDI::instance())
            if (QAction* theirs = main->menuItem(QStringLiteral("Soundout"))) theirs->setText(item->text());
}

void AreaWindow::switch_img_Click() { menu_immagini(menuItem(QStringLiteral("switch_img"))); }

// ---------------------------------------------------------------------------------------------
// Toolbar, view and side column

QToolBar* AreaWindow::creaToolbar() {
    toolbar_ = new QToolBar(body_);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setMouseTracking(true);
    // The right button serves the date panels and the help mode, not a toolbar menu.
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    body_->addToolBar(toolbar_);
    return toolbar_;
}

void AreaWindow::aggiungiPulsanti(std::initializer_list<PulsanteArea> buttons) {
    for (const PulsanteArea& p : buttons) {
        if (!p.key) {
            toolbar_->addSeparator();
            continue;
        }
        const QString key = QString::fromUtf8(p.key);
        QAction* button = toolbar_->addAction(style()->standardIcon(p.icon), QString::fromUtf8(p.tip));
        button->setObjectName(key);
        button->setToolTip(QString::fromUtf8(p.tip));
        connect(button, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        buttons_[key] = button;
    }
}

void AreaWindow::abilitaPulsanti(std::initializer_list<const char*> keys, bool enabled) {
    for (const char* key : keys)
        if (QAction* button = toolbarButton(QString::fromUtf8(key))) button->setEnabled(enabled);
}

QAction* AreaWindow::toolbarButton(const QString& key) const {
    const auto found = buttons_.find(key);
    return found == buttons_.end() ? nullptr : found->second;
}

void AreaWindow::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("calcola"))
        calcola_Click();
    else if (key == QLatin1String("guida"))
        guida_video(this);
    else if (key == QLatin1String("esci") || key == QLatin1String("uscita"))
        close();
}

QWidget* AreaWindow::creaVista() {
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("client"));
    imgback_ = qobject_cast<QLabel*>(body_->takeCentralWidget());
    if (!imgback_) imgback_ = new QLabel;
    imgback_->setParent(client_);
    imgback_->setObjectName(QStringLiteral("imgback"));
    imgback_->setScaledContents(true);
    imgback_->setMouseTracking(true);
    // A window smaller than the view scrolls rather than cutting it.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(client_);
    body_->setCentralWidget(scroll);
    client_->installEventFilter(this);
    return client_;
}

PannelloImmagine* AreaWindow::creaPannelloImmagine(QWidget* parent) {
    colonna_ = new PannelloImmagine(objectName(), parent);
    connect(colonna_->pctVideo, &ClipBox::clicked, this, [this] { pctVideo_Click(this); });
    // The clips play in the panel from now on.
    delete pctVideo_;
    pctVideo_ = nullptr;
    connect(addFileItem(QStringLiteral("calcola"), QStringLiteral("&Calcolatrice")), &QAction::triggered,
            this, &AreaWindow::calcola_Click);
    return colonna_;
}

void AreaWindow::creaVistaProvvisoria() {
    creaToolbar()->setIconSize(QSize(24, 24));
    aggiungiPulsanti({{"calcola", "Calcolatrice", QStyle::SP_ComputerIcon}});

    // The picture panel at the top right of the area picture: the small area picture, or the keypad
    // in its place, and the clip box over them.
    QWidget* picture = body_->centralWidget();
    PannelloImmagine* panel = creaPannelloImmagine(picture);
    panel->setFrameStyle(QFrame::NoFrame);
    panel->setAutoFillBackground(false);
    panel->layout()->setContentsMargins(0, 0, 0, 0);
    panel->setFixedSize(twips(kVideoClipWidth), twips(kVideoClipHeight));
    panel->immagine_o_titolo(carica_immagine(immagine_area(area_)), caption_area(area_));
    auto* corner = new QGridLayout(picture);
    const int margin = twips(kVideoClipMargin);
    corner->setContentsMargins(margin, margin, margin, margin);
    corner->addWidget(panel, 0, 0, Qt::AlignTop | Qt::AlignRight);
}

QWidget* AreaWindow::clipBox() const { return colonna_ ? colonna_->pctVideo : pctVideo_; }

QWidget* AreaWindow::areaPicture() const { return colonna_ ? colonna_->img_sfondo : nullptr; }

Calcolatrice* AreaWindow::tastiera() const { return colonna_ ? colonna_->calcolatrice : nullptr; }

void AreaWindow::calcola_Click() {
    if (colonna_) colonna_->calcola();
}

void AreaWindow::hideCalculator() {
    if (colonna_) colonna_->nascondi_calcolatrice();
}

// ---------------------------------------------------------------------------------------------
// Openers

void cambio_area(int area) {
    if (!valid(area)) return;
    MainMDI* main = MainMDI::instance();
    puntatore_attesa();
    if (area == kPosta && !stampante_definita()) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringList{QStringLiteral("Definire la stampante in uso prima di avviare l'editor."),
                           QString::fromUtf8("Chiudere tutte le finestre e richiamare da menù MANUTENZIONE"),
                           QStringLiteral("Parametri di Configurazione.")},
               msg::Exclamation, QStringLiteral("Stampante non definita"));
        puntatore_normale();
        return;
    }
    if (area >= kAgenda) stato().no_ridisegno = 0;

    AreaWindow* window = finestra_area(area);
    if (!window) {
        window = crea_finestra(area);
        if (!window) {
            puntatore_normale();
            return;
        }
        // A window that did not load is not shown, and the user is told why, under its name.
        const auto scarta = [&] {
            delete window;
            if (main) main->prgbar()->setVisible(false);
            puntatore_normale();
        };
        try {
            if (main) main->mdiArea()->addSubWindow(window);
            window->Load();
        } catch (const std::exception& error) {
            scarta();
            avvisa_errore(error,
                          QString::fromUtf8("La finestra \"%1\" non si è aperta").arg(caption_area(area)));
            return;
        } catch (...) {
            scarta();
            throw;
        }
        aperte()[area] = window;
    }
    if (area == kAgenda) pausa_eventi();

    window->showMaximized();
    if (main) main->mdiArea()->setActiveSubWindow(window);
    if (area != kAgenda) pausa_eventi();
    if (main) {
        main->prgbar()->setValue(0);
        main->prgbar()->setVisible(false);
        main->showIndicator(area, true);
        main->raiseIndicator(area);
        // While the area is open its main button and item stay disabled.
        if (QAction* button = main->toolbarButton(tasto_area(area))) button->setEnabled(false);
        if (QAction* item = main->menuItem(voce_area(area))) item->setEnabled(false);
    }
    puntatore_normale();
}

void apri_area(int area) { cambio_area(area); }
void apri_rubrica() { cambio_area(kRubrica); }
void apri_posta() { cambio_area(kPosta); }
void apri_agenda() { cambio_area(kAgenda); }
void apri_budget() { cambio_area(kBudget); }
void apri_bilancio() { cambio_area(kBilancio); }
void apri_banca() { cambio_area(kBanca); }

}  // namespace vestaro
