/*
 * Shows an introductory video clip in a small fixed-size dialog, with a still picture as the
 * fallback. The constructor builds the controls, then loads the picture and tries to start the
 * clip, so playback is settled before the dialog is shown. The check box holds the inverse of the
 * shared intro_attiva flag, read on loading and written back when the dialog finishes.
 */
#include "app/Introd.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

#include "app/busy_pointer.h"
#include "app/families/guida_video.h"
#include "app/pictures.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// The picture and the clip box over it: 4800 x 3600 twips, 120 twips in; the check box under them.
constexpr int kMargin = 120 / 15;
// Twips become pixels at 15 to one, so the picture is 320 x 240.
constexpr int kPictureWidth = 4800 / 15;
constexpr int kPictureHeight = 3600 / 15;
constexpr int kCheckHeight = 360 / 15;

}  // namespace

Introd::Introd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Introd"));
    setWindowTitle(QStringLiteral("VESTARO R7 : Introduzione"));
    layOut();
    Load();
}

void Introd::layOut() {
    // Three margins stack vertically: above the picture, between it and the check box, and below.
    // That gives 336 x 288.
    setFixedSize(kPictureWidth + 2 * kMargin, kPictureHeight + kCheckHeight + 3 * kMargin);
    const QRect picture(kMargin, kMargin, kPictureWidth, kPictureHeight);
    imgback_ = new QLabel(this);
    imgback_->setObjectName(QStringLiteral("Imgback"));
    imgback_->setGeometry(picture);
    imgback_->setScaledContents(true);
    pctVideo_ = new ClipBox(this);
    pctVideo_->setGeometry(picture);
    pctVideo_->hide();
    check1_ = new QCheckBox(QStringLiteral(" Finestra disattivata alla prossima chiamata"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: 247 + 1 + 8 puts the
    // box at y = 256.
    check1_->setGeometry(kMargin, picture.bottom() + 1 + kMargin, kPictureWidth, kCheckHeight);
}

void Introd::Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    // A missing or unreadable picture leaves the box empty.
    const QPixmap picture = carica_immagine(stato().dir_picture + QStringLiteral("/vtr9.dib"));
    if (!picture.isNull()) imgback_->setPixmap(picture);
    check1_->setChecked(!stato().intro_attiva);

    // The introduction takes the one video device from whichever window had it.
    chiudi_clip(false);
    // The clip box stays hidden unless playback starts, leaving the picture beneath it visible on
    // failure.
    const bool playing = suona_clip(QStringLiteral("video1.avi"), pctVideo_);
    puntatore_normale();
    if (playing) {
        pctVideo_->show();
        return;
    }
    effetto_sonoro(QStringLiteral("Signal"));
    msgBox(QStringLiteral("video .AVI non caricato : guida multimediale non disponibile"), msg::Exclamation,
           QStringLiteral("Inserire il CDRom VESTARO R7 nel drive"));
}

// QDialog routes Esc and close() on a visible dialog through here, so the choice is kept whatever
// the result code.
void Introd::done(int result) {
    stato().intro_attiva = !check1_->isChecked();
    QDialog::done(result);
}

void Introd::mousePressEvent(QMouseEvent* event) {
    // QLabel ignores presses by default, so a click on the picture reaches the dialog; the check
    // box handles its own.
    if (event->button() == Qt::LeftButton) {
        close();
        return;
    }
    QDialog::mousePressEvent(event);
}

}  // namespace vestaro
