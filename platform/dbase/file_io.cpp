#include "platform/dbase/file_io.h"

#include <QFile>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vestaro::dbase {

namespace {

FileStamp stampOfStat(const struct stat& st)
{
    FileStamp stamp;
    stamp.size = st.st_size;
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = st.st_ino;
    stamp.device = st.st_dev;
    return stamp;
}

// The reason of a failed call, in the user's language.
QString systemError(int code)
{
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
        return QStringLiteral("errore di sistema %1 (%2)").arg(code).arg(QString::fromLocal8Bit(std::strerror(code)));
    }
}

// A file descriptor with a MAP_SHARED read-only view: writes go through pwrite, and the page
// cache makes them visible in the view at once.
class PosixFile final : public FileIo {
public:
    PosixFile(int fd, bool writable) : fd_(fd), writable_(writable) {}
    ~PosixFile() override
    {
        unmap();
        ::close(fd_);
    }

    qint64 size() override
    {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return fail(errno);
        return st.st_size;
    }

    qint64 read(qint64 offset, char* data, qint64 length) override
    {
        for (;;) {
            const ssize_t n = ::pread(fd_, data, static_cast<size_t>(length), offset);
            if (n >= 0) return n;
            if (errno != EINTR) return fail(errno);
        }
    }

    qint64 write(qint64 offset, const char* data, qint64 length) override
    {
        if (!writable_) return fail(EROFS);
        for (;;) {
            const ssize_t n = ::pwrite(fd_, data, static_cast<size_t>(length), offset);
            if (n >= 0) return n;
            if (errno != EINTR) return fail(errno);
        }
    }

    const char* map(qint64 capacity) override
    {
        unmap();
        if (capacity <= 0) capacity = 1;
        void* view = ::mmap(nullptr, static_cast<size_t>(capacity), PROT_READ, MAP_SHARED, fd_, 0);
        if (view == MAP_FAILED) {
            fail(errno);
            return nullptr;
        }
        view_ = view;
        capacity_ = capacity;
        return static_cast<const char*>(view_);
    }

    FileStamp stamp() override
    {
        struct stat st {};
        return ::fstat(fd_, &st) == 0 ? stampOfStat(st) : FileStamp{};
    }

    QString errorText() const override { return error_; }

private:
    qint64 fail(int code)
    {
        error_ = systemError(code);
        return -1;
    }
    void unmap()
    {
        if (view_) ::munmap(view_, static_cast<size_t>(capacity_));
        view_ = nullptr;
    }

    int fd_;
    bool writable_;  // opened for writing
    void* view_ = nullptr;
    qint64 capacity_ = 0;
    QString error_;
};

FileOpener& currentOpener()
{
    static FileOpener opener;
    return opener;
}

}  // namespace

FileStamp stampOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? stampOfStat(st) : FileStamp{};
}

std::unique_ptr<FileIo> openPosixFile(const QString& path, OpenMode mode, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    bool writable = true;
    if (mode == OpenMode::CreateNew) {
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

std::unique_ptr<FileIo> openFile(const QString& path, OpenMode mode, QString* error)
{
    const FileOpener& opener = currentOpener();
    return opener ? opener(path, mode, error) : openPosixFile(path, mode, error);
}

void setFileOpener(FileOpener opener) { currentOpener() = std::move(opener); }

}  // namespace vestaro::dbase
