#include "platform/dbase/file_replace.h"

#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/file_io.h"
#include "platform/dbase/held_file.h"
#include "platform/dbase/table_files.h"
#include "platform/runtime/folders.h"

namespace vestaro::dbase {

namespace {

const QByteArray kMagic = QByteArrayLiteral("VTRRPL01");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// One file of a replacement, as the note records it.
struct Entry {
    QString target;        // file name in the folder
    QString work;          // the new file before it is renamed into place (a full path)
    bool existed = false;  // the target was there: its original is kept as target + kOldSuffix
    bool ownWork = false;  // the work file is ours to remove (a copy), not the caller's
};

QByteArray serialize(const std::vector<Entry>& entries) {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint32(entries.size());
    for (const Entry& e : entries) out << e.target << e.work << e.existed << e.ownWork;
    return held::seal(kMagic, payload);
}

std::optional<std::vector<Entry>> parse(const QByteArray& bytes) {
    const std::optional<QByteArray> payload = held::unseal(kMagic, bytes);
    if (!payload) return std::nullopt;
    QDataStream in(*payload);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 count = 0;
    in >> count;
    std::vector<Entry> entries;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        Entry e;
        in >> e.target >> e.work >> e.existed >> e.ownWork;
        entries.push_back(e);
    }
    if (in.status() != QDataStream::Ok) return std::nullopt;
    return entries;
}

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

FileNamer& namer() {
    static FileNamer calls;
    return calls;
}

int linkFile(const QString& from, const QString& to) {
    if (namer()) return namer()(NamingCall::Link, encoded(from), encoded(to));
    return ::link(encoded(from), encoded(to));
}

int renameFile(const QString& from, const QString& to) {
    if (namer()) return namer()(NamingCall::Rename, encoded(from), encoded(to));
    return ::rename(encoded(from), encoded(to));
}

bool exists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

// Puts every original back, in reverse order, and removes our work files. Returns false when an
// original could not be put back.
bool undo(const QString& folder, const std::vector<Entry>& entries) {
    bool ok = true;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const QString target = QDir(folder).filePath(it->target);
        const QString backup = target + QLatin1String(kOldSuffix);
        if (it->existed) {
            // Until the rename the backup is a second name of the original: renaming it back then
            // leaves both names, and the spare one goes. One that cannot be renamed back stays.
            if (exists(backup)) {
                if (renameFile(backup, target) != 0)
                    ok = false;
                else if (exists(backup))
                    QFile::remove(backup);
            }
        } else if (exists(target) && !exists(it->work)) {
            QFile::remove(target);  // the new file took a name that was free
        }
        if (it->ownWork) QFile::remove(it->work);
    }
    syncFolder(folder);
    return ok;
}

// Writes the new content of a file beside its target and syncs it, locked exclusively; returns it
// still locked. Throws DbError.
std::unique_ptr<FileIo> writeWork(const FileReplacement& file, const QString& work) {
    QFile::remove(work);
    QString why;
    std::unique_ptr<FileIo> out = openFile(work, OpenMode::CreateNew, &why);
    if (!out) throw DbError(QStringLiteral("Impossibile creare il file \"%1\": %2.").arg(shown(work), why));
    if (!out->tryLock(LockKind::Exclusive))
        throw DbError(QStringLiteral("Impossibile utilizzare \"%1\": file già in uso.").arg(shown(work)));
    const auto failed = [&](const QString& path, const QString& reason) {
        throw DbError(QStringLiteral("Impossibile copiare il file \"%1\": %2.").arg(shown(path), reason));
    };
    if (file.source.isEmpty()) {
        if (!writeAll(*out, 0, file.content.constData(), file.content.size())) failed(work, out->errorText());
    } else {
        std::unique_ptr<FileIo> in = openFile(
            findFileIgnoringCase(file.source).isEmpty() ? file.source : findFileIgnoringCase(file.source),
            OpenMode::Existing, &why);
        if (!in) failed(file.source, why);
        QByteArray chunk(1 << 20, '\0');
        for (qint64 at = 0;;) {
            const qint64 n = in->read(at, chunk.data(), chunk.size());
            if (n < 0) failed(file.source, in->errorText());
            if (n == 0) break;
            if (!writeAll(*out, at, chunk.constData(), n)) failed(work, out->errorText());
            at += n;
        }
    }
    if (!out->sync()) failed(work, out->errorText());
    return out;
}

// The file whose lock guards a target: a memo file goes with its table.
QString lockCarrier(const QString& target) {
    if (!target.endsWith(QLatin1String(".dbt"), Qt::CaseInsensitive)) return target;
    const QString table = findFileIgnoringCase(target.left(target.size() - 4) + QLatin1String(".dbf"));
    return table.isEmpty() ? target : table;
}

}  // namespace

void replaceFiles(const QList<FileReplacement>& files, const QStringList& held) {
    if (files.isEmpty()) return;
    const QString folder = QFileInfo(files.first().target).absolutePath();
    std::vector<Entry> entries;
    std::vector<std::unique_ptr<FileIo>> locks;
    QStringList mine;  // the tables the caller holds
    for (const QString& table : held) mine << fileKey(table);
    QStringList locked = mine;  // one lock per table: a table and its memo file share theirs
    for (const FileReplacement& file : files) {
        if (QFileInfo(file.target).absolutePath() != folder)
            throw DbError(QStringLiteral("I file da sostituire devono stare in una sola cartella."));
        const QString found = findFileIgnoringCase(file.target);
        const QString target = found.isEmpty() ? file.target : found;
        const QString name = QFileInfo(target).completeBaseName();
        const QString carrier = fileKey(lockCarrier(target));
        if (!mine.contains(carrier) && DbfTable::isOpen(target))
            throw DbError(QStringLiteral("Impossibile utilizzare \"%1\": file già in uso.").arg(name));
        // Other processes: the target's table stays locked until every file is in place.
        if (!found.isEmpty() && !locked.contains(carrier)) {
            locked << carrier;
            if (std::unique_ptr<FileIo> lock = openFile(carrier, OpenMode::Existing, nullptr)) {
                // A file this process may not write is held by no one: say so rather than wait.
                if (!QFileInfo(carrier).isWritable())
                    throw DbError(QStringLiteral("Impossibile sostituire il file \"%1\": %2.")
                                      .arg(shown(carrier), systemError(EROFS)));
                if (!held::lockWithin(*lock))
                    throw DbError(
                        QStringLiteral("Impossibile utilizzare \"%1\": file già in uso.").arg(name));
                locks.push_back(std::move(lock));
            }
        }
        Entry entry;
        entry.target = QFileInfo(target).fileName();
        entry.existed = !found.isEmpty();
        entry.ownWork = !file.moveSource;
        entry.work = file.moveSource ? QFileInfo(file.source).absoluteFilePath()
                                     : QDir(folder).filePath(entry.target + QLatin1String(kNewSuffix));
        entries.push_back(entry);
    }

    // A backup left from before would be taken for this replacement's original and put back over
    // the target; with no replacement under way, none is anyone's.
    const QString notePath = QDir(folder).filePath(QLatin1String(kReplaceNote));
    if (!exists(notePath))
        for (const Entry& entry : entries)
            if (entry.existed) QFile::remove(QDir(folder).filePath(entry.target) + QLatin1String(kOldSuffix));
    // The note comes first, so that nothing this replacement makes is ever taken for a leftover.
    std::unique_ptr<FileIo> note =
        held::publish(notePath, serialize(entries), [&folder] { recoverReplacement(folder); });
    const auto giveUp = [&](const QString& why) {
        // An original that cannot be put back now keeps the note, and the next open puts it back.
        if (undo(folder, entries)) {
            QFile::remove(notePath);
            syncFolder(folder);
        }
        throw DbError(why);
    };
    try {
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString& path = entries[size_t(i)].work;
            if (!files[i].moveSource) {
                locks.push_back(writeWork(files[i], path));
                continue;
            }
            std::unique_ptr<FileIo> work = openFile(path, OpenMode::Existing, nullptr);
            if (!work || !work->sync())
                throw DbError(QStringLiteral("Impossibile leggere il file \"%1\".").arg(shown(path)));
            if (!held::lockWithin(*work))
                throw DbError(QStringLiteral("Impossibile utilizzare \"%1\": file già in uso.")
                                  .arg(QFileInfo(path).completeBaseName()));
            locks.push_back(std::move(work));
        }
    } catch (const DbError& error) {
        giveUp(error.message());
    }
    // Tables last: until a table's new file takes its name, a reader elsewhere waits on the old
    // file's lock, and never finds the new table beside the old memo file.
    std::vector<const Entry*> order;
    for (const bool tables : {false, true})
        for (const Entry& entry : entries)
            if (entry.target.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) == tables)
                order.push_back(&entry);
    for (const Entry* next : order) {
        const Entry& entry = *next;
        const QString target = QDir(folder).filePath(entry.target);
        const QString backup = target + QLatin1String(kOldSuffix);
        if (entry.existed) {
            QFile::remove(backup);
            // A second name keeps the original; where links are not allowed, it moves aside.
            if (linkFile(target, backup) != 0 && renameFile(target, backup) != 0)
                giveUp(QStringLiteral("Impossibile sostituire il file \"%1\": %2.")
                           .arg(shown(target), systemError(errno)));
        }
        if (renameFile(entry.work, target) != 0)
            giveUp(QStringLiteral("Impossibile sostituire il file \"%1\": %2.")
                       .arg(shown(target), systemError(errno)));
    }
    if (!syncFolder(folder))
        giveUp(QStringLiteral("Impossibile aggiornare la cartella \"%1\".").arg(shown(folder)));
    // Every new file is in place: the note emptied makes the change final. The originals go while
    // the note is still there, so that none outlives a crash unnoticed.
    if (!note->truncate(0))
        giveUp(QStringLiteral("Impossibile scrivere il file \"%1\": %2.")
                   .arg(shown(notePath), note->errorText()));
    // Emptied but perhaps not on disk: the note and the originals stay, and the next open finishes
    // the change (or, should the emptying be lost, puts the originals back).
    if (!note->sync()) return;
    for (const Entry& entry : entries)
        if (entry.existed) QFile::remove(QDir(folder).filePath(entry.target) + QLatin1String(kOldSuffix));
    QFile::remove(notePath);
    syncFolder(folder);
}

void setFileNamer(FileNamer calls) { namer() = std::move(calls); }

bool replacementAbandoned(const QString& folder) {
    return held::takeIfAbandoned(QDir(folder).filePath(QLatin1String(kReplaceNote))) != nullptr;
}

void recoverReplacement(const QString& folder) {
    const QString notePath = QDir(folder).filePath(QLatin1String(kReplaceNote));
    // The work files of replacements no longer under way, but for those a live process holds.
    const auto removeLeftovers = [&folder] {
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            if (!name.endsWith(QLatin1String(kNewSuffix)) && !name.endsWith(QLatin1String(kOldSuffix)))
                continue;
            const QString path = QDir(folder).filePath(name);
            if (const std::unique_ptr<FileIo> left = held::takeIfAbandoned(path)) QFile::remove(path);
        }
    };
    if (exists(notePath)) {
        const std::unique_ptr<FileIo> note = held::takeIfAbandoned(notePath);
        if (!note) return;  // under way in a live process
        // A note cut short was written before anything changed; an empty one belongs to a
        // replacement that went through.
        if (const std::optional<std::vector<Entry>> entries = parse(held::readWhole(*note)))
            if (!undo(folder, *entries))
                throw DbError(QStringLiteral("Impossibile ripristinare i file della cartella \"%1\".")
                                  .arg(shown(folder)));
        // While the note is there no replacement can begin; it goes last, so that a process killed
        // before leaves it for the next open.
        removeLeftovers();
        QFile::remove(notePath);
        syncFolder(folder);
    }
    held::removeAbandonedWork(folder, QLatin1String(kReplaceNote));
    // Without a note no replacement is under way: its work files are leftovers.
    if (!exists(notePath)) removeLeftovers();
}

}  // namespace vestaro::dbase
