#pragma once

// Tables of another program, written by an independent dBASE III writer: Debian's python3-dbf,
// through /usr/bin/python3.

#include <QList>
#include <QString>
#include <QVariant>

namespace vestaro::test {

// One table: its file name ("agesca.dbf"), its fields as python-dbf spells them
// ("scadenza D; argom C(40); note M"), and its rows, each value a QString, a double, a QDate, a bool
// or an invalid QVariant for none.
struct ForeignTable {
    QString file;
    QString fields;
    QList<QVariantList> rows;
};

// Writes the tables into the folder (made when missing) in one run of the writer, with the
// Windows-1252 code page. Fails the test when the writer fails.
void writeForeignTables(const QString& folder, const QList<ForeignTable>& tables);

}  // namespace vestaro::test
