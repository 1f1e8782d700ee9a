#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/dbase/file_io.h"

// The rollback journal of a transaction: beside the tables of one folder, the size each file had
// before and the old bytes of every place the transaction overwrites, written completely and synced
// before any table is touched. Its writer holds a lock on it until it removes it; a journal nobody
// holds is left by a process that died, and playing it back puts the files as they were.
//
// A transaction over several folders writes one journal per folder naming a master journal; the
// master's removal is the moment it commits. A journal whose master is gone belongs to an operation
// that committed and is simply removed.
namespace vestaro::dbase::journal {

inline constexpr char kJournalName[] = ".vestaro-journal";
inline constexpr char kMasterName[] = ".vestaro-master";

// What the journal restores of one file of its folder.
struct FileUndo {
    QString name;                                 // file name in the journal's folder
    qint64 size = 0;                              // its length before
    QList<std::pair<qint64, QByteArray>> ranges;  // offset and the bytes there before
};

// A journal written and synced, held by this process.
class Journal {
public:
    // Writes the journal of folder (or the master journal, when files is empty and journals lists
    // the folder journals' paths). Throws DbError when it cannot be written, or when another live
    // process holds one there beyond the lock wait.
    Journal(const QString& folder, const QList<FileUndo>& files, const QString& master = {},
            const QStringList& journals = {});
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    const QString& path() const { return path_; }
    // Puts every file back as the journal says (a commit that failed), then removes the journal.
    // held: files of the journal the caller has open and locked, by path, written through as they
    // are (another open of them would wait for the caller's own lock). Throws DbError when a file
    // cannot be written back.
    void playBack(const QMap<QString, FileIo*>& held = {});
    // Removes the journal and syncs its folder.
    void remove();

private:
    QString path_;
    QString folder_;
    std::unique_ptr<FileIo> file_;
    QList<FileUndo> files_;
};

// Plays back a journal of folder that no live process holds, removes one that is incomplete or
// whose transaction committed, and removes a master journal none of whose journals is left. Throws
// DbError when a table it must put back is held by another process beyond the lock wait.
void recover(const QString& folder);

// True when folder holds a journal or master journal that no live process holds.
bool abandoned(const QString& folder);

}  // namespace vestaro::dbase::journal
