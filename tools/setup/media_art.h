#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// The installed pictures, icons and clip frames, drawn with QPainter. Drawing text needs a
// QGuiApplication.
namespace vestaro::setup::art {

// Desktop picture behind the child windows.
QImage desktop();
// Picture of the introduction window.
QImage introduction();

enum class AreaSymbol { Book, Calendar, Bars, Scale, Coins };
// Background picture of an area: its title over a gradient and a symbol.
QImage area(const QString& title, QColor top, QColor bottom, AreaSymbol symbol);

// Small pictures on the button face colour (BMP has no transparency).
QImage check();
QImage face(bool happy);
QImage barChart();
QImage pieChart();
QImage coinArrow(bool income);
QImage arrow(QColor colour);
QImage playButton();
QImage stopButton(bool active);
QImage telephone(QColor colour);
QImage lantern();
QImage conditions();

// Icons with transparency.
QImage helpPointer();
QImage connection(bool connected);

enum class Motion { Across, Circle, Bounce, Rise, Zigzag, Spiral };
// Frames of a short clip: a title over a moving shape and a progress bar.
QList<QImage> clip(const QString& title, QColor top, QColor bottom, Motion motion, int frameCount);

constexpr int kClipWidth = 160;
constexpr int kClipHeight = 120;

}  // namespace vestaro::setup::art
