#pragma once

#include <sqlite3.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/sql_session.h"
#include "tests/support/temp_folder.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace vestaro::dbase::test {

// Accented test texts are written in the source's UTF-8.
inline QString u8(const char* text) { return QString::fromUtf8(text); }

// Writes a table file with the given rows (values by field index; deleted: record numbers to mark).
inline void makeTable(const vestaro::test::TempFolder& folder, const QString& fileName,
                      const FieldList& fields, const QList<QVariantList>& rows,
                      const QList<quint32>& deleted = {}) {
    const QString path = folder.file(fileName);
    DbfTable::create(path, fields);
    auto table = DbfTable::open(path);
    for (const QVariantList& row : rows) table->append(row);
    for (quint32 recno : deleted) table->markDeleted(recno);
    table->flush();
}

inline QDate day(int year, int month, int d) { return QDate(year, month, d); }

// A value as the tests write it: NULL, ISO dates, T/F, numbers without trailing zeros.
inline QString render(const QVariant& value) {
    if (!value.isValid()) return QStringLiteral("NULL");
    switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate().toString(Qt::ISODate);
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        case QMetaType::Double:
            return QString::number(value.toDouble(), 'g', 15);
        default:
            return value.toString();
    }
}

// The rows of a statement of the dialect.
struct Result {
    QStringList names;
    QList<QVariantList> rows;
    int changes = 0;

    // The rows as "a|b|c" texts of the named columns (all columns when none is named).
    QStringList show(const QStringList& columns = {}) const {
        QList<int> indexes;
        for (const QString& column : columns) {
            int found = -1;
            for (int i = 0; i < names.size() && found < 0; ++i)
                if (names[i].compare(column, Qt::CaseInsensitive) == 0) found = i;
            indexes.append(found);
        }
        if (columns.isEmpty())
            for (int i = 0; i < names.size(); ++i) indexes.append(i);
        QStringList lines;
        for (const QVariantList& row : rows) {
            QStringList cells;
            for (int index : indexes)
                cells.append(index < 0 ? QStringLiteral("?") : render(row.value(index)));
            lines.append(cells.join(u'|'));
        }
        return lines;
    }
};

inline Result run(SqlSession& session, const QString& statement, const QVariantList& params = {}) {
    const TranslatedQuery query = session.translate(statement);
    sqlite3_stmt* compiled = session.prepare(query.sql, params);
    Result result;
    for (int c = 0; c < sqlite3_column_count(compiled); ++c)
        result.names.append(QString::fromUtf8(sqlite3_column_name(compiled, c)));
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(compiled)) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(compiled); ++c)
            row.append(SqlSession::columnValue(compiled, c));
        result.rows.append(row);
    }
    if (rc != SQLITE_DONE) {
        const DbError error = session.lastError(statement);
        sqlite3_finalize(compiled);
        throw error;
    }
    result.changes = sqlite3_changes(session.handle());
    sqlite3_finalize(compiled);
    return result;
}

}  // namespace vestaro::dbase::test
