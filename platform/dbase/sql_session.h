#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/field.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vestaro::dbase {

// A statement of the dialect, translated for SQLite.
struct TranslatedQuery {
    QString sql;         // SQLite text: "..." literals as '...', [names] and field names quoted
    QStringList tables;  // the tables the statement names, as spelled on disk
    // Set when the statement selects rows of one table without grouping, aggregates or DISTINCT:
    bool singleTable = false;
    QString keySql;       // the same statement returning only each row's record number
    QStringList columns;  // the fields it selects, in order, as spelled in the table ("*": all)
};

// One SQLite database over the tables of one folder: the "dbf" virtual-table module, the dialect's
// functions (datevalue, day, month, year, lcase, ucase, left, right, mid, len, and LIKE with Jet's
// * ? # [..] patterns) and the case- and accent-blind text collation are registered; a virtual
// table is attached for each table a statement names, on first use. The dialect's rules are told
// in jet_dialect.h; sql_functions.h tells what each function takes and returns.
class SqlSession {
public:
    // access: how the session's virtual tables open their files. Throws DbError.
    explicit SqlSession(const QString& folder, DbfTable::Access access = DbfTable::Access::ReadWrite);
    ~SqlSession();
    SqlSession(const SqlSession&) = delete;
    SqlSession& operator=(const SqlSession&) = delete;

    sqlite3* handle() const;
    const QString& folder() const;

    // The file of a table of the folder, found ignoring case ("budget" -> ".../Budget.dbf");
    // empty when there is none. Throws DbError for a name that is no plain file name.
    QString tablePath(const QString& name) const;

    // Translates a statement of the dialect and attaches the tables it names. Throws DbError on a
    // statement SQLite refuses or a table missing from the folder.
    TranslatedQuery translate(const QString& statement);

    // Prepares translated SQLite text and binds params to its "?" in order. Throws DbError.
    // The caller finalizes the statement (sqlite3_finalize).
    sqlite3_stmt* prepare(const QString& sqliteSql, const QVariantList& params = {});

    // The error of the last failed SQLite call (a sqlite3_step that did not return SQLITE_ROW or
    // SQLITE_DONE), in Italian, naming the statement.
    DbError lastError(const QString& statement) const;

    // A result column's value, with D columns as QDate and L columns as bool, other numbers as
    // double, texts as QString; Null as QVariant().
    static QVariant columnValue(sqlite3_stmt* statement, int column);
    // A result column as a field (name, and the type of the table's field when it is one). An
    // expression is Character (width 254) unless the current row holds a number there: Numeric.
    static FieldDef columnField(sqlite3_stmt* statement, int column);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace vestaro::dbase
