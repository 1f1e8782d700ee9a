#include "flows/suggerimento.h"

#include <QRect>
#include <algorithm>

#include "app/controlli.h"

namespace vestaro {

namespace {

constexpr int kGap = 3;

}  // namespace

QLabel* pannello_suggerimento(const QString& name, QWidget* area) {
    return etichetta_suggerimento(name, area);
}

void mostra_suggerimento(QLabel* hint, const QString& text, const std::vector<const QWidget*>& buttons) {
    QWidget* area = hint->parentWidget();
    QRect row;
    for (const QWidget* button : buttons) row |= QRect(button->mapTo(area, QPoint(0, 0)), button->size());
    hint->setText(text);
    hint->adjustSize();
    const QSize size = hint->size();
    const QRect room = area->rect();
    const int left = std::clamp(row.left(), 0, std::max(0, room.width() - size.width()));
    const int top =
        std::clamp(row.center().y() - size.height() / 2, 0, std::max(0, room.height() - size.height()));
    const QPoint places[] = {{left, row.bottom() + 1 + kGap},
                             {row.right() + 1 + kGap, top},
                             {left, row.top() - kGap - size.height()},
                             {row.left() - kGap - size.width(), top}};
    QPoint at = places[0];
    for (const QPoint& place : places)
        if (room.contains(QRect(place, size))) {
            at = place;
            break;
        }
    hint->move(at);
    hint->show();
    hint->raise();
}

}  // namespace vestaro
