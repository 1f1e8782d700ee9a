#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace vestaro::dbase {

// Identity and state of a file on disk, to notice a change made by someone else.
struct FileStamp {
    qint64 size = -1;     // -1: the file does not exist
    qint64 modified = 0;  // modification time, nanoseconds
    quint64 inode = 0;    // identity on its device
    quint64 device = 0;
    quint64 links = 0;  // names the file has; 0 for an open file whose name now leads elsewhere

    // The same file in the same state (the count of its names aside).
    bool operator==(const FileStamp& other) const {
        return size == other.size && modified == other.modified && sameFile(other);
    }
    // The same file (not a copy put in its place), whatever its content.
    bool sameFile(const FileStamp& other) const { return inode == other.inode && device == other.device; }
};

// The stamp of the file at path (size -1 when there is none).
FileStamp stampOf(const QString& path);

// Advisory locks between processes: shared to read, exclusive to write. Locks belong to the open
// file (not to the process), so two opens of one file lock against each other even in one process.
enum class LockKind { None, Shared, Exclusive };

// The engine's access to one open file: positioned reads and writes. Tests wrap it to hand the
// engine short reads and failed writes.
class FileIo {
public:
    virtual ~FileIo() = default;

    // Current size in bytes; -1 when it cannot be known.
    virtual qint64 size() = 0;
    // Reads up to length bytes at offset; returns the bytes read (fewer near the end or on a short
    // read, 0 at the end), -1 on failure.
    virtual qint64 read(qint64 offset, char* data, qint64 length) = 0;
    // Writes up to length bytes at offset, growing the file; returns the bytes written (possibly
    // fewer), -1 on failure (errorText() then says why).
    virtual qint64 write(qint64 offset, const char* data, qint64 length) = 0;
    // Cuts or extends the file to length bytes; false on failure.
    virtual bool truncate(qint64 length) = 0;
    // Waits until every write reached the disk; false on failure.
    virtual bool sync() = 0;
    // Takes, changes or (LockKind::None) drops this file's lock without waiting; false when
    // another open of the file holds a lock that conflicts. On a file system that keeps no locks
    // it does nothing and says true.
    virtual bool tryLock(LockKind kind) = 0;
    // Sets the modification time (nanoseconds); false on failure.
    virtual bool setModified(qint64 nanoseconds) = 0;
    // The open file's stamp (as stampOf gives for its path while the name still leads to it).
    virtual FileStamp stamp() = 0;
    // Why the last call failed, for the user.
    virtual QString errorText() const = 0;
};

enum class OpenMode {
    Existing,   // read-write, or read-only when the file may not be written
    CreateNew,  // a new file, read-write; fails when it exists
    ReadOnly,   // an existing file, for reading only, whatever its permissions
};

// Opens a file the way the engine does (the default: a POSIX file). Returns nullptr on failure,
// with the reason in *error.
using FileOpener = std::function<std::unique_ptr<FileIo>(const QString& path, OpenMode mode, QString* error)>;
std::unique_ptr<FileIo> openFile(const QString& path, OpenMode mode, QString* error);
std::unique_ptr<FileIo> openPosixFile(const QString& path, OpenMode mode, QString* error);
// Replaces the opener for every later open (tests); an empty function restores the default.
void setFileOpener(FileOpener opener);

// The reason of a failed system call (an errno value), in the user's language.
QString systemError(int code);

// Writes all of data at offset, going on after short writes; false on failure.
bool writeAll(FileIo& file, qint64 offset, const char* data, qint64 length);
// Reads up to length bytes at offset, going on after short reads until the end of the file;
// returns the bytes read, -1 on failure.
qint64 readFully(FileIo& file, qint64 offset, char* data, qint64 length);

// Syncs a folder, so that files created, renamed or removed in it stay so after a crash.
bool syncFolder(const QString& folder);

}  // namespace vestaro::dbase
