#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace vestaro {

// What the stand-ins for windows whose work comes later are made of: each shows its caption and
// keeps the opening and closing handshakes the frame relies on.

// A caption centred and wrapped in the window.
QLabel* captionLabel(const QString& text, QWidget* parent);

// The window's background by palette: a style sheet would reach every dialog opened over it.
void sfondo(QWidget* window, const QColor& colour);

// A plain window named by the item that opens it, for a window whose work comes later.
void mostra_segnaposto(const QString& itemCaption);

}  // namespace vestaro
