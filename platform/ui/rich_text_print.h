#pragma once

#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "platform/ui/print_surface.h"

class QPainter;
class QImage;
class QTextDocument;

namespace vestaro {

// A rich text (a letter) laid out for the printer: a copy of the document at a width in twips, its
// fonts measured at 1440 dots to the inch, so that its lines break where they will on paper.
class RichTextLayout {
public:
    // One line of the laid-out text; positions in twips from the text's top-left corner.
    struct Line {
        int start = 0;  // the position of its first character in the document
        double top = 0;
        double height = 0;
        double left = 0;   // where its first character stands (the alignment moves it)
        double width = 0;  // the width of its text
        QString text;      // its characters, without the blanks at its end
    };

    RichTextLayout(const QTextDocument& document, double width);
    ~RichTextLayout();
    RichTextLayout(const RichTextLayout&) = delete;
    RichTextLayout& operator=(const RichTextLayout&) = delete;

    double width() const { return width_; }
    // Every line, in order; an empty document has one empty line.
    const std::vector<Line>& lines() const { return lines_; }
    // The position after the text's last character.
    int length() const { return length_; }

    // Paints the text between from and to (twips from its top) with that band's top at the painter's
    // origin, the painter's units being twips.
    void draw(QPainter& painter, double from, double to) const;

private:
    double width_;
    std::unique_ptr<QTextDocument> document_;
    std::unique_ptr<QImage> device_;  // 1440 dots to the inch: the layout's measures are twips
    std::vector<Line> lines_;
    // Each line as its block's layout holds it, and where that layout stands.
    struct Drawn {
        QTextLine line;
        QPointF origin;
    };
    std::vector<Drawn> drawn_;
    int length_ = 0;
};

// Prints a laid-out text on the surface's current page inside a rectangle (twips in the printable
// area), from the line that holds the position from: the whole lines that the rectangle's height
// takes, and at least one, so that a line taller than the rectangle still goes on a page of its own
// (cut at the rectangle's bottom). Returns the position of the first character left for the next
// page, or the text's length when none is left: the result is always past from while text is left.
int formatRange(PrintSurface& surface, const std::shared_ptr<const RichTextLayout>& layout,
                const QRectF& rect, int from);

// Draws a page's part of a rich text on a painter whose units are printer dots (dots per twip given).
void drawRichText(QPainter& painter, const PrintedRichText& part, double dotsPerTwipX, double dotsPerTwipY);

}  // namespace vestaro
