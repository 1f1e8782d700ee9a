#include "platform/dbase/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table_impl.h"
#include "platform/dbase/journal.h"

namespace vestaro::dbase {

namespace {

Transaction* gCurrent = nullptr;

// What a file held before the writes planned for it: its length and the bytes they overwrite.
journal::FileUndo undoOf(FileIo& file, const QString& path,
                         const std::vector<DbfTable::Impl::Write>& writes) {
    journal::FileUndo undo;
    undo.name = QFileInfo(path).fileName();
    undo.size = file.size();
    if (undo.size < 0)
        throw DbError(QStringLiteral("Errore di lettura del file \"%1\": %2.")
                          .arg(QDir::toNativeSeparators(path), file.errorText()));
    for (const DbfTable::Impl::Write& write : writes) {
        if (write.file != &file || write.offset >= undo.size) continue;
        QByteArray old(std::min(write.length, undo.size - write.offset), '\0');
        if (readFully(file, write.offset, old.data(), old.size()) != old.size())
            throw DbError(QStringLiteral("Errore di lettura del file \"%1\": %2.")
                              .arg(QDir::toNativeSeparators(path), file.errorText()));
        undo.ranges.append({write.offset, old});
    }
    return undo;
}

}  // namespace

Transaction::Transaction() {
    if (gCurrent) throw DbError(QStringLiteral("Una transazione è già in corso."));
    gCurrent = this;
}

Transaction::~Transaction() {
    try {
        rollback();
    } catch (...) {
        // A transaction left without commit is undone; a destructor has no caller to tell.
    }
}

Transaction* Transaction::current() { return gCurrent; }

void Transaction::join(const std::shared_ptr<DbfTable>& table, bool writing) {
    DbfTable::Impl& d = *table->d;
    auto found =
        std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.table == table; });
    if (found == members_.end()) {
        d.takeLock(writing ? LockKind::Exclusive : LockKind::Shared);
        members_.push_back({table, !writing, writing});
    } else if (writing && !found->writing) {
        d.takeLock(LockKind::Exclusive);
        found->writing = true;
    }
    if (writing) d.inTransaction = true;
}

void Transaction::commit() {
    if (!open_) throw DbError(QStringLiteral("Nessuna transazione in corso."));
    struct Plan {
        DbfTable::Impl* table;
        std::vector<DbfTable::Impl::Write> writes;
    };
    std::vector<Plan> plans;
    QMap<QString, QList<journal::FileUndo>> undo;  // by folder
    std::vector<std::unique_ptr<journal::Journal>> journals;
    std::unique_ptr<journal::Journal> master;
    try {
        for (const Member& member : members_) {
            DbfTable::Impl& d = *member.table->d;
            if (!member.writing || !d.pending()) continue;
            d.ensureNamed();
            plans.push_back({&d, d.plannedWrites()});
            QList<journal::FileUndo>& files = undo[QFileInfo(d.path).absolutePath()];
            files.append(undoOf(*d.dbf, d.path, plans.back().writes));
            if (d.dbt) files.append(undoOf(*d.dbt, d.memoPath, plans.back().writes));
        }
        if (undo.size() == 1) {
            journals.push_back(std::make_unique<journal::Journal>(undo.firstKey(), undo.first()));
        } else if (undo.size() > 1) {
            QStringList paths;
            for (const QString& folder : undo.keys())
                paths << QDir(folder).filePath(QLatin1String(journal::kJournalName));
            master = std::make_unique<journal::Journal>(undo.firstKey(), QList<journal::FileUndo>{},
                                                        QString(), paths);
            for (auto it = undo.cbegin(); it != undo.cend(); ++it)
                journals.push_back(std::make_unique<journal::Journal>(it.key(), it.value(), master->path()));
        }
    } catch (...) {
        // Nothing was written to any table yet: the journals written so far go.
        for (const auto& j : journals) j->remove();
        if (master) master->remove();
        rollback();
        throw;
    }

    try {
        for (const Plan& plan : plans) DbfTable::Impl::apply(plan.writes);
        for (const Plan& plan : plans) {
            if (!plan.table->dbf->sync())
                throw DbError(
                    QStringLiteral("Errore di scrittura del file \"%1\": %2.")
                        .arg(QDir::toNativeSeparators(plan.table->path), plan.table->dbf->errorText()));
            if (plan.table->dbt && !plan.table->dbt->sync())
                throw DbError(
                    QStringLiteral("Errore di scrittura del file \"%1\": %2.")
                        .arg(QDir::toNativeSeparators(plan.table->memoPath), plan.table->dbt->errorText()));
        }
    } catch (...) {
        // Back as before, from the journals, through the tables' own locked files; one that cannot
        // be played back now stays for the next open.
        QMap<QString, FileIo*> held;
        for (const Plan& plan : plans) {
            held.insert(QFileInfo(plan.table->path).absoluteFilePath(), plan.table->dbf.get());
            if (plan.table->dbt)
                held.insert(QFileInfo(plan.table->memoPath).absoluteFilePath(), plan.table->dbt.get());
        }
        try {
            for (const auto& j : journals) j->playBack(held);
            if (master) master->remove();
        } catch (...) {
            // The journals stay, and the next open plays them back; the commit's failure is thrown.
        }
        rollback();
        throw;
    }
    // The commit: the master's removal, or the one journal's.
    if (master) master->remove();
    for (const auto& j : journals) j->remove();
    for (const Plan& plan : plans) plan.table->written(false);
    finish();
}

void Transaction::rollback() {
    if (!open_) return;
    for (const Member& member : members_)
        if (member.writing) member.table->d->discard();
    finish();
}

void Transaction::finish() {
    for (const Member& member : members_) {
        DbfTable::Impl& d = *member.table->d;
        d.inTransaction = false;
        try {
            if (member.writing) d.dropLock(LockKind::Exclusive);
            if (member.reading) d.dropLock(LockKind::Shared);
        } catch (...) {
            // Every member's lock is let go of, whatever one of them met.
        }
    }
    members_.clear();
    open_ = false;
    gCurrent = nullptr;
}

}  // namespace vestaro::dbase
