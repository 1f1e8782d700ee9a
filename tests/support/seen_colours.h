#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;
class QWindow;

namespace vestaro::test {

// The colours a user sees on a piece of text: the text and background colours the widgets resolved,
// and the contrast of the text's rendered pixels against the background it is rendered on.
struct SeenColours {
    QColor text;            // the text widget's WindowText, as its palette or style sheet resolved it
    QColor background;      // the window's Window colour
    double contrast = 1.0;  // WCAG ratio, 1 (invisible) to 21 (black on white); 4.5 is readable
};

// A colour's "#rrggbb", as tests compare and print it.
inline std::string nameOf(const QColor& colour) { return colour.name().toStdString(); }

// The colours of text (a widget inside window) as window renders them now.
SeenColours seenColours(QWidget& window, QWidget& text);

// The WCAG contrast ratio of two colours.
double contrastRatio(const QColor& a, const QColor& b);

// A real message box as it was on screen.
struct SeenBox {
    QString text;
    SeenColours colours;
    QRect geometry;                      // the box's frame on the screen
    QWindow* transientParent = nullptr;  // the window the window manager keeps it above
    bool applicationModal = false;
};

// Runs show with the program's own message service in force (whatever service a test installed),
// reads the first message box that comes up, closes it and returns what was seen; nullopt when no
// box came up within five seconds.
std::optional<SeenBox> nextRealBox(const std::function<void()>& show);

}  // namespace vestaro::test
