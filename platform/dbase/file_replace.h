#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// Replacing a set of files of one folder as one change: a pack's table and memo file, a restore's
// tables, a copy over a table.
namespace vestaro::dbase {

// One file to put in place.
struct FileReplacement {
    QString target;  // the file replaced (an existing file of that name found ignoring case), or created
    QString source;  // the new content's file; empty: content holds the bytes
    bool moveSource = false;  // source is a work file of the same file system, renamed into place
    QByteArray content;       // the new bytes when there is no source
};

// Puts every target in place, or none: each new file is written completely and synced first
// (copied beside its target unless moved), the originals are kept until every rename is done, and
// a failure at any point puts every original back. A process killed at any point leaves all the
// old files or all the new ones: a note beside the targets, written before anything changes, lets
// the next open undo what a dead process left half done (see recoverReplacement).
//
// Each target's table is held exclusively against other processes until the change is final, and
// so is each new file from before it takes its name: no other process writes a file that a crash
// could still take back. Refuses (DbError "file già in uso") a target that is a table open in this
// process, or that another process holds beyond the lock wait; at once a table this process may not
// write. held: the tables (their .dbf files) whose exclusive lock the caller holds through their
// open DbfTable (a pack): those are neither refused as open nor locked again. Throws DbError when a
// file cannot be read or written; the targets are then as they were (or, when an original cannot be
// put back at once, the note stays and the next open puts it back). Targets must share one folder.
void replaceFiles(const QList<FileReplacement>& files, const QStringList& held = {});

// Name of the note of a replacement under way in a folder, and the suffixes of its work files.
inline constexpr char kReplaceNote[] = ".vestaro-replace";
inline constexpr char kNewSuffix[] = ".vestaro-new";
inline constexpr char kOldSuffix[] = ".vestaro-old";

// Undoes a replacement of the folder that no live process holds, then removes the folder's work
// files of replacements when none is under way. Throws DbError when an original cannot be put back.
void recoverReplacement(const QString& folder);

// True when the folder holds a replacement note that no live process holds.
bool replacementAbandoned(const QString& folder);

// The calls that give files their names in a replacement and in its undoing: link(from, to) and
// rename(from, to) as the system makes them. Tests put their own in place to fail or stop at one
// step; each returns 0, or -1 with errno set. An empty function puts the system's calls back.
enum class NamingCall { Link, Rename };
using FileNamer = std::function<int(NamingCall call, const QByteArray& from, const QByteArray& to)>;
void setFileNamer(FileNamer namer);

}  // namespace vestaro::dbase
