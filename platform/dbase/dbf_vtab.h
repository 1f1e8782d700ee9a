#pragma once

#include <QString>
#include <optional>

#include "platform/dbase/dbf_table.h"
#include "platform/dbase/field.h"

struct sqlite3;

namespace vestaro::dbase {

// The collation of C and M columns: case and accents ignored ("Città" = "citta").
inline constexpr char kTextCollation[] = "VNOCASE";

// Registers the "dbf" virtual-table module on the connection, its tables opened with the access
// given; returns the SQLite result code.
int registerDbfModule(sqlite3* db, DbfTable::Access access = DbfTable::Access::ReadWrite);

// A name as an SQL "quoted" identifier, its double quotes doubled.
QString quoteName(const QString& name);

// The statement that attaches the table file at path as temp."name".
QString attachDbfStatement(const QString& name, const QString& path);

// The SQL type a column of the module declares for a field ("TEXT(25)", "REAL(12,2)", "DATE",
// "BOOLEAN", "MEMO TEXT"), and the field type, width and decimals read back from it (the name
// is left empty); nullopt for any other declared type.
QString declaredType(const FieldDef& field);
std::optional<FieldDef> fieldOfDeclaredType(const char* declared);

}  // namespace vestaro::dbase
