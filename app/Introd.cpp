#include "app/Introd.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/pictures.h"
#include "app/placeholders.h"
#include "app/shared_state.h"

namespace vestaro {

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

}  // namespace vestaro
