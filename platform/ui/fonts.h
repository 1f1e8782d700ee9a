#pragma once

#include <QFont>
#include <QString>

namespace vestaro {

// The font a report names ("Courier" 12, "Courier New" 9.75, "Times New Roman" 12 bold), for the
// screen or the printer. The family keeps the name asked for; a Courier or a Times that is not
// installed is drawn with an installed font of the same kind (fixed-width or serif), so the columns
// of a report line up whatever fonts the machine has.
QFont reportFont(const QString& name, double points, bool bold = false);

// The installed family a report font's name is drawn with: the name itself when installed,
// otherwise the fixed-width or serif family standing in for it; another name comes back unchanged.
QString reportFamily(const QString& name);

}  // namespace vestaro
