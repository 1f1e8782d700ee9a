#include "platform/dbase/journal.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include "platform/dbase/db_error.h"
#include "platform/dbase/held_file.h"
#include "platform/dbase/table_access.h"

namespace vestaro::dbase::journal {

namespace {

const QByteArray kMagic = QByteArrayLiteral("VTRJNL01");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

struct Content {
    QString master;         // a folder journal: its master's path, or empty
    QStringList journals;   // a master journal: the folder journals' paths
    QList<FileUndo> files;  // a folder journal: what it restores
};

QByteArray serialize(const Content& content) {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << content.master << content.journals << quint32(content.files.size());
    for (const FileUndo& file : content.files) {
        out << file.name << file.size << quint32(file.ranges.size());
        for (const auto& [offset, bytes] : file.ranges) out << offset << bytes;
    }
    return held::seal(kMagic, payload);
}

// The journal's content; nullopt when it is incomplete or damaged.
std::optional<Content> parse(const QByteArray& bytes) {
    const std::optional<QByteArray> payload = held::unseal(kMagic, bytes);
    if (!payload) return std::nullopt;
    QDataStream body(*payload);
    body.setVersion(QDataStream::Qt_6_0);
    Content content;
    quint32 files = 0;
    body >> content.master >> content.journals >> files;
    for (quint32 i = 0; i < files && body.status() == QDataStream::Ok; ++i) {
        FileUndo file;
        quint32 ranges = 0;
        body >> file.name >> file.size >> ranges;
        for (quint32 r = 0; r < ranges && body.status() == QDataStream::Ok; ++r) {
            qint64 offset = 0;
            QByteArray old;
            body >> offset >> old;
            file.ranges.append({offset, old});
        }
        content.files.append(file);
    }
    if (body.status() != QDataStream::Ok) return std::nullopt;
    return content;
}

// Writes the journal's old bytes back into its files and cuts each to its old length; held are files
// the caller has open and locked.
void restore(const QString& folder, const QList<FileUndo>& files, const QMap<QString, FileIo*>& held = {}) {
    // Every file is locked before any is written; a memo file's table is locked with it, since
    // readers lock the table for both.
    QMap<QString, std::shared_ptr<FileIo>> open;
    const auto lockFile = [&](const QString& path) -> std::shared_ptr<FileIo> {
        if (open.contains(path)) return open.value(path);
        if (FileIo* io = held.value(QFileInfo(path).absoluteFilePath())) {
            open.insert(path, std::shared_ptr<FileIo>(io, [](FileIo*) {}));
            return open.value(path);
        }
        QString why;
        std::shared_ptr<FileIo> io = openFile(path, OpenMode::Existing, &why);
        if (!io) {
            if (!QFileInfo::exists(path)) return nullptr;  // removed since: nothing of ours to put back
            throw DbError(
                QStringLiteral("Impossibile ripristinare il file \"%1\": %2.").arg(shown(path), why));
        }
        if (!held::lockWithin(*io))
            throw DbError(QStringLiteral("Impossibile utilizzare \"%1\": file già in uso.")
                              .arg(QFileInfo(path).completeBaseName()));
        open.insert(path, io);
        return io;
    };
    for (const FileUndo& file : files) {
        const QString path = QDir(folder).filePath(file.name);
        if (file.name.endsWith(QLatin1String(".dbt"), Qt::CaseInsensitive))
            for (const QString& suffix : {QStringLiteral(".dbf"), QStringLiteral(".DBF")})
                if (const QString table = path.left(path.size() - 4) + suffix; QFileInfo::exists(table)) {
                    lockFile(table);
                    break;
                }
        lockFile(path);
    }
    for (const FileUndo& file : files) {
        const QString path = QDir(folder).filePath(file.name);
        const std::shared_ptr<FileIo> io = open.value(path);
        if (!io) continue;
        bool ok = true;
        for (const auto& [offset, bytes] : file.ranges)
            ok = ok && writeAll(*io, offset, bytes.constData(), bytes.size());
        if (!ok || !io->truncate(file.size) || !io->sync())
            throw DbError(QStringLiteral("Impossibile ripristinare il file \"%1\": %2.")
                              .arg(shown(path), io->errorText()));
    }
}

// Plays back a folder journal that no live process holds, when its transaction did not commit,
// and removes it.
void recoverJournal(const QString& path) {
    const std::unique_ptr<FileIo> file = held::takeIfAbandoned(path);
    if (!file) return;
    const std::optional<Content> content = parse(held::readWhole(*file));
    // Incomplete: its writer died before touching any table. Master gone: it committed.
    if (content && (content->master.isEmpty() || QFileInfo::exists(content->master)))
        restore(QFileInfo(path).absolutePath(), content->files);
    QFile::remove(path);
    syncFolder(QFileInfo(path).absolutePath());
}

// Plays back every journal of an abandoned master journal (its transaction did not commit), then
// removes the master.
void recoverMaster(const QString& path) {
    const std::unique_ptr<FileIo> file = held::takeIfAbandoned(path);
    if (!file) return;
    if (const std::optional<Content> content = parse(held::readWhole(*file)))
        for (const QString& journal : content->journals)
            if (QFileInfo::exists(journal)) recoverJournal(journal);
    QFile::remove(path);
    syncFolder(QFileInfo(path).absolutePath());
}

}  // namespace

Journal::Journal(const QString& folder, const QList<FileUndo>& files, const QString& master,
                 const QStringList& journals)
    : folder_(folder), files_(files) {
    const bool isMaster = files.isEmpty() && !journals.isEmpty();
    path_ = QDir(folder).filePath(QLatin1String(isMaster ? kMasterName : kJournalName));
    file_ = held::publish(path_, serialize({master, journals, files}), [&folder] { recover(folder); });
}

Journal::~Journal() = default;

void Journal::playBack(const QMap<QString, FileIo*>& held) {
    restore(folder_, files_, held);
    remove();
}

void Journal::remove() {
    QFile::remove(path_);
    syncFolder(folder_);
    file_.reset();
}

bool abandoned(const QString& folder) {
    for (const char* name : {kJournalName, kMasterName}) {
        const QString path = QDir(folder).filePath(QLatin1String(name));
        if (!QFileInfo::exists(path)) continue;
        if (held::takeIfAbandoned(path)) return true;
    }
    return false;
}

void recover(const QString& folder) {
    const QString path = QDir(folder).filePath(QLatin1String(kJournalName));
    if (QFileInfo::exists(path)) {
        // A journal of several folders goes back with all its fellows, through their master.
        const std::unique_ptr<FileIo> file = held::takeIfAbandoned(path);
        const std::optional<Content> content = file ? parse(held::readWhole(*file)) : std::nullopt;
        const QString master = content ? content->master : QString();
        if (file && !master.isEmpty() && QFileInfo::exists(master)) {
            file->tryLock(LockKind::None);
            recoverMaster(master);
        } else if (file) {
            file->tryLock(LockKind::None);
            recoverJournal(path);
        }
    }
    const QString master = QDir(folder).filePath(QLatin1String(kMasterName));
    if (QFileInfo::exists(master)) recoverMaster(master);
    held::removeAbandonedWork(folder, QLatin1String(kJournalName));
    held::removeAbandonedWork(folder, QLatin1String(kMasterName));
}

}  // namespace vestaro::dbase::journal
