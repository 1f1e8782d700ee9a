#include "app/families/pannello_periodo.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

#include "app/date_picker.h"

namespace vestaro {

namespace {

// The picker's size in twips.
constexpr int kPickerWidth = 4440;
constexpr int kPickerHeight = 2490;
constexpr int px(int twips) { return twips / 15; }

}  // namespace

PannelloPeriodo crea_periodo(QWidget* parent, QObject* owner, const QString& caption) {
    PannelloPeriodo p;
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, parent);
        label->setObjectName(QStringLiteral("lbl_periodo"));
        p.controlli.push_back(label);
    }
    p.pnl_dadata = new DatePanel(parent);
    p.pnl_dadata->setObjectName(QStringLiteral("pnl_dadata"));
    auto* dash = new QLabel(QStringLiteral("-"), parent);
    dash->setObjectName(QStringLiteral("pnl_tratto"));
    p.pnl_adata = new DatePanel(parent);
    p.pnl_adata->setObjectName(QStringLiteral("pnl_adata"));
    p.controlli.insert(p.controlli.end(), {p.pnl_dadata, dash, p.pnl_adata});
    p.coppia = new DatePair(p.pnl_dadata, p.pnl_adata, owner);
    return p;
}

PannelloPeriodo crea_riga_periodo(QWidget* parent, QObject* owner, const QString& caption) {
    auto* riga = new QFrame(parent);
    riga->setObjectName(QStringLiteral("pnl_periodo"));
    PannelloPeriodo p = crea_periodo(riga, owner, caption);
    auto* row = new QHBoxLayout(riga);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* control : p.controlli) row->addWidget(control);
    p.riga = riga;
    return p;
}

PannelloPeriodo periodo_su_toolbar(QToolBar* toolbar, QObject* owner, const QString& caption,
                                   const QString& dash, PosizioneSelettore placement) {
    PannelloPeriodo p = crea_riga_periodo(toolbar, owner, caption);
    p.riga->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p.riga->layout()->setContentsMargins(4, 2, 4, 2);
    if (auto* tratto = p.riga->findChild<QLabel*>(QStringLiteral("pnl_tratto")); tratto && dash.isEmpty()) {
        tratto->clear();
        tratto->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        tratto->setFixedSize(12, 4);
    }
    for (DatePanel* panel : {p.pnl_dadata, p.pnl_adata}) {
        panel->setMinimumWidth(toolbar->fontMetrics().horizontalAdvance(QStringLiteral(" 00-mmm-0000 ")) + 8);
        if (placement)
            panel->setPlacement([panel, placement](const QPoint& press) { return placement(panel, press); });
    }
    toolbar->addWidget(p.riga);
    return p;
}

QPoint selettore_sullo_schermo(const QWidget* panel, const QPoint& at) {
    QPoint place = panel->mapToGlobal(at);
    if (const QScreen* screen = panel->screen()) {
        const QRect area = screen->availableGeometry();
        place.setX(
            std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - px(kPickerWidth))));
        place.setY(
            std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - px(kPickerHeight))));
    }
    return place * 15;
}

}  // namespace vestaro
