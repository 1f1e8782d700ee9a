#pragma once

// Small files that say an operation is under way in a folder (a transaction's journal, the note of a
// replacement): written whole under a work name, locked, synced, then given their name, so that the
// name never leads to a file that is incomplete or that its writer does not hold. Their writer holds
// the lock until it removes them; one that no live process holds was left by a process that died.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "platform/dbase/file_io.h"

namespace vestaro::dbase::held {

// The payload framed with magic, a SHA-256 of it and an end mark.
QByteArray seal(const QByteArray& magic, const QByteArray& payload);
// The payload of a framed file; nullopt when it is incomplete or damaged.
std::optional<QByteArray> unseal(const QByteArray& magic, const QByteArray& bytes);

// Writes bytes as the file at path, locked by the returned handle, after removing the work files of
// writers of that name that died before naming theirs. Waits at most the lock wait while
// a live process holds a file of that name; calls recover() when the one there is abandoned, then
// tries again. Throws DbError naming path.
std::unique_ptr<FileIo> publish(const QString& path, const QByteArray& bytes,
                                const std::function<void()>& recover);

// The file at path opened and locked when it exists and no live process holds it; null otherwise.
std::unique_ptr<FileIo> takeIfAbandoned(const QString& path);

// Waits for the file's lock (exclusive unless told) at most the lock wait; false when another
// process keeps a lock that conflicts.
bool lockWithin(FileIo& file, LockKind kind = LockKind::Exclusive);

// The whole file's bytes (empty when it cannot be read).
QByteArray readWhole(FileIo& file);

// Removes, in folder, the work files of published files whose writers died before naming them.
void removeAbandonedWork(const QString& folder, const QString& name);

}  // namespace vestaro::dbase::held
