#include "app/families/aiuto_contestuale.h"

#include <QCursor>
#include <QPixmap>
#include <QWidget>

#include "app/pictures.h"
#include "app/shared_state.h"

namespace vestaro {

namespace {

ApriPaginaAiuto& opener() {
    static ApriPaginaAiuto installed;
    return installed;
}

}  // namespace

void setApriPaginaAiuto(ApriPaginaAiuto open) { opener() = std::move(open); }

bool apri_pagina_manuale(int context) {
    if (!opener()) return false;
    opener()(stato().help_manuale, context);
    stato().modo_aiuto = 0;
    return true;
}

bool apri_pagina_aiuto(const QString& file, int context) {
    if (!opener()) return false;
    opener()(file, context);
    stato().modo_aiuto = 0;
    return true;
}

bool aiuto_controllo(Qt::MouseButton button, int context) {
    if (button != Qt::RightButton || stato().modo_aiuto == 0) return false;
    apri_pagina_manuale(context);
    return true;
}

void puntatore_aiuto(QWidget* target) {
    if (!target) return;
    if (stato().modo_aiuto == 0) {
        target->unsetCursor();
        return;
    }
    const QPixmap help = carica_immagine(stato().dir_picture + QStringLiteral("/Help.ico"));
    target->setCursor(help.isNull() ? QCursor(Qt::WhatsThisCursor) : QCursor(help));
}

}  // namespace vestaro
