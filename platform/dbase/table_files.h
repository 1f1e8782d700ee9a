#pragma once

#include <QString>

namespace vestaro::dbase {

// The .dbf file of a table of a folder ("budget" -> ".../Budget.dbf"), found as
// vestaro::findFileIgnoringCase finds a file; empty when the folder has none.
// Throws DbError naming the table when its name is no plain file name (empty, or holding "/", "\",
// ".." or NUL), so that no table name reaches a file outside its folder.
QString findTableFile(const QString& folder, const QString& table);

// The key of a file in the engine's registers: its canonical path, or its absolute one while it is
// missing.
QString fileKey(const QString& path);

}  // namespace vestaro::dbase
