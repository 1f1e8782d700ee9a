#include "app/setup.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "app/pictures.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"

namespace vestaro {

namespace {

constexpr int kWidth = 380;
constexpr int kHeight = 170;
constexpr int kPicture = 72;

}  // namespace

frm_setup::frm_setup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("setup"));
    setWindowTitle(QStringLiteral(" INFORMAZIONI su "));
    setModal(true);
    setFixedSize(kWidth, kHeight);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFixedSize(kPicture, kPicture);
    picture->setScaledContents(true);
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (const QPixmap image = carica_immagine(stato().dir_picture + QStringLiteral("/vtr9.dib"));
        !image.isNull())
        picture->setPixmap(image);

    titolo_ = new QLabel(QStringLiteral("VESTARO R7  Versione 3.0"), this);
    titolo_->setObjectName(QStringLiteral("Label1"));
    titolo_->setStyleSheet(QStringLiteral("color: #000080; font-size: 13pt; font-weight: bold;"));
    sistema_ = new QLabel(QStringLiteral("per sistemi Windows a 32 bit"), this);
    sistema_->setObjectName(QStringLiteral("Label2"));

    // The button has no caption of its own: a picture says what it does.
    out_ = new QPushButton(this);
    out_->setObjectName(QStringLiteral("Out"));
    out_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    out_->setIconSize(QSize(24, 24));
    out_->setFixedSize(48, 36);
    out_->setDefault(true);
    connect(out_, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 14, 14, 14);
    grid->setHorizontalSpacing(16);
    grid->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(titolo_, 0, 1);
    grid->addWidget(sistema_, 1, 1, Qt::AlignTop);
    grid->addWidget(out_, 2, 1, Qt::AlignRight | Qt::AlignBottom);
    grid->setRowStretch(1, 1);

    // The Load: its sound, then the box centred on the screen, whatever the main window's state.
    effetto_sonoro(QStringLiteral("Land"));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void frm_setup::done(int result) {
    effetto_sonoro(QStringLiteral("Sound05"));
    // The main window's next activation must not run the start-up again.
    stato().segnale = 1;
    QDialog::done(result);
}

}  // namespace vestaro
