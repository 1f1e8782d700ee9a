#include "app/MainMDI.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/Inizio.h"
#include "app/Introd.h"
#include "app/MusicPanel.h"
#include "app/areas.h"
#include "app/busy_pointer.h"
#include "app/dates.h"
#include "app/db_utils.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/chiudi_finestre.h"
#include "app/families/formato_finestra.h"
#include "app/families/menu_immagini.h"
#include "app/families/menu_info.h"
#include "app/families/menu_musica.h"
#include "app/finestre_frame.h"
#include "app/floppy.h"
#include "app/frm_backup.h"
#include "app/media_device.h"
#include "app/passo_lungo.h"
#include "app/pictures.h"
#include "app/placeholders.h"
#include "app/program_end.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/ini.h"
#include "platform/ui/messages.h"
#include "platform/ui/sound.h"

namespace vestaro {

namespace {

MainMDI*& theInstance() {
    static MainMDI* window = nullptr;
    return window;
}

constexpr int twips(int value) { return value / 15; }

// Normal layout: 9620 x 7215 twips.
constexpr int kNormalWidth = 9620;
constexpr int kNormalHeight = 7215;
// Room around the text of a fixed status panel, in pixels.
constexpr int kPanelPadding = 14;
// Indicators: 285 twips square; in the normal layout from 6960 twips, 360 apart.
constexpr int kIndicatorSize = 285;
constexpr int kNormalIndicatorLeft = 6960;
constexpr int kNormalIndicatorStep = 360;
// Maximised: 255 twips beyond the progress bar, 315 apart.
constexpr int kMaxIndicatorGap = 255;
constexpr int kMaxIndicatorStep = 315;
constexpr int kStatusWidth = 6615;
constexpr int kProgressWidth = 1500;
constexpr int kStripHeight = 360;
// Pixels between the status bar and the progress bar, and kept free at the strip's right end.
constexpr int kProgressGap = 4;
constexpr int kStripMargin = 2;

// The main toolbar, in order: key, tool tip.
struct Button {
    const char* key;
    const char* tip;
};
constexpr Button kButtons[] = {
    {"rubrica", "Rubrica telefonica"},
    {"posta", "Posta"},
    {"agenda", "Agenda"},
    {"budget", "Budget"},
    {"bilancio", "Bilancio Familiare"},
    {"banca", "Flussi di Danaro"},
    {"esci", "Esci"},
};

// A picture of the installation's picture folder: "tb_" & key & ".bmp", else the area's own picture.
QPixmap areaPicture(const QString& key) {
    const QString folder = stato().dir_picture;
    if (folder.isEmpty()) return {};
    for (const QString& name :
         {QStringLiteral("tb_") + key + QStringLiteral(".bmp"), key + QStringLiteral(".bmp")}) {
        const QPixmap picture = carica_immagine(folder + QLatin1Char('/') + name);
        if (!picture.isNull()) return picture;
    }
    return {};
}

// The first run goes on when the configuration window has closed. It is waited for as a modal window
// is: the main window stays disabled meanwhile (the window's load disables it), and the wait ends on
// the window's own closing, or on its end should it go without closing.
void attendi_configurazione(Inizio* configurazione) {
    if (stato().config_chiusa != 0) return;
    QEventLoop attesa;
    QObject::connect(configurazione, &Inizio::chiusa, &attesa, &QEventLoop::quit);
    QObject::connect(configurazione, &QObject::destroyed, &attesa, &QEventLoop::quit);
    attesa.exec();
}

}  // namespace

ServiziPrincipali::ServiziPrincipali()
    : loadconfig(&vestaro::loadconfig),
      salva_stato_finestra(&vestaro::salva_stato_finestra),
      file_impostazioni(&vestaro::file_impostazioni),
      fine_programma([] { termina_programma(0); }) {}

MainMDI* MainMDI::instance() { return theInstance(); }

MainMDI::MainMDI(ServiziPrincipali servizi) : servizi_(std::move(servizi)) {
    theInstance() = this;
    setObjectName(QStringLiteral("MainMDI"));
    setWindowTitle(QStringLiteral("VESTARO R7"));
    createMenus();
    createToolbar();
    createStatusStrip();
    layOut();
    installa_aiuto_contestuale(this);
}

MainMDI::~MainMDI() {
    // The children closing as the window goes activate one another: nothing to follow any more.
    if (mdi_) mdi_->disconnect(this);
    setStatusPanelWriter({});
    if (theInstance() == this) theInstance() = nullptr;
}

QAction* MainMDI::addItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    items_[name] = item;
    return item;
}

void MainMDI::createMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("Aprifile"));
    const QString captions[kAree] = {QStringLiteral("&Rubrica Telefonica"),
                                     QStringLiteral("&Posta"),
                                     QStringLiteral("&Agenda"),
                                     QStringLiteral("Bud&get"),
                                     QStringLiteral("Bilancio &Familiare"),
                                     QStringLiteral("Flussi di &Danaro")};
    for (int area = 0; area < kAree; ++area) {
        QAction* item = addItem(file, voce_area(area), captions[area]);
        connect(item, &QAction::triggered, this, [area] { apri_area(area); });
    }
    file->addSeparator();
    connect(addItem(file, QStringLiteral("Esce"), QStringLiteral("&Esci")), &QAction::triggered, this,
            &QWidget::close);

    QMenu* options = bar->addMenu(QStringLiteral("&Opzioni"));
    options->setObjectName(QStringLiteral("Options"));
    connect(addItem(options, QStringLiteral("Soundout"), kMusicaOff), &QAction::triggered, this,
            &MainMDI::Soundout_Click);
    QAction* pictures =
        addItem(options, QStringLiteral("switch_img"), QStringLiteral("&Immagini su Desktop"));
    pictures->setCheckable(true);
    connect(pictures, &QAction::triggered, this, &MainMDI::switch_img_Click);
    connect(addItem(options, QStringLiteral("switch_size"), QStringLiteral("640x480")), &QAction::triggered,
            this, [] { formato_finestra(nullptr); });

    QMenu* manut = bar->addMenu(QStringLiteral("&Manutenzione"));
    manut->setObjectName(QStringLiteral("Manut"));
    connect(addItem(manut, QStringLiteral("MInizio"), QStringLiteral("&Parametri di Configurazione")),
            &QAction::triggered, this, &MainMDI::MInizio_Click);
    manut->addSeparator();
    connect(addItem(manut, QStringLiteral("MRiorga"), QStringLiteral("&Aggiornamento Database Storico")),
            &QAction::triggered, this, &MainMDI::MRiorga_Click);
    connect(addItem(manut, QStringLiteral("Mfrom_VS2"), QStringLiteral("&Cattura Dati da VESTARO")),
            &QAction::triggered, this, &MainMDI::Mfrom_VS2_Click);

    const MembroInfo* names = membro_info(objectName());
    QMenu* info = bar->addMenu(QStringLiteral("&Info"));
    info->setObjectName(QString::fromUtf8(names->menu));
    QAction* readMe = addItem(info, QString::fromUtf8(names->leggimi), QStringLiteral("&Leggimi"));
    connect(addItem(info, QStringLiteral("MHelpVid"), QStringLiteral("&Guida Multimediale")),
            &QAction::triggered, this, &MainMDI::MHelpVid_Click);
    QAction* manual =
        addItem(info, QString::fromUtf8(names->manuale), QString::fromUtf8(names->didascaliaManuale));
    info->addSeparator();
    QAction* about = addItem(info, QString::fromUtf8(names->informazioni),
                             QString::fromUtf8(names->didascaliaInformazioni));
    collega_menu_info(objectName(), readMe, manual, about, this);

    QAction* help = bar->addAction(QStringLiteral("&?"));
    help->setObjectName(QStringLiteral("HelpAct"));
    items_[QStringLiteral("HelpAct")] = help;
    connect(help, &QAction::triggered, this, &MainMDI::HelpAct_Click);
    mainMenus_ = bar->actions();
}

void MainMDI::createToolbar() {
    toolbar_ = new QToolBar;
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(24, 24));
    bool first = true;
    for (const Button& b : kButtons) {
        const QString key = QString::fromUtf8(b.key);
        if (!first) toolbar_->addSeparator();
        first = false;
        QAction* button = toolbar_->addAction(QString::fromUtf8(b.tip));
        button->setObjectName(key);
        button->setToolTip(QString::fromUtf8(b.tip));
        buttons_[key] = button;
        connect(button, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }

    radio_set_ = new MusicPanel;
}

void MainMDI::createStatusStrip() {
    strip_ = new QWidget;
    strip_->setObjectName(QStringLiteral("Picture1"));
    strip_->setFixedHeight(twips(kStripHeight) + 4);

    stato_ = new QWidget(strip_);
    stato_->setObjectName(QStringLiteral("stato"));
    stato_->setMouseTracking(true);
    stato_->installEventFilter(this);
    auto* panels = new QHBoxLayout(stato_);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(2);
    const auto panel = [this, panels](const QString& key, const QString& text, int width,
                                      Qt::Alignment align) {
        auto* label = new QLabel(text);
        label->setObjectName(key);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(align | Qt::AlignVCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The panels keep their texts readable while the main window is disabled (a maintenance
        // or configuration window open over it).
        QPalette readable = label->palette();
        readable.setColor(QPalette::Disabled, QPalette::WindowText,
                          readable.color(QPalette::Active, QPalette::WindowText));
        label->setPalette(readable);
        // The fixed panels fit their text, so that the date line keeps the room the bar has.
        if (width > 0)
            label->setFixedWidth(
                std::min(twips(width), label->fontMetrics().horizontalAdvance(text) + kPanelPadding));
        panels->addWidget(label, width > 0 ? 0 : 1);
        panels_[key] = label;
    };
    panel(QStringLiteral("time"), QTime::currentTime().toString(QStringLiteral("hh:mm")), 1235,
          Qt::AlignHCenter);
    panel(QStringLiteral("general"), QString(), 0, Qt::AlignLeft);
    panel(QStringLiteral("ins"), QStringLiteral("INS"), 1058, Qt::AlignHCenter);
    panel(QStringLiteral("caps"), QStringLiteral("MAIUSC"), 1244, Qt::AlignHCenter);
    panel(QStringLiteral("num"), QStringLiteral("NUM"), 1058, Qt::AlignHCenter);

    prgbar_ = new QProgressBar(strip_);
    prgbar_->setObjectName(QStringLiteral("prgbar"));
    prgbar_->setRange(0, 100);
    prgbar_->setTextVisible(false);
    prgbar_->setVisible(false);

    for (int area = 0; area < kAree; ++area) {
        auto* frame = new QFrame(strip_);
        frame->setObjectName(QStringLiteral("Pan_ico%1").arg(area));
        frame->setFixedSize(twips(kIndicatorSize), twips(kIndicatorSize));
        frame->setFrameStyle(QFrame::NoFrame);
        auto* picture = new QLabel(frame);
        picture->setObjectName(QStringLiteral("Img_ico%1").arg(area));
        picture->setGeometry(1, 1, frame->width() - 2, frame->height() - 2);
        picture->setAlignment(Qt::AlignCenter);
        picture->setStyleSheet(QStringLiteral("font-size: 8pt;"));
        picture->setText(QString::number(area));
        picture->setScaledContents(true);
        frame->setVisible(false);
        indicators_[area] = frame;
    }

    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, [this] {
        panels_[QStringLiteral("time")]->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    });
    clock_->start();

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("tmr_time"));
    timer_->setInterval(60000);
    connect(timer_, &QTimer::timeout, this, &MainMDI::tmr_time_Timer);
}

void MainMDI::layOut() {
    auto* central = new QWidget;
    // The strips are grey 3-D panels around the dark blue desktop.
    central->setStyleSheet(
        QStringLiteral("QWidget#central { background-color: #000080; }"
                       "QWidget#SSPanel1, QWidget#Picture1 { background-color: #C0C0C0; }"));
    central->setObjectName(QStringLiteral("central"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("SSPanel1"));
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(toolbar_);
    row->addStretch(1);
    row->addWidget(radio_set_);
    column->addWidget(top);

    mdi_ = new QMdiArea;
    mdi_->setObjectName(QStringLiteral("mdi"));
    mdi_->setBackground(QColor(0, 0, 128));
    // Every child keeps the state it was given: an area window stays maximised behind the one that
    // came forward, instead of falling back to its own size.
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    column->addWidget(mdi_, 1);
    column->addWidget(strip_);
    setCentralWidget(central);

    connect(mdi_, &QMdiArea::subWindowActivated, this, &MainMDI::subWindowActivated);

    setStatusPanelWriter([this](const QString& key, const QString& text) { setPanelText(key, text); });
    resize(twips(kNormalWidth), twips(kNormalHeight));
    layIndicators();
}

namespace {

// The menu row of a child window: the menu bar of its body, when it has one with menus.
QMenuBar* barra_figlia(QMdiSubWindow* window) {
    auto* body = window ? qobject_cast<QMainWindow*>(window->widget()) : nullptr;
    auto* bar = body ? qobject_cast<QMenuBar*>(body->menuWidget()) : nullptr;
    return bar && !bar->actions().isEmpty() ? bar : nullptr;
}

}  // namespace

void MainMDI::subWindowActivated(QMdiSubWindow* window) {
    // The desktop picture stays behind: the window in front keeps the activation.
    if (window && window == filtro_) {
        if (QMdiSubWindow* front = figlia_davanti()) {
            mdi_->setActiveSubWindow(front);
            return;
        }
    }
    if (filtro_) filtro_->lower();
    // A child that comes forward when the window that had the activation has gone (a closed report,
    // a list that closed) brings the main window up with it.
    if (window && isVisible())
        if (QWidget* active = QApplication::activeWindow(); !active || !active->isVisible()) activateWindow();
    menu_figlia_attiva();
    if (auto* area = qobject_cast<AreaWindow*>(window)) area->Activate();
}

QMdiSubWindow* MainMDI::figlia_davanti() const {
    const QList<QMdiSubWindow*> stack = mdi_->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it != filtro_ && !(*it)->isHidden() && !(*it)->isMinimized()) return *it;
    return nullptr;
}

void MainMDI::menu_figlia_attiva() {
    for (QMdiSubWindow* child : mdi_->subWindowList())
        if (QMenuBar* own = barra_figlia(child)) {
            own->hide();
            own->removeEventFilter(this);
            own->installEventFilter(this);
        }
    QMenuBar* active = barra_figlia(mdi_->currentSubWindow());
    const QList<QAction*> wanted = active ? active->actions() : mainMenus_;
    QMenuBar* bar = menuBar();
    if (bar->actions() == wanted) return;
    for (QAction* item : bar->actions()) bar->removeAction(item);
    bar->addActions(wanted);
}

QAction* MainMDI::toolbarButton(const QString& key) const {
    const auto it = buttons_.find(key);
    return it == buttons_.end() ? nullptr : it->second;
}

QAction* MainMDI::menuItem(const QString& name) const {
    const auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

void MainMDI::showIndicator(int area, bool visible) {
    if (area < 0 || area >= kAree) return;
    indicators_[area]->setVisible(visible);
}

bool MainMDI::indicatorVisible(int area) const {
    return area >= 0 && area < kAree && !indicators_[area]->isHidden();
}

void MainMDI::raiseIndicator(int area) {
    for (int i = 0; i < kAree; ++i)
        indicators_[i]->setFrameStyle(i == area ? QFrame::Panel | QFrame::Raised : QFrame::NoFrame);
}

bool MainMDI::indicatorRaised(int area) const {
    return area >= 0 && area < kAree && indicators_[area]->frameShadow() == QFrame::Raised &&
           indicators_[area]->frameShape() == QFrame::Panel;
}

void MainMDI::setPanelText(const QString& key, const QString& text) {
    const auto it = panels_.find(key);
    if (it == panels_.end()) return;
    it->second->setText(text);
    if (key != QLatin1String("general")) return;
    // A date line longer than even the widest bar is read whole in the tip.
    it->second->setToolTip(text);
    layIndicators();
}

QString MainMDI::panelText(const QString& key) const {
    const auto it = panels_.find(key);
    return it == panels_.end() ? QString() : it->second->text();
}

void MainMDI::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("esci")) {
        close();
        return;
    }
    for (int area = 0; area < kAree; ++area)
        if (tasto_area(area) == key) {
            apri_area(area);
            return;
        }
}

// Pictures are taken once the settings named the picture folder.
void MainMDI::loadPictures() {
    // The program's picture is the icon of every window that has none of its own.
    if (const QPixmap icon = carica_immagine(stato().dir_picture + QStringLiteral("/vtr9.dib"));
        !icon.isNull())
        QGuiApplication::setWindowIcon(QIcon(icon));
    for (const auto& [key, button] : buttons_) {
        const QPixmap picture = areaPicture(key);
        button->setIcon(picture.isNull() ? iconaDiRiserva(key) : QIcon(picture));
    }
    for (int area = 0; area < kAree; ++area) {
        auto* label = indicators_[area]->findChild<QLabel*>();
        QPixmap picture = areaPicture(tasto_area(area));
        if (picture.isNull()) picture = iconaDiRiserva(tasto_area(area)).pixmap(label->size());
        if (picture.isNull()) continue;
        label->setText(QString());
        label->setPixmap(picture);
    }
    musicPanel()->Load();
}

// The letters and the exit have no picture of the installation: a picture of the widget style
// stands for them.
QIcon MainMDI::iconaDiRiserva(const QString& key) const {
    if (key == QLatin1String("posta")) return style()->standardIcon(QStyle::SP_FileIcon);
    if (key == QLatin1String("esci")) return style()->standardIcon(QStyle::SP_DialogCloseButton);
    return {};
}

int MainMDI::larghezzaStato() {
    // The date line takes the width of its text; the lock-key panels at its right give way, from the
    // last, when the bar would otherwise push the indicators beyond the window.
    QLabel* general = panels_.at(QStringLiteral("general"));
    const int line = general->text().isEmpty()
                         ? 0
                         : general->fontMetrics().horizontalAdvance(general->text()) + kPanelPadding;
    const int after = isMaximized()
                          ? kProgressGap + twips(kProgressWidth) + 1 +
                                twips(kMaxIndicatorGap + kMaxIndicatorStep * (kAree - 1) + kIndicatorSize)
                          : twips(kNormalIndicatorLeft - kStatusWidth + kNormalIndicatorStep * (kAree - 1) +
                                  kIndicatorSize);
    const int room = width() - kStripMargin - after;
    const int spacing = stato_->layout()->spacing();
    int others = panels_.at(QStringLiteral("time"))->minimumWidth() + spacing;
    std::vector<QLabel*> locks;
    for (const char* key : {"ins", "caps", "num"}) {
        QLabel* lock = panels_.at(QString::fromLatin1(key));
        others += spacing + lock->minimumWidth();
        locks.push_back(lock);
    }
    for (; !locks.empty() && others + line > room; locks.pop_back()) {
        locks.back()->hide();
        others -= spacing + locks.back()->minimumWidth();
    }
    for (QLabel* lock : locks) lock->show();
    // Past the widest bar the line is cut, and its tip holds it whole.
    const int bar = std::max(twips(kStatusWidth), std::min(others + line, room));
    general->setMinimumWidth(std::clamp(bar - others, 0, line));
    return bar;
}

void MainMDI::layIndicators() {
    const int top = 2;
    stato_->setGeometry(0, top, larghezzaStato(), twips(kStripHeight));
    // The indicators keep their places unless a longer date line moves them on.
    const int moved = stato_->width() - twips(kStatusWidth);
    prgbar_->setGeometry(stato_->geometry().right() + kProgressGap, top + 3, twips(kProgressWidth),
                         twips(kStripHeight) - 6);
    for (int area = 0; area < kAree; ++area) {
        const int left = isMaximized() ? prgbar_->geometry().right() + 1 +
                                             twips(kMaxIndicatorGap + kMaxIndicatorStep * area)
                                       : moved + twips(kNormalIndicatorLeft + kNormalIndicatorStep * area);
        indicators_[area]->move(left, top + 2);
    }
}

void MainMDI::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layIndicators();
}

void MainMDI::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

void MainMDI::Form_Resize() {
    if (isMinimized()) return;
    const bool sounds = stato().segnale == 1;
    QAction* size = menuItem(QStringLiteral("switch_size"));
    if (isMaximized()) {
        if (size) size->setText(QStringLiteral("&640x480 pixel"));
        if (sounds) effetto_sonoro(QStringLiteral("Soundfd"));
        stato().stato_finestra = 2;
    } else {
        resize(twips(kNormalWidth), twips(kNormalHeight));
        if (size) size->setText(QStringLiteral("&A tutto schermo"));
        if (sounds) effetto_sonoro(QStringLiteral("Sound8b"));
        stato().stato_finestra = 0;
    }
    layIndicators();
    // A settings file that cannot be written is told there.
    if (servizi_.salva_stato_finestra) servizi_.salva_stato_finestra();
}

void MainMDI::default_sizing() {
    if (QAction* size = menuItem(QStringLiteral("switch_size")))
        size->setText(stato().stato_finestra != 0 ? QStringLiteral("&640x480 pixel")
                                                  : QStringLiteral("&A tutto schermo"));
    setWindowState(stato().stato_finestra == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}

void MainMDI::MInizio_Click() {
    pausa_eventi();
    stato().segnale = 0;
    (new Inizio)->show();
}

namespace {

// The history database restored at login is a simulation: the maintenance rewrites no table of it.
// True, after its message, while the run works on it.
bool simulazione_storico(const QString& titolo) {
    if (!stato().storico_attivo) return false;
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(QStringLiteral("Funzione non disponibile durante il lavoro sul Database Storico."),
           msg::Exclamation, titolo);
    return true;
}

}  // namespace

void MainMDI::MRiorga_Click() {
    if (simulazione_storico(QStringLiteral("Riorganizzazione DATABASE STORICO"))) return;
    effetto_sonoro(QStringLiteral("Sound14"));
    if (msgBox(QStringList{QStringLiteral("Avvio della procedura di riorganizzazione del Database Storico"),
                           QStringLiteral("Vuoi continuare?")},
               msg::YesNo + msg::Question, QStringLiteral("Riorganizzazione DATABASE STORICO")) != msg::Yes)
        return;
    apri_manutenzione(QStringLiteral("riorga"), QStringLiteral("MRiorga"));
}

void MainMDI::Mfrom_VS2_Click() {
    if (simulazione_storico(QStringLiteral("Cattura Dati da VESTARO 2.x"))) return;
    effetto_sonoro(QStringLiteral("Start2"));
    apri_manutenzione(QStringLiteral("Capt_VS2"), QStringLiteral("Mfrom_VS2"));
}

bool MainMDI::apri_manutenzione(const QString& finestra, const QString& voce) {
    // The maintenance closes every table connection and rewrites the tables: an area window left
    // open would read closed result sets, or figures that are gone, once the main window is back.
    chiudi_tutte_le_finestre();
    for (int area = 0; area < kAree; ++area)
        if (finestra_area(area)) {
            effetto_sonoro(QStringLiteral("MsgInfo"));
            msgBox(QStringList{QStringLiteral("Una finestra aperta non ha ancora terminato il suo lavoro."),
                               QStringLiteral("Attenderne la fine e riprovare.")},
                   msg::Exclamation, QStringLiteral("Attenzione"));
            return false;
        }
    QAction* item = menuItem(voce);
    if (item) item->setEnabled(false);
    setEnabled(false);
    radio_set_->hide();
    if (apri_finestra_frame(finestra)) return true;
    // Nothing registered under that name, or the window refused to open.
    if (item) item->setEnabled(true);
    setEnabled(true);
    radio_set_->show();
    return false;
}

void MainMDI::fine_manutenzione(const QString& voce) {
    if (QAction* item = menuItem(voce)) item->setEnabled(true);
    setEnabled(true);
    radio_set_->show();
    // The start-up block runs again at the next activation.
    stato().segnale = 0;
}

void MainMDI::Soundout_Click() {
    menu_musica(menuItem(QStringLiteral("Soundout")), file_effetto(QStringLiteral("Guit1")));
}

void MainMDI::switch_img_Click() { menu_immagini(menuItem(QStringLiteral("switch_img"))); }

void MainMDI::HelpAct_Click() { vestaro::HelpAct_Click(); }

void MainMDI::MHelpVid_Click() {
    puntatore_attesa();
    Introd intro(this);
    intro.exec();
}

MusicPanel* MainMDI::musicPanel() const { return static_cast<MusicPanel*>(radio_set_); }

void MainMDI::stato_MouseDown(Qt::MouseButton button) {
    aiuto_controllo(button, contesto_controllo(objectName(), stato_->objectName()));
}

bool MainMDI::eventFilter(QObject* watched, QEvent* event) {
    // A child's menus changed: the menu bar follows (once the change is complete).
    if ((event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved) &&
        qobject_cast<QMenuBar*>(watched) && watched != menuBar())
        QMetaObject::invokeMethod(this, &MainMDI::menu_figlia_attiva, Qt::QueuedConnection);
    if (watched == stato_) {
        if (event->type() == QEvent::MouseButtonPress) {
            stato_MouseDown(static_cast<QMouseEvent*>(event)->button());
        } else if (event->type() == QEvent::MouseMove) {
            puntatore_aiuto(stato_);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainMDI::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && caricata_ && stato().segnale == 0 && !avvio_in_corso_)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (avvio_possibile()) Activate();
            },
            Qt::QueuedConnection);
    return QMainWindow::event(event);
}

bool MainMDI::avvio_possibile() const {
    if (!isActiveWindow() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // A window closing or a message going away hands the activation back to the main window while
    // another of the program's windows may still be open: the block waits for the main window alone.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == this || !other->isVisible()) continue;
        const Qt::WindowType type = other->windowType();
        if (type == Qt::ToolTip || type == Qt::Popup || type == Qt::Desktop || type == Qt::SplashScreen)
            continue;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The Load, the start-up block and the minute timer

bool MainMDI::Load() {
    pausa_eventi();
    puntatore_attesa();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    SharedState& s = stato();
    const QDate today = Clock::today();
    s.giorno_cor = today.day();
    s.mese_cor = today.month();
    s.anno_cor = today.year();
    s.mesi = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
              "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    if (servizi_.loadconfig && !servizi_.loadconfig()) {
        puntatore_normale();
        return false;
    }
    s.segnale = 0;
    s.suoni_configurati = s.suoni_attivi != 0 ? 1 : 0;
    menuItem(QStringLiteral("Soundout"))->setEnabled(s.suoni_configurati != 0);
    default_sizing();
    menuItem(QStringLiteral("switch_img"))->setChecked(s.immagini_desktop != 0);
    loadPictures();
    puntatore_normale();
    timer_->start();
    filtro_ = new frm_filtro;
    mdi_->addSubWindow(filtro_);
    caricata_ = true;
    return true;
}

void MainMDI::Activate() {
    SharedState& s = stato();
    // A second activation while the block waits for the configuration window is not a new run.
    if (s.segnale == 1 || avvio_in_corso_ || chiusura_in_corso_) return;
    avvio_in_corso_ = true;

    TableHandles& t = tabelle();
    try {
        if (t.rs_callday) t.rs_callday->close();
        t.rs_callday.reset();
        if (t.db_callday) t.db_callday->close();
        t.db_callday = dbase::Connection::open(s.dir_dbase, dbase::Connection::Mode::Shared);
        t.rs_callday = dbase::Dynaset::open(t.db_callday, QStringLiteral("callday"));
    } catch (...) {
        // Without the holiday table the date line names no feast.
    }
    aggiorna_data_stato();

    if (s.setup_qset.endsWith(QLatin1Char('*'))) {
        s.config_chiusa = 0;
        puntatore_attesa();
        auto* configurazione = new Inizio;
        configurazione->show();
        puntatore_normale();
        attendi_configurazione(configurazione);
    }
    if (s.intro_attiva) {
        puntatore_attesa();
        Introd intro(this);
        puntatore_normale();
        intro.exec();
    }
    suona_file(s.suono_avvio);
    if (s.storico_attivo) {
        effetto_sonoro(QStringLiteral("Signal"));
        msgBox(
            QStringList{QStringLiteral("Questa sessione di lavoro è in modalità SIMULAZIONE."),
                        QStringLiteral("Ogni inserimento o modifica dei dati sarà annullata al termine della "
                                       "sessione.")},
            msg::Information, QStringLiteral("ATTENZIONE : Lavoro con DATABASE STORICO"));
        setWindowTitle(QStringLiteral("VESTARO R7 : DATABASE STORICO del ") + s.data_salvataggio);
    }
    s.segnale = 1;
    avvio_in_corso_ = false;
}

void MainMDI::tmr_time_Timer() {
    try {
        aggiorna_data_stato();
    } catch (...) {
        // The date line stays as it was until the next minute: a box a minute would bury the screen.
    }
}

// ---------------------------------------------------------------------------------------------
// The Unload: the whole shut-down of the program

namespace {

// The exit sound, played to its end so that it is heard before the program ends: then runs when it
// has ended (at once without one). Nothing waits for it: the end of the sound continues the shut-down.
void suono_uscita(std::function<void()> then) {
    if (stato().segnale == 1)
        suona_file_poi(stato().suono_uscita, std::move(then));
    else
        then();
}

// Deletes the files a completed series holds, each only while it is as it was copied and inside the
// installation; the folder's other files stay. False when one of them stays.
bool elimina_salvati(const Salvataggio& saved, const QString& installation) {
    if (!saved.completo) return false;
    bool all = true;
    for (const FileSalvato& file : saved.file) {
        const QFileInfo now(file.path);
        if (!now.exists()) continue;
        const bool unchanged = now.size() == file.size && now.lastModified() == file.modified;
        all = unchanged && inside_installation(file.path, installation) && QFile::remove(file.path) && all;
    }
    return all;
}

// The last steps of a shut-down that did not end at once: the media closed and the history folder
// of a restored database removed.
void chiudi_media_e_storico(const QString& installation) {
    for (MediaDevice* device : {&mmcontrol1(), &mmcontrol2()}) {
        device->command(QStringLiteral("Stop"));
        if (device->mode() != MediaDevice::kNotOpen) device->command(QStringLiteral("Close"));
    }
    const QString history = installation + QStringLiteral("/storico_dati");
    if (!installation.isEmpty()) elimina_cartella(history, installation);
}

}  // namespace

void MainMDI::closeEvent(QCloseEvent* event) {
    if (chiusura_in_corso_) {
        event->accept();
        return;
    }
    if (msgBox(QStringLiteral("Richiesta di Fine Lavoro. Confermi?  "), msg::YesNo + msg::Question,
               QStringLiteral("Attenzione")) != msg::Yes) {
        event->ignore();
        return;
    }
    chiusura_in_corso_ = true;
    event->accept();
    const bool completa = fine_lavoro();
    // The program ends when the exit sound has: the window is gone meanwhile, and nothing waits.
    suono_uscita([completa, installation = stato().dir_root, fine = servizi_.fine_programma] {
        if (completa) chiudi_media_e_storico(installation);
        if (fine) fine();
    });
}

bool MainMDI::fine_lavoro() {
    SharedState& s = stato();
    chiudi_tutte_le_finestre();
    pausa_eventi();

    chiudi_db();
    // A settings file that cannot be written is told, and the shut-down goes on.
    if (servizi_.file_impostazioni)
        scrivi_impostazione(servizi_.file_impostazioni(), QStringLiteral("Setup"), QStringLiteral("intro"),
                            s.intro_attiva ? QStringLiteral("1") : QStringLiteral("0"));
    timer_->stop();
    timer_->setInterval(0);

    // The restored history database is a simulation: it is removed below, never saved. A save that
    // cannot start (the drive's folder among the data, no table to save) is told before any question.
    if (!s.storico_attivo && salvataggio_possibile(s.dir_dbase, cartelle_floppy()) &&
        msgBox(QStringList{QStringLiteral("Richiesta di salvataggio del Database di Lavoro."),
                           QStringLiteral("Vuoi procedere al salvataggio?")},
               msg::YesNo + msg::Question, QStringLiteral("Attenzione")) == msg::Yes) {
        setEnabled(false);
        for (;;) {
            const int disks = stima_dischi(s.dir_dbase);
            if (msgBox(QStringList{QStringLiteral("Preparare n° ") + QString::number(disks) +
                                       QStringLiteral(" dischi floppy formattati a 1.44Mb."),
                                   QStringLiteral("Vuoi proseguire ?")},
                       msg::YesNo + msg::Question, QStringLiteral("Attenzione")) != msg::Yes)
                return false;
            AnimazioneBackup animazione(this);
            Salvataggio saved;
            PassoLungo passo(this);
            try {
                saved = salva_floppy(s.dir_dbase, cartelle_floppy(), Clock::today(),
                                     animazione.progresso([&passo] { passo.pausa(); }));
            } catch (const std::exception& error) {
                // The save tells its own refusals; what else stops it is told here, and the save
                // counts as not done: the question that follows offers it again.
                avvisa_errore(error);
            }
            animazione.scarica();
            if (saved.completo) {
                if (msgBox(
                        QStringList{QStringLiteral("Il salvataggio del DataBase di Lavoro è stato eseguito "
                                                   "correttamente"),
                                    QStringLiteral("Vuoi eliminare il DataBase di Lavoro?")},
                        msg::YesNo, QStringLiteral("Attenzione")) == msg::Yes &&
                    msgBox(QStringLiteral("Sei veramente sicuro di ELIMINARE il Database di Lavoro?"),
                           msg::YesNo, QStringLiteral("Attenzione")) == msg::Yes) {
                    elimina_salvati(saved, s.dir_root);
                    effetto_sonoro(QStringLiteral("Pausa"));
                    msgBox(QStringLiteral("Database di Lavoro eliminato correttamente!"));
                }
                break;
            }
            const int again = msgBox(
                QStringList{QStringLiteral("Il salvataggio del DataBase di Lavoro non è stato portato a "
                                           "termine"),
                            QStringLiteral("Vuoi riprovare")},
                msg::YesNo, QStringLiteral("Attenzione"));
            if (again != msg::Yes) break;
        }
    }
    return true;
}

}  // namespace vestaro
