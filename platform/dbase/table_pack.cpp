// A pack: the live records copied into the table's empty copy, which takes the table's place, with
// the table held against other processes throughout.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dbf_table_impl.h"
#include "platform/dbase/file_replace.h"
#include "platform/dbase/table_access.h"
#include "platform/dbase/table_files.h"
#include "platform/dbase/transaction.h"
#include "platform/runtime/folders.h"

namespace vestaro::dbase {

void DbfTable::pack(const QString& path, const QString& workPath, const QString& workMemoPath) {
    const QString found = findFileIgnoringCase(path);
    if (found.isEmpty())
        throw DbError(QStringLiteral("Il file \"%1\" non esiste.").arg(QDir::toNativeSeparators(path)));
    const QString name = QFileInfo(found).completeBaseName();
    if (Transaction::current())
        throw DbError(QStringLiteral("Impossibile compattare \"%1\" durante una transazione.").arg(name));
    // Another holder in this process would go on writing the old file.
    if (isOpen(found))
        throw DbError(QStringLiteral("Impossibile utilizzare \"%1\": file già in uso.").arg(name));
    const std::shared_ptr<DbfTable> table = open(found);
    Impl& d = *table->d;
    const QStringList own = {fileKey(d.path), d.memoPath.isEmpty() ? QString() : fileKey(d.memoPath)};
    for (const QString& work : {workPath, workMemoPath}) {
        const QString existing = findFileIgnoringCase(work);
        if (own.contains(fileKey(existing.isEmpty() ? work : existing)))
            throw DbError(QStringLiteral("Impossibile compattare \"%1\" su se stessa.").arg(name));
    }

    d.takeLock(LockKind::Exclusive);
    try {
        createEmptyCopy(d.path, workPath, workMemoPath);
        {
            const std::shared_ptr<DbfTable> work = open(workPath);
            TableAccess access;
            access.write(work);
            work->appendLiveRecords(*table);
            access.commit();
        }
        QList<FileReplacement> files{{d.path, workPath, true, {}}};
        if (d.header.hasMemo) files.append({d.memoPath, workMemoPath, true, {}});
        replaceFiles(files, {d.path});
    } catch (...) {
        for (const QString& work : {workPath, workMemoPath})
            if (const QString left = findFileIgnoringCase(work); !left.isEmpty() && !isOpen(left))
                QFile::remove(left);
        d.dropLock(LockKind::Exclusive);
        throw;
    }
    d.dropLock(LockKind::Exclusive);
}

}  // namespace vestaro::dbase
