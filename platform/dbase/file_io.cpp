#include "platform/dbase/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace vestaro::dbase {

namespace {

FileStamp stampOfStat(const struct stat& st) {
    FileStamp stamp;
    stamp.size = st.st_size;
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = st.st_ino;
    stamp.device = st.st_dev;
    stamp.links = st.st_nlink;
    return stamp;
}

// A POSIX file descriptor; locks are open-file-description locks (F_OFD_SETLK), so they belong
// to this open file and are not dropped when some other descriptor of the file is closed.
class PosixFile final : public FileIo {
public:
    PosixFile(int fd, bool writable) : fd_(fd), writable_(writable) {}
    ~PosixFile() override { ::close(fd_); }

    qint64 size() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return fail(errno);
        return st.st_size;
    }

    qint64 read(qint64 offset, char* data, qint64 length) override {
        for (;;) {
            const ssize_t n = ::pread(fd_, data, static_cast<size_t>(length), offset);
            if (n >= 0) return n;
            if (errno != EINTR) return fail(errno);
        }
    }

    qint64 write(qint64 offset, const char* data, qint64 length) override {
        if (!writable_) return fail(EROFS);
        for (;;) {
            const ssize_t n = ::pwrite(fd_, data, static_cast<size_t>(length), offset);
            if (n >= 0) return n;
            if (errno != EINTR) return fail(errno);
        }
    }

    bool truncate(qint64 length) override {
        if (!writable_) return fail(EROFS) == 0;
        while (::ftruncate(fd_, length) != 0)
            if (errno != EINTR) return fail(errno) == 0;
        return true;
    }

    bool sync() override {
        if (::fsync(fd_) == 0) return true;
        return fail(errno) == 0;
    }

    bool tryLock(LockKind kind) override {
        struct flock lock {};
        lock.l_type = kind == LockKind::None ? F_UNLCK : (kind == LockKind::Shared ? F_RDLCK : F_WRLCK);
        lock.l_whence = SEEK_SET;
        // A read-only file can still be read under a shared lock; an exclusive one needs writing.
        if (kind == LockKind::Exclusive && !writable_) return fail(EROFS) == 0;
        for (;;) {
            if (::fcntl(fd_, F_OFD_SETLK, &lock) == 0) return true;
            if (errno == EINTR) continue;
            // A file system that keeps no locks (some network shares) is used without them, as
            // other dBASE programs use it, rather than being taken for a file always in use.
            if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS) return true;
            if (errno != EAGAIN && errno != EACCES) fail(errno);
            return false;
        }
    }

    bool setModified(qint64 nanoseconds) override {
        const struct timespec times[2] = {{0, UTIME_OMIT},
                                          {time_t(nanoseconds / 1000000000), long(nanoseconds % 1000000000)}};
        if (::futimens(fd_, times) == 0) return true;
        return fail(errno) == 0;
    }

    // Asked before every move of a result: the system call itself, which on x86-64 fills the C
    // library's struct stat as it is, skips the library's way through fstatat and its empty path.
    FileStamp stamp() override {
        struct stat st {};
#if defined(__linux__) && defined(__x86_64__)
        const int rc = int(::syscall(SYS_fstat, fd_, &st));
#else
        const int rc = ::fstat(fd_, &st);
#endif
        return rc == 0 ? stampOfStat(st) : FileStamp{};
    }

    QString errorText() const override { return error_; }

private:
    qint64 fail(int code) {
        error_ = systemError(code);
        return -1;
    }

    int fd_;
    bool writable_;  // opened for writing
    QString error_;
};

FileOpener& currentOpener() {
    static FileOpener opener;
    return opener;
}

}  // namespace

QString systemError(int code) {
    switch (code) {
        case ENOSPC:
            return QStringLiteral("disco pieno");
        case EDQUOT:
            return QStringLiteral("spazio disco assegnato esaurito");
        case EACCES:
        case EPERM:
            return QStringLiteral("accesso negato");
        case EROFS:
        case EBADF:
            return QStringLiteral("il file è di sola lettura");
        case ENOENT:
            return QStringLiteral("il file non esiste");
        case EEXIST:
            return QStringLiteral("il file esiste già");
        case EISDIR:
            return QStringLiteral("è una cartella");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("troppi file aperti");
        case ENOMEM:
            return QStringLiteral("memoria insufficiente");
        case EFBIG:
            return QStringLiteral("file troppo grande");
        case EIO:
            return QStringLiteral("errore di lettura o scrittura sul disco");
        default:
            return QStringLiteral("errore di sistema %1 (%2)")
                .arg(code)
                .arg(QString::fromLocal8Bit(std::strerror(code)));
    }
}

FileStamp stampOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? stampOfStat(st) : FileStamp{};
}

std::unique_ptr<FileIo> openPosixFile(const QString& path, OpenMode mode, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    bool writable = true;
    if (mode == OpenMode::CreateNew) {
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } else if (mode == OpenMode::ReadOnly) {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        writable = false;
    } else {
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            writable = false;
        }
    }
    if (fd < 0) {
        if (error)
            *error = mode == OpenMode::CreateNew && errno == ENOENT ? QStringLiteral("la cartella non esiste")
                                                                    : systemError(errno);
        return nullptr;
    }
    return std::make_unique<PosixFile>(fd, writable);
}

std::unique_ptr<FileIo> openFile(const QString& path, OpenMode mode, QString* error) {
    const FileOpener& opener = currentOpener();
    return opener ? opener(path, mode, error) : openPosixFile(path, mode, error);
}

void setFileOpener(FileOpener opener) { currentOpener() = std::move(opener); }

bool writeAll(FileIo& file, qint64 offset, const char* data, qint64 length) {
    qint64 done = 0;
    while (done < length) {
        const qint64 n = file.write(offset + done, data + done, length - done);
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

qint64 readFully(FileIo& file, qint64 offset, char* data, qint64 length) {
    qint64 done = 0;
    while (done < length) {
        const qint64 n = file.read(offset + done, data + done, length - done);
        if (n < 0) return -1;
        if (n == 0) break;
        done += n;
    }
    return done;
}

bool syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace vestaro::dbase
