#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStyledItemDelegate>
#include <functional>

namespace vestaro {

// A figure as a cell of the given width (pixels) shows it: whole when it fits, else "*" across the
// width. A cut figure would read as another one.
QString cifra_in_larghezza(const QString& cifra, const QFontMetrics& metrics, int larghezza);

// Draws the figures of a list's columns (amounts, dates, counts) whole, or as "*" across a cell too
// narrow for them; other columns are drawn as the view draws them.
class DelegatoCifre : public QStyledItemDelegate {
    Q_OBJECT

public:
    DelegatoCifre(std::function<bool(int column)> cifra, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The text a cell shows in the given option's rectangle and font.
    QString testo(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    std::function<bool(int)> cifra_;
};

}  // namespace vestaro
