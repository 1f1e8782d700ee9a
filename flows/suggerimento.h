#pragma once

#include <QLabel>
#include <QString>
#include <vector>

namespace vestaro {

// The light yellow hint of a row of buttons. It is a child of `area` but in none of its layouts:
// showing it must neither squeeze the fields nor move a button away from the pointer.
QLabel* pannello_suggerimento(const QString& name, QWidget* area);

// Shows `text` in `hint` next to the row of `buttons` (descendants of the hint's parent): under
// them, else beside or over them, whichever first lies whole inside the parent; it never covers
// a button of the row.
void mostra_suggerimento(QLabel* hint, const QString& text, const std::vector<const QWidget*>& buttons);

}  // namespace vestaro
