#include "app/frm_filtro.h"

#include <QLabel>

#include "app/pictures.h"
#include "app/shared_state.h"

namespace vestaro {

frm_filtro::frm_filtro(QWidget* parent) : QMdiSubWindow(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frm_filtro"));
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("img_filtro"));
    picture->setStyleSheet(QStringLiteral("background-color: #000080;"));
    picture->setScaledContents(true);
    picture->setPixmap(carica_immagine(stato().file_desktop));
    setWidget(picture);
}

}  // namespace vestaro
