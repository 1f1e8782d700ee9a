#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace vestaro {

// The hover hints of every window follow one rule: one hint shows at a time in a window, only while
// the pointer is over its control (it goes when the pointer leaves, the control hides or is
// disabled), and it lies beside the control, inside the window, where it covers no other control
// the user may need.

// A light yellow hover hint, hidden until a control shows it. It lets every press through: a hint
// left over a control never takes the press meant for what lies beneath.
QLabel* etichetta_suggerimento(const QString& name, QWidget* parent);

// Shows `text` in `hint` beside `control`: under it, over it, at its right or at its left, the first
// place inside the hint's parent and its window that covers no other visible enabled control (the
// one that covers least when none is free). Every other hint of the window hides. An empty text
// shows no empty box: the hint hides.
void mostra_suggerimento(QLabel* hint, const QWidget* control, const QString& text);

}  // namespace vestaro
