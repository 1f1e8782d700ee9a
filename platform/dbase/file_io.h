#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace vestaro::dbase {

// Identity and state of a file on disk, to notice a change made by someone else.
struct FileStamp {
    qint64 size = -1;      // -1: the file does not exist
    qint64 modified = 0;   // modification time, nanoseconds
    quint64 inode = 0;     // identity on its device
    quint64 device = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path (size -1 when there is none).
FileStamp stampOf(const QString& path);

// The engine's access to one open file: positioned reads and writes, and an optional read-only
// view of its bytes. Tests wrap it to hand the engine short reads and failed writes.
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
    // A read-only view of the first capacity bytes (beyond the end of the file only address space),
    // kept current with every write; replaces the previous view. nullptr when the file cannot be
    // mapped: the caller then keeps its own copy.
    virtual const char* map(qint64 capacity) = 0;
    // The open file's stamp (as stampOf gives for its path while the name still leads to it).
    virtual FileStamp stamp() = 0;
    // Why the last call failed, for the user.
    virtual QString errorText() const = 0;
};

enum class OpenMode {
    Existing,   // read-write, or read-only when the file may not be written
    CreateNew,  // a new file, read-write; fails when it exists
};

// Opens a file the way the engine does (the default: a POSIX file mapped with mmap). Returns
// nullptr on failure, with the reason in *error.
using FileOpener = std::function<std::unique_ptr<FileIo>(const QString& path, OpenMode mode, QString* error)>;
std::unique_ptr<FileIo> openFile(const QString& path, OpenMode mode, QString* error);
std::unique_ptr<FileIo> openPosixFile(const QString& path, OpenMode mode, QString* error);
// Replaces the opener for every later open (tests); an empty function restores the default.
void setFileOpener(FileOpener opener);

}  // namespace vestaro::dbase
