#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"

namespace vestaro::test {

// Adds a row to a table of text fields, the values in field order; a null value leaves its field
// without value.
inline void addRow(const std::shared_ptr<dbase::Connection>& db, const QString& table,
                   const QStringList& values) {
    const auto rows = dbase::Dynaset::open(db, table);
    rows->addNew();
    for (int i = 0; i < values.size(); ++i)
        if (!values[i].isNull()) rows->setValue(i, values[i]);
    rows->update();
}

}  // namespace vestaro::test
