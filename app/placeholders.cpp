#include "app/placeholders.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "app/MainMDI.h"
#include "app/pictures.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"

namespace vestaro {

namespace {

QLabel* captionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The window's background by palette: a style sheet would reach every dialog opened over it.
void sfondo(QWidget* window, const QColor& colour) {
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, colour);
    window->setPalette(colours);
    window->setAutoFillBackground(true);
}

QPointer<Inizio>& inizioAperto() {
    static QPointer<Inizio> window;
    return window;
}

}  // namespace

Inizio::Inizio(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("Inizio"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" VESTARO R7 - Parametri di Configurazione"));
    setFixedSize(465, 249);
    sfondo(this, QColor(0x80, 0x80, 0xff));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionLabel(QStringLiteral("Parametri di Configurazione"), this));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmd_ok"));
    layout->addWidget(ok, 0, Qt::AlignCenter);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    inizioAperto() = this;
    if (MainMDI* main = MainMDI::instance()) {
        main->setEnabled(false);
        move(main->frameGeometry().center() - rect().center());
    }
}

Inizio* Inizio::aperto() { return inizioAperto().data(); }

void Inizio::closeEvent(QCloseEvent* event) {
    if (MainMDI* main = MainMDI::instance()) main->setEnabled(true);
    stato().config_chiusa = 1;
    stato().segnale = 1;
    if (inizioAperto() == this) inizioAperto() = nullptr;
    QWidget::closeEvent(event);
}

Introd::Introd(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Introd"));
    setWindowTitle(QStringLiteral("VESTARO R7 : Introduzione"));
    setFixedSize(400, 300);
    auto* layout = new QVBoxLayout(this);
    auto* picture = captionLabel(QStringLiteral("VESTARO R7"), this);
    picture->setObjectName(QStringLiteral("Imgback"));
    const QPixmap image = carica_immagine(stato().dir_picture + QStringLiteral("/vtr9.dib"));
    if (!image.isNull()) {
        picture->setPixmap(image);
        picture->setScaledContents(true);
    }
    layout->addWidget(picture, 1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

frm_filtro::frm_filtro(QWidget* parent) : QMdiSubWindow(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frm_filtro"));
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("img_filtro"));
    picture->setStyleSheet(QStringLiteral("background-color: #000080;"));
    picture->setScaledContents(true);
    picture->setPixmap(carica_immagine(stato().file_desktop));
    setWidget(picture);
}

MaintenanceWindow::MaintenanceWindow(const QString& name, const QString& caption, const QString& menuItem)
    : QWidget(MainMDI::instance(), Qt::Window), menuItem_(menuItem) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    resize(400, 250);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionLabel(caption, this));
    if (MainMDI* main = MainMDI::instance()) {
        // Beside the main window: 4600 twips right and 330 down from its corner.
        move(main->x() + 4600 / 15, main->y() + 330 / 15);
    }
}

void MaintenanceWindow::closeEvent(QCloseEvent* event) {
    effetto_sonoro(QStringLiteral("Soundfd"));
    if (MainMDI* main = MainMDI::instance()) {
        if (QAction* item = main->menuItem(menuItem_)) item->setEnabled(true);
        main->setEnabled(true);
        if (main->radio_set()) main->radio_set()->show();
    }
    stato().segnale = 0;
    QWidget::closeEvent(event);
}

MaintenanceWindow* crea_riorga() {
    return new MaintenanceWindow(QStringLiteral("riorga"), QStringLiteral("Aggiorna il DATABASE Storico"),
                                 QStringLiteral("MRiorga"));
}

MaintenanceWindow* crea_capt_vs2() {
    return new MaintenanceWindow(QStringLiteral("Capt_VS2"), QStringLiteral("Cattura i Dati da VESTARO 2.x"),
                                 QStringLiteral("Mfrom_VS2"));
}

frm_backup::frm_backup(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frm_backup"));
    setWindowTitle(QStringLiteral("Salvataggio DataBase in corso ..."));
    setFixedSize(3975 / 15, 630 / 15);
    sfondo(this, QColor(0x00, 0x00, 0x80));
    auto* layout = new QVBoxLayout(this);
    auto* label = captionLabel(QStringLiteral("Attendere prego ..."), this);
    label->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(label);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    effetto_sonoro(QStringLiteral("Rythm3"), snd::Async | snd::Loop);
}

frm_backup::~frm_backup() { effetto_sonoro(QStringLiteral("Sound05"), snd::Async | snd::NoDefault); }

MusicPanel::MusicPanel(QWidget* parent) : QLabel(QStringLiteral(" Base Musicale "), parent) {
    setObjectName(QStringLiteral("radio_set"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void mostra_segnaposto(const QString& itemCaption) {
    QString caption = itemCaption;
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1String("..."))) caption = caption.chopped(3).trimmed();
    auto* window = new QWidget(MainMDI::instance(), Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    window->resize(360, 200);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(captionLabel(caption, window));
    window->show();
}

}  // namespace vestaro
