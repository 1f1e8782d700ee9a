#include "tools/setup/media_art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace vestaro::setup::art {

namespace {

const QColor kButtonFace(192, 192, 192);
const QColor kInk(32, 32, 48);

QImage gradient(int width, int height, QColor top, QColor bottom) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, width * 0.3, height);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.fillRect(image.rect(), fill);
    return image;
}

QImage buttonFace(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kButtonFace);
    return image;
}

QImage clear(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QFont font(double pixelSize, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setBold(bold);
    return f;
}

// Text with a soft shadow, so that it reads on any part of a gradient.
void caption(QPainter& painter, const QRectF& box, const QString& text, double pixelSize, bool bold,
             QColor colour = Qt::white) {
    painter.setFont(font(pixelSize, bold));
    painter.setPen(QColor(0, 0, 0, 110));
    painter.drawText(box.translated(1, 1), Qt::AlignCenter, text);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
}

void bubbles(QPainter& painter, const QSize& size, int count, int seed) {
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double x = std::fmod(37.0 * (i + seed) * 1.618, 1.0) * size.width();
        const double y = std::fmod(53.0 * (i + 2 * seed) * 0.618, 1.0) * size.height();
        const double r = size.height() * (0.06 + 0.04 * ((i * 7 + seed) % 5));
        painter.setBrush(QColor(255, 255, 255, 18 + 4 * (i % 3)));
        painter.drawEllipse(QPointF(x, y), r, r);
    }
}

void drawBook(QPainter& painter, const QRectF& box) {
    const double w = box.width(), h = box.height();
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(QColor(250, 246, 232));
    QPainterPath left, right;
    left.moveTo(box.center().x(), box.top() + h * 0.1);
    left.quadTo(box.left() + w * 0.25, box.top(), box.left(), box.top() + h * 0.08);
    left.lineTo(box.left(), box.bottom() - h * 0.04);
    left.quadTo(box.left() + w * 0.25, box.bottom() - h * 0.12, box.center().x(), box.bottom());
    left.closeSubpath();
    right = QTransform().translate(box.center().x() * 2, 0).scale(-1, 1).map(left);
    painter.drawPath(left);
    painter.drawPath(right);
    painter.setPen(QPen(QColor(120, 120, 150), 1));
    for (int i = 1; i <= 4; ++i) {
        const double y = box.top() + h * (0.15 + 0.17 * i);
        painter.drawLine(QPointF(box.left() + w * 0.07, y),
                         QPointF(box.center().x() - w * 0.07, y + h * 0.02));
        painter.drawLine(QPointF(box.center().x() + w * 0.07, y + h * 0.02),
                         QPointF(box.right() - w * 0.07, y));
    }
}

void drawCalendar(QPainter& painter, const QRectF& box) {
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 6, 6);
    const QRectF band(box.left(), box.top(), box.width(), box.height() * 0.25);
    painter.setBrush(QColor(200, 40, 40));
    painter.drawRoundedRect(band, 6, 6);
    caption(painter, band, QStringLiteral("Gennaio"), band.height() * 0.6, true);
    painter.setPen(QPen(QColor(150, 150, 170), 1));
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 7; ++col) {
            const double cw = box.width() / 7, ch = box.height() * 0.75 / 4;
            const QRectF cell(box.left() + col * cw + 2, band.bottom() + row * ch + 2, cw - 4, ch - 4);
            painter.setBrush(col == 6 ? QColor(255, 220, 220) : QColor(235, 240, 250));
            painter.drawRect(cell);
        }
    }
}

void drawBars(QPainter& painter, const QRectF& box, bool outline) {
    const QColor colours[] = {QColor(220, 70, 60), QColor(240, 180, 40), QColor(60, 170, 90),
                              QColor(60, 120, 210)};
    const double heights[] = {0.35, 0.6, 0.45, 0.9};
    const double w = box.width() / 4;
    painter.setPen(outline ? QPen(kInk, 1) : QPen(Qt::NoPen));
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(colours[i]);
        const double h = box.height() * heights[i];
        painter.drawRect(QRectF(box.left() + i * w + w * 0.12, box.bottom() - h, w * 0.76, h));
    }
}

void drawScale(QPainter& painter, const QRectF& box) {
    const QPointF top(box.center().x(), box.top() + box.height() * 0.1);
    painter.setPen(QPen(QColor(90, 60, 20), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(top, QPointF(top.x(), box.bottom() - box.height() * 0.08));
    painter.drawLine(QPointF(box.left() + box.width() * 0.1, top.y() + box.height() * 0.05),
                     QPointF(box.right() - box.width() * 0.1, top.y() - box.height() * 0.02));
    painter.setBrush(QColor(230, 190, 80));
    painter.setPen(QPen(QColor(90, 60, 20), 2));
    painter.drawRect(QRectF(top.x() - box.width() * 0.18, box.bottom() - box.height() * 0.1,
                            box.width() * 0.36, box.height() * 0.08));
    const double panW = box.width() * 0.32;
    for (int side = 0; side < 2; ++side) {
        const double cx = side == 0 ? box.left() + box.width() * 0.18 : box.right() - box.width() * 0.18;
        const double cy = top.y() + box.height() * (side == 0 ? 0.45 : 0.38);
        painter.drawLine(QPointF(cx, cy - box.height() * 0.33), QPointF(cx - panW / 2, cy));
        painter.drawLine(QPointF(cx, cy - box.height() * 0.33), QPointF(cx + panW / 2, cy));
        painter.drawChord(QRectF(cx - panW / 2, cy - box.height() * 0.1, panW, box.height() * 0.2), 180 * 16,
                          180 * 16);
    }
}

void drawCoin(QPainter& painter, const QRectF& box, QColor colour) {
    painter.setPen(QPen(colour.darker(160), std::max(1.0, box.width() / 16)));
    QRadialGradient shine(box.center() - QPointF(box.width() / 5, box.height() / 5), box.width() * 0.7);
    shine.setColorAt(0, colour.lighter(150));
    shine.setColorAt(1, colour);
    painter.setBrush(shine);
    painter.drawEllipse(box);
}

void drawCoins(QPainter& painter, const QRectF& box) {
    const QColor gold(225, 180, 50);
    const double w = box.width() * 0.45, h = box.height() * 0.16;
    for (int stack = 0; stack < 2; ++stack) {
        const double x = box.left() + stack * box.width() * 0.5;
        const int count = stack == 0 ? 5 : 3;
        for (int i = 0; i < count; ++i)
            drawCoin(painter, QRectF(x, box.bottom() - h - i * h * 0.55, w, h), gold);
    }
    drawCoin(painter,
             QRectF(box.left() + box.width() * 0.28, box.top(), box.width() * 0.44, box.width() * 0.44),
             gold);
    caption(painter,
            QRectF(box.left() + box.width() * 0.28, box.top(), box.width() * 0.44, box.width() * 0.44),
            QStringLiteral("L."), box.width() * 0.18, true, QColor(110, 70, 10));
}

QPainterPath handset(const QRectF& box) {
    // A telephone receiver: two ear pieces joined by a curved grip.
    QPainterPath path;
    const double w = box.width(), h = box.height();
    path.moveTo(box.left() + w * 0.05, box.top() + h * 0.55);
    path.cubicTo(box.left() + w * 0.1, box.top() + h * 0.1, box.right() - w * 0.1, box.top() + h * 0.1,
                 box.right() - w * 0.05, box.top() + h * 0.55);
    path.lineTo(box.right() - w * 0.3, box.top() + h * 0.62);
    path.cubicTo(box.right() - w * 0.32, box.top() + h * 0.4, box.left() + w * 0.32, box.top() + h * 0.4,
                 box.left() + w * 0.3, box.top() + h * 0.62);
    path.closeSubpath();
    path.addRoundedRect(QRectF(box.left() + w * 0.25, box.top() + h * 0.6, w * 0.5, h * 0.3), w * 0.08,
                        w * 0.08);
    return path;
}

}  // namespace

QImage desktop() {
    QImage image = gradient(400, 300, QColor(10, 28, 74), QColor(30, 96, 140));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    bubbles(painter, image.size(), 9, 3);
    painter.setPen(QPen(QColor(240, 200, 90, 150), 2));
    QPainterPath wave;
    wave.moveTo(0, 210);
    wave.cubicTo(120, 160, 260, 260, 400, 200);
    painter.drawPath(wave);
    caption(painter, QRectF(0, 95, 400, 60), QStringLiteral("VESTARO R7"), 44, true,
            QColor(255, 255, 255, 220));
    caption(painter, QRectF(0, 150, 400, 30), QStringLiteral("i conti della famiglia"), 16, false,
            QColor(220, 230, 255));
    return image;
}

QImage introduction() {
    QImage image = gradient(240, 180, QColor(32, 51, 79), QColor(63, 124, 172));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    bubbles(painter, image.size(), 6, 5);
    QPainterPath house;
    house.moveTo(120, 28);
    house.lineTo(160, 62);
    house.lineTo(80, 62);
    house.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 110, 70));
    painter.drawPath(house);
    painter.setBrush(QColor(250, 240, 215));
    painter.drawRect(QRectF(88, 62, 64, 40));
    painter.setBrush(QColor(90, 60, 40));
    painter.drawRect(QRectF(113, 76, 14, 26));
    caption(painter, QRectF(0, 108, 240, 36), QStringLiteral("VESTARO R7"), 26, true);
    caption(painter, QRectF(0, 142, 240, 24), QStringLiteral("Benvenuti"), 14, false, QColor(220, 235, 255));
    return image;
}

QImage area(const QString& title, QColor top, QColor bottom, AreaSymbol symbol) {
    QImage image = gradient(256, 192, top, bottom);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    bubbles(painter, image.size(), 5, int(symbol) + 1);
    const QRectF box(78, 22, 100, 100);
    switch (symbol) {
        case AreaSymbol::Book:
            drawBook(painter, box.adjusted(-10, 10, 10, -10));
            break;
        case AreaSymbol::Calendar:
            drawCalendar(painter, box.adjusted(0, 5, 0, -5));
            break;
        case AreaSymbol::Bars:
            drawBars(painter, box, true);
            break;
        case AreaSymbol::Scale:
            drawScale(painter, box);
            break;
        case AreaSymbol::Coins:
            drawCoins(painter, box);
            break;
    }
    caption(painter, QRectF(0, 132, 256, 44), title, 22, true);
    return image;
}

QImage check() {
    QImage image = buttonFace(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 140, 40), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 24), QPointF(26, 8)}));
    return image;
}

QImage face(bool happy) {
    QImage image = buttonFace(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 1.5));
    painter.setBrush(happy ? QColor(255, 215, 40) : QColor(150, 190, 240));
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    painter.setBrush(kInk);
    painter.drawEllipse(QRectF(10, 10, 3.5, 4.5));
    painter.drawEllipse(QRectF(18.5, 10, 3.5, 4.5));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    if (happy)
        painter.drawArc(QRectF(9, 12, 14, 11), 200 * 16, 140 * 16);
    else
        painter.drawArc(QRectF(9, 19, 14, 10), 20 * 16, 140 * 16);
    return image;
}

QImage barChart() {
    QImage image = buttonFace(32, 32);
    QPainter painter(&image);
    drawBars(painter, QRectF(3, 4, 26, 24), true);
    painter.setPen(kInk);
    painter.drawLine(2, 28, 30, 28);
    return image;
}

QImage pieChart() {
    QImage image = buttonFace(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 1));
    const QRectF box(3, 3, 26, 26);
    const QColor colours[] = {QColor(220, 70, 60), QColor(240, 180, 40), QColor(60, 120, 210)};
    const int spans[] = {150, 130, 80};
    int at = 90;
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(colours[i]);
        painter.drawPie(box, at * 16, spans[i] * 16);
        at += spans[i];
    }
    return image;
}

QImage coinArrow(bool income) {
    QImage image = buttonFace(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawCoin(painter, QRectF(2, 8, 20, 20), QColor(225, 180, 50));
    const QColor colour = income ? QColor(20, 140, 40) : QColor(200, 30, 30);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    QPolygonF head = income ? QPolygonF({QPointF(24, 2), QPointF(31, 11), QPointF(17, 11)})
                            : QPolygonF({QPointF(24, 30), QPointF(31, 21), QPointF(17, 21)});
    painter.drawPolygon(head);
    painter.drawRect(QRectF(21.5, 10, 5, 12));
    return image;
}

QImage arrow(QColor colour) {
    QImage image = buttonFace(16, 16);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(140), 1));
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({QPointF(2, 5), QPointF(8, 5), QPointF(8, 1.5), QPointF(14.5, 8),
                                   QPointF(8, 14.5), QPointF(8, 11), QPointF(2, 11)}));
    return image;
}

QImage playButton() {
    QImage image = buttonFace(24, 22);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(10, 90, 20), 1));
    painter.setBrush(QColor(40, 190, 60));
    painter.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(19, 11), QPointF(7, 18)}));
    return image;
}

QImage stopButton(bool active) {
    QImage image = buttonFace(24, 22);
    QPainter painter(&image);
    painter.setPen(QPen(active ? QColor(120, 10, 10) : QColor(90, 90, 90), 1));
    painter.setBrush(active ? QColor(220, 40, 40) : QColor(140, 140, 140));
    painter.drawRect(QRectF(6.5, 5.5, 11, 11));
    return image;
}

QImage telephone(QColor colour) {
    QImage image = buttonFace(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(170), 1));
    painter.setBrush(colour);
    painter.drawPath(handset(QRectF(1, 2, 30, 28)));
    painter.setBrush(kButtonFace);
    for (int i = 0; i < 3; ++i) painter.drawEllipse(QPointF(11 + 5 * i, 23), 1.4, 1.4);
    return image;
}

QImage lantern() {
    QImage image = buttonFace(48, 48);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(24, 28), 20);
    glow.setColorAt(0, QColor(255, 240, 150));
    glow.setColorAt(1, kButtonFace);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(24, 28), 20, 20);
    painter.setPen(QPen(QColor(60, 50, 40), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(17, 2, 14, 12), 0, 180 * 16);
    painter.setBrush(QColor(60, 50, 40));
    painter.drawRect(QRectF(14, 8, 20, 4));
    painter.drawRect(QRectF(14, 40, 20, 4));
    painter.setBrush(QColor(255, 220, 90, 200));
    painter.drawRect(QRectF(16, 12, 16, 28));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 140, 20));
    QPainterPath flame;
    flame.moveTo(24, 18);
    flame.cubicTo(29, 26, 28, 34, 24, 35);
    flame.cubicTo(20, 34, 19, 26, 24, 18);
    painter.drawPath(flame);
    return image;
}

QImage conditions() {
    QImage image = gradient(320, 120, QColor(236, 244, 252), QColor(190, 212, 236));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font(96, true));
    painter.setPen(QColor(60, 110, 170, 60));
    painter.drawText(QRectF(190, 0, 130, 120), Qt::AlignCenter, QStringLiteral("%"));
    caption(painter, QRectF(10, 40, 200, 40), QStringLiteral("Condizioni"), 24, true, QColor(30, 60, 110));
    return image;
}

QImage helpPointer() {
    QImage image = clear(32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(1, 19), QPointF(5.5, 14.5), QPointF(9, 22),
                                   QPointF(12, 21), QPointF(8.5, 13.5), QPointF(14, 13.5)}));
    painter.setBrush(QColor(255, 220, 40));
    painter.drawEllipse(QRectF(15, 15, 16, 16));
    painter.setFont(font(13, true));
    painter.setPen(QColor(20, 40, 120));
    painter.drawText(QRectF(15, 15, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

QImage connection(bool connected) {
    QImage image = clear(32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = connected ? QColor(30, 160, 60) : QColor(200, 40, 40);
    painter.setPen(QPen(colour.darker(150), 1));
    painter.setBrush(colour);
    const double gap = connected ? 0 : 6;
    painter.drawRoundedRect(QRectF(2, 10, 10 - gap / 2, 12), 2, 2);
    painter.drawRect(QRectF(12 - gap / 2, 12.5, 4, 2.5));
    painter.drawRect(QRectF(12 - gap / 2, 17, 4, 2.5));
    painter.drawRoundedRect(QRectF(16 + gap / 2, 10, 14 - gap / 2, 12), 2, 2);
    if (!connected) {
        painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(12, 4), QPointF(20, 28));
    }
    return image;
}

QList<QImage> clip(const QString& title, QColor top, QColor bottom, Motion motion, int frameCount) {
    QList<QImage> frames;
    for (int i = 0; i < frameCount; ++i) {
        const double t = frameCount > 1 ? double(i) / (frameCount - 1) : 0;
        QImage image = gradient(kClipWidth, kClipHeight, top, bottom);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        double x = 0, y = 0;
        const double pi = std::numbers::pi;
        switch (motion) {
            case Motion::Across:
                x = 15 + 130 * t, y = 70;
                break;
            case Motion::Circle:
                x = 80 + 40 * std::cos(2 * pi * t), y = 65 + 22 * std::sin(2 * pi * t);
                break;
            case Motion::Bounce:
                x = 15 + 130 * t, y = 88 - 50 * std::abs(std::sin(3 * pi * t));
                break;
            case Motion::Rise:
                x = 80, y = 95 - 60 * t;
                break;
            case Motion::Zigzag:
                x = 15 + 130 * t, y = 65 + 20 * (std::fmod(4 * t, 1.0) < 0.5 ? 1 : -1);
                break;
            case Motion::Spiral:
                x = 80 + 45 * t * std::cos(4 * pi * t), y = 65 + 25 * t * std::sin(4 * pi * t);
                break;
        }
        painter.setPen(Qt::NoPen);
        QRadialGradient ball(QPointF(x - 3, y - 3), 12);
        ball.setColorAt(0, Qt::white);
        ball.setColorAt(1, top.lighter(170));
        painter.setBrush(ball);
        painter.drawEllipse(QPointF(x, y), 10, 10);
        caption(painter, QRectF(0, 6, kClipWidth, 30), title, 16, true);
        painter.setBrush(QColor(255, 255, 255, 60));
        painter.drawRect(QRectF(10, 108, 140, 5));
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRect(QRectF(10, 108, 140 * (i + 1) / double(frameCount), 5));
        frames.append(image);
    }
    return frames;
}

}  // namespace vestaro::setup::art
