#pragma once

#include <QDate>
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

// Every row of a query, its fields joined with "|": Null as "-", numbers as whole numbers, dates as
// yyyy-mm-dd.
inline QStringList righe_query(const std::shared_ptr<dbase::Connection>& db, const QString& sql) {
    QStringList out;
    auto rs = dbase::Dynaset::open(db, sql);
    for (; !rs->eof(); rs->moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const QVariant v = rs->value(i);
            if (!v.isValid())
                fields << QStringLiteral("-");
            else if (v.typeId() == QMetaType::Double)
                fields << QString::number(v.toDouble(), 'f', 0);
            else if (v.typeId() == QMetaType::QDate)
                fields << v.toDate().toString(Qt::ISODate);
            else
                fields << v.toString();
        }
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace vestaro::test
