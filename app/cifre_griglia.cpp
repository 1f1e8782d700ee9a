#include "app/cifre_griglia.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace vestaro {

namespace {

// The room a cell leaves its text: the style's text rectangle less the margins it draws within.
int larghezza_testo(const QStyleOptionViewItem& option) {
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return text.width() - 2 * margin;
}

}  // namespace

QString cifra_in_larghezza(const QString& cifra, const QFontMetrics& metrics, int larghezza) {
    if (metrics.horizontalAdvance(cifra) <= larghezza) return cifra;
    const int star = std::max(1, metrics.horizontalAdvance(QLatin1Char('*')));
    return QString(std::max(0, larghezza / star), QLatin1Char('*'));
}

DelegatoCifre::DelegatoCifre(std::function<bool(int column)> cifra, QObject* parent)
    : QStyledItemDelegate(parent), cifra_(std::move(cifra)) {}

QString DelegatoCifre::testo(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!cifra_ || !cifra_(index.column()) || opt.text.isEmpty()) return opt.text;
    return cifra_in_larghezza(opt.text, opt.fontMetrics, larghezza_testo(opt));
}

void DelegatoCifre::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    if (!cifra_ || !cifra_(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text = testo(option, index);
    opt.textElideMode = Qt::ElideNone;
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

}  // namespace vestaro
