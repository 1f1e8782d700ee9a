#pragma once

#include <QString>
#include <QStringList>

namespace vestaro {

// The name rules of holders, chapters and items, shared by the ledger and the money flows.

// A name the ledger refuses to write or delete: empty, or beginning with a blank.
inline bool nome_nullo(const QString& name) { return name.isEmpty() || name.front() == QLatin1Char(' '); }

// Whether a typed name equals an entry of a list, both in lower case (holders, chapters, items).
inline bool nome_elencato(const QStringList& list, const QString& name) {
    const QString wanted = name.toLower();
    for (const QString& entry : list)
        if (entry.toLower() == wanted) return true;
    return false;
}

}  // namespace vestaro
