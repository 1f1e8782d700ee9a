#include "platform/ui/rich_text_print.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace vestaro {

namespace {

// The layout device's resolution: one dot a twip.
constexpr double kDotsPerMetre = kTwipsPerInch / 0.0254;

// A line's characters without the blanks and line break at its end.
QString lineText(const QString& block, const QTextLine& line) {
    QString text = block.mid(line.textStart(), line.textLength());
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator)) text.chop(1);
    return text;
}

}  // namespace

RichTextLayout::RichTextLayout(const QTextDocument& document, double width)
    : width_(width),
      document_(document.clone()),
      device_(std::make_unique<QImage>(1, 1, QImage::Format_RGB32)) {
    device_->setDotsPerMeterX(qRound(kDotsPerMetre));
    device_->setDotsPerMeterY(qRound(kDotsPerMetre));
    document_->documentLayout()->setPaintDevice(device_.get());
    document_->setDocumentMargin(0);
    document_->setTextWidth(width);
    document_->documentLayout()->documentSize();  // lays the whole text out now
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout) continue;
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            Line laid;
            laid.start = block.position() + line.textStart();
            laid.top = origin.y() + line.y();
            laid.height = line.height();
            laid.left = origin.x() + line.cursorToX(line.textStart());
            laid.width = line.naturalTextWidth();
            laid.text = lineText(block.text(), line);
            lines_.push_back(std::move(laid));
            drawn_.push_back({line, origin});
        }
    }
    length_ = std::max(0, document_->characterCount() - 1);
}

RichTextLayout::~RichTextLayout() = default;

void RichTextLayout::draw(QPainter& painter, double from, double to) const {
    painter.save();
    painter.translate(0, -from);
    painter.setClipRect(QRectF(0, from, width_, to - from), Qt::IntersectClip);
    painter.setPen(Qt::black);
    // Line by line, and only the band's lines, so that a PDF's text holds no line of another page
    // where the clip hides it (the layout's own clipped drawing takes one line above the clip too).
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.top + line.height > from + 0.5 && line.top < to - 0.5)
            drawn_[i].line.draw(&painter, drawn_[i].origin);
    }
    painter.restore();
}

int formatRange(PrintSurface& surface, const std::shared_ptr<const RichTextLayout>& layout,
                const QRectF& rect, int from) {
    const std::vector<RichTextLayout::Line>& lines = layout->lines();
    // The line that holds from: the last that starts at or before it.
    auto first = std::upper_bound(
        lines.begin(), lines.end(), from,
        [](int position, const RichTextLayout::Line& line) { return position < line.start; });
    if (first != lines.begin()) --first;
    if (first == lines.end()) return layout->length();
    const double top = first->top;
    auto end = first + 1;
    while (end != lines.end() && end->top + end->height - top <= rect.height()) ++end;

    PrintedRichText part;
    part.layout = layout;
    part.rect = rect;
    part.from = top;
    part.to = std::min(std::prev(end)->top + std::prev(end)->height, top + rect.height());
    for (auto line = first; line != end; ++line)
        part.lines.push_back({line->text, QRectF(rect.left() + line->left, rect.top() + line->top - top,
                                                 line->width, line->height)});
    surface.printRichText(std::move(part));
    return end == lines.end() ? layout->length() : end->start;
}

void drawRichText(QPainter& painter, const PrintedRichText& part, double dotsPerTwipX, double dotsPerTwipY) {
    painter.save();
    painter.scale(dotsPerTwipX, dotsPerTwipY);
    painter.translate(part.rect.topLeft());
    part.layout->draw(painter, part.from, part.to);
    painter.restore();
}

}  // namespace vestaro
