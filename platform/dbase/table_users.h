#pragma once

#include <QString>
#include <QStringList>

namespace vestaro::dbase::table_users {

// The process-wide register of which connection uses which table file, that keeps exclusive
// connections apart from every other one, table by table.

// A new owner key, one per connection.
quint64 newOwner();

// Checks that the owner may use every file of files (canonical paths; names are the tables' names for the
// message): an exclusive owner none that another owner uses, a shared owner none that an exclusive owner
// uses. Throws DbError, registering nothing, on the first refused file.
void check(quint64 owner, bool exclusive, const QStringList& files, const QStringList& names);

// check, then registers the owner as a user of every file until release.
void acquire(quint64 owner, bool exclusive, const QStringList& files, const QStringList& names);

// Forgets every file the owner uses.
void release(quint64 owner);

}  // namespace vestaro::dbase::table_users
