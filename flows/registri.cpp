#include "flows/registri.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/controlli.h"
#include "app/suggerimento.h"

namespace vestaro {

SchedaRegistro nuova_scheda(const QString& name, int index) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    return {page, column, pannello(QStringLiteral("Shape5_%1").arg(index), page, QFrame::Sunken)};
}

QLabel* valore_intestazione(const QString& name, QWidget* parent, int characters) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A long name takes the room the row leaves, at least a few characters, and shows whole as the
    // value's hint (mostra_valore).
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(
                               QString(std::min(characters, kCaratteriVisibili), QLatin1Char('M'))) *
                           3 / 4);
    return label;
}

namespace {

// The characters a number box keeps room for: an account number whole.
constexpr int kCaratteriNumero = 15;

}  // namespace

void mostra_valore(QLabel* label, const QString& text) {
    label->setText(text);
    label->setToolTip(text);
}

void campo_numero(QComboBox* combo, int length) {
    campo_combo(combo, length);
    // Room for the longest account number; a longer card number shows whole as the box's hint.
    combo->setMinimumContentsLength(std::min(length, kCaratteriNumero));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, &QWidget::setToolTip);
}

CoppiaPulsanti::CoppiaPulsanti(QWidget* parent, QLabel* hint, const QString& name, int first,
                               std::array<QStyle::StandardPixmap, 2> icons, std::function<void(int)> click)
    : QObject(parent), suggerimento(hint) {
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(parent->style()->standardIcon(icons[size_t(i)]), QString(), parent);
        button->setObjectName(name.arg(first + i));
        button->setMouseTracking(true);
        // The panel under a button would hide the button's hint as soon as it showed.
        button->setAttribute(Qt::WA_NoMousePropagation);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [click, i] { click(i); });
        pulsanti[size_t(i)] = button;
    }
}

bool CoppiaPulsanti::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != pulsanti[size_t(i)]) continue;
        const QEvent::Type type = event->type();
        // A pointer that leaves a button for a field, which follows no moves, leaves no hint behind.
        if (type == QEvent::Leave) suggerimento->hide();
        if (type == QEvent::Enter || type == QEvent::MouseMove)
            mostra_suggerimento(suggerimento, pulsanti[size_t(i)], testi[size_t(i)]);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vestaro
