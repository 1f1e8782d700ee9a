#include "platform/dbase/held_file.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <chrono>

#include "platform/dbase/db_error.h"
#include "platform/dbase/table_access.h"

namespace vestaro::dbase::held {

namespace {

const QByteArray kEnd = QByteArrayLiteral("END!");

QString workPrefix(const QString& name) { return name + u'-'; }

}  // namespace

QByteArray seal(const QByteArray& magic, const QByteArray& payload) {
    QByteArray bytes = magic;
    QDataStream out(&bytes, QIODevice::Append);
    out.setVersion(QDataStream::Qt_6_0);
    out << payload << QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
    bytes.append(kEnd);
    return bytes;
}

std::optional<QByteArray> unseal(const QByteArray& magic, const QByteArray& bytes) {
    if (!bytes.startsWith(magic) || !bytes.endsWith(kEnd)) return std::nullopt;
    QDataStream in(bytes.mid(magic.size(), bytes.size() - magic.size() - kEnd.size()));
    in.setVersion(QDataStream::Qt_6_0);
    QByteArray payload, hash;
    in >> payload >> hash;
    if (in.status() != QDataStream::Ok || !in.atEnd() ||
        hash != QCryptographicHash::hash(payload, QCryptographicHash::Sha256))
        return std::nullopt;
    return payload;
}

bool lockWithin(FileIo& file, LockKind kind) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockWait());
    int pause = 1;
    while (!file.tryLock(kind)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QThread::msleep(pause);
        pause = std::min(pause * 2, 50);
    }
    return true;
}

std::unique_ptr<FileIo> takeIfAbandoned(const QString& path) {
    std::unique_ptr<FileIo> file = openFile(path, OpenMode::Existing, nullptr);
    if (!file || !file->tryLock(LockKind::Exclusive)) return nullptr;
    return file;
}

QByteArray readWhole(FileIo& file) {
    const qint64 size = file.size();
    if (size <= 0) return {};
    QByteArray bytes(size, '\0');
    const qint64 n = readFully(file, 0, bytes.data(), size);
    bytes.resize(std::max<qint64>(n, 0));
    return bytes;
}

std::unique_ptr<FileIo> publish(const QString& path, const QByteArray& bytes,
                                const std::function<void()>& recover) {
    static int counter = 0;
    const QString folder = QFileInfo(path).absolutePath();
    // A writer killed before naming its file left the work file; nothing else would ever remove it.
    removeAbandonedWork(folder, QFileInfo(path).fileName());
    QString work, why;
    std::unique_ptr<FileIo> file;
    const auto fail = [&](const QString& reason) {
        file.reset();
        QFile::remove(work);
        throw DbError(QStringLiteral("Impossibile scrivere il file \"%1\": %2.")
                          .arg(QDir::toNativeSeparators(path), reason));
    };
    // Until it is locked, another process's recovery may take the new work file for a dead
    // writer's and remove it: then it is made again under another name.
    for (int attempt = 1;; ++attempt) {
        work = workPrefix(path) + QStringLiteral("%1-%2").arg(::getpid()).arg(++counter);
        file = openFile(work, OpenMode::CreateNew, &why);
        if (!file) fail(why);
        if (file->tryLock(LockKind::Exclusive) && stampOf(work).sameFile(file->stamp())) break;
        if (attempt == 10) fail(QStringLiteral("il file è bloccato"));
        file.reset();
    }
    if (!writeAll(*file, 0, bytes.constData(), bytes.size()) || !file->sync()) fail(file->errorText());

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockWait());
    int pause = 1;
    for (;;) {
        if (::link(QFile::encodeName(work).constData(), QFile::encodeName(path).constData()) == 0) break;
        if (errno != EEXIST) fail(systemError(errno));
        // One is there: its writer is still at work, or died and left it to be undone.
        if (takeIfAbandoned(path)) {
            try {
                recover();
            } catch (const DbError& error) {
                fail(error.message());
            }
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            fail(QStringLiteral("un'altra operazione è in corso sulla cartella"));
        QThread::msleep(pause);
        pause = std::min(pause * 2, 50);
    }
    QFile::remove(work);
    if (!syncFolder(folder)) fail(QStringLiteral("la cartella non si aggiorna"));
    return file;
}

void removeAbandonedWork(const QString& folder, const QString& name) {
    const QString prefix = workPrefix(name);
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (!entry.startsWith(prefix)) continue;
        const QString path = QDir(folder).filePath(entry);
        // Removed under its lock, so that a writer that locks it after that finds it gone.
        if (const std::unique_ptr<FileIo> abandoned = takeIfAbandoned(path)) QFile::remove(path);
    }
}

}  // namespace vestaro::dbase::held
