#pragma once

#include <QString>

// What a process that died left half done in a folder of tables: a transaction's journal, a
// replacement of files. Checked before a table of the folder is locked or read afresh.
namespace vestaro::dbase {

// True when the folder holds a journal or a replacement note (a look at each name, no more).
bool mayNeedRecovery(const QString& folder);

// True when one of them is there and no live process holds it.
bool recoveryPending(const QString& folder);

// Plays back an abandoned journal, undoes an abandoned replacement and removes leftover work files.
// Does nothing for an operation whose process still runs. Throws DbError when a file it must put back
// is held by another process beyond the lock wait, or cannot be written.
void recoverFolder(const QString& folder);

}  // namespace vestaro::dbase
