#include "app/families/pannello_immagine.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

#include "app/families/calcolatrice.h"
#include "app/families/guida_video.h"

namespace vestaro {

PannelloImmagine::PannelloImmagine(const QString& window, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("VideoClip"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(4, 4, 4, 4);
    img_sfondo = new QLabel(this);
    img_sfondo->setObjectName(QStringLiteral("img_sfondo"));
    img_sfondo->setScaledContents(true);
    img_sfondo->setMinimumSize(1, 1);
    pctVideo = new ClipBox(this);
    pctVideo->hide();
    calcolatrice = crea_calcolatrice(window, this);
    calcolatrice->hide();
    stack->addWidget(img_sfondo, 0, 0);
    stack->addWidget(calcolatrice, 0, 0);
    stack->addWidget(pctVideo, 0, 0);
}

void PannelloImmagine::calcola() { vestaro::calcola(calcolatrice, img_sfondo, pctVideo); }

void PannelloImmagine::nascondi_calcolatrice() {
    if (!calcolatrice->isHidden()) vestaro::calcola(calcolatrice, img_sfondo, nullptr);
}

void PannelloImmagine::immagine_o_titolo(const QPixmap& image, const QString& caption) {
    img_sfondo->setAlignment(Qt::AlignCenter);
    img_sfondo->setStyleSheet(QStringLiteral("background-color: #000080; color: white;"));
    if (!image.isNull())
        img_sfondo->setPixmap(image);
    else
        img_sfondo->setText(caption);
}

}  // namespace vestaro
