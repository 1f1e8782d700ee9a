#pragma once

#include <QStringList>
#include <memory>

#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"

namespace vestaro::test {

// Every record of the address book, in record order: name, title, work address, home address and
// notes joined with "|", a field without value as "-".
inline QStringList righe_rubrica(const std::shared_ptr<dbase::Connection>& db) {
    QStringList out;
    const auto rs = dbase::Dynaset::open(db, QStringLiteral("rubrica"));
    for (; !rs->eof(); rs->moveNext()) {
        QStringList fields;
        for (const char* f : {"nome", "titolo", "wind", "hind", "note"}) {
            const QVariant v = rs->value(QLatin1String(f));
            fields << (v.isValid() ? v.toString() : QStringLiteral("-"));
        }
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace vestaro::test
