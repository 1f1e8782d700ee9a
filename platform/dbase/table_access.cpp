#include "platform/dbase/table_access.h"

#include <algorithm>
#include <atomic>

#include "platform/dbase/dbf_table_impl.h"
#include "platform/dbase/transaction.h"

namespace vestaro::dbase {

namespace {

std::atomic<int> gLockWait{2000};

}  // namespace

int lockWait() { return gLockWait; }

void setLockWait(int milliseconds) { gLockWait = std::max(0, milliseconds); }

TableAccess::~TableAccess() {
    try {
        end(false);
    } catch (...) {
        // An access left without commit is undone; a destructor has no caller to tell.
    }
}

void TableAccess::read(const std::shared_ptr<DbfTable>& table) {
    for (const Held& held : held_)
        if (held.table == table) return;
    table->d->takeLock(LockKind::Shared);
    held_.push_back({table, true, false});
    if (Transaction* transaction = Transaction::current()) transaction->join(table, false);
}

void TableAccess::write(const std::shared_ptr<DbfTable>& table) {
    auto found = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.table == table; });
    if (found != held_.end() && found->writing) return;
    DbfTable::Impl& d = *table->d;
    d.ensureWritable();
    d.takeLock(LockKind::Exclusive);
    try {
        if (Transaction* transaction = Transaction::current()) transaction->join(table, true);
        d.beginStatement();
    } catch (...) {
        d.dropLock(LockKind::Exclusive);
        throw;
    }
    if (found == held_.end()) found = held_.insert(held_.end(), {table, false, false});
    found->writing = true;
}

void TableAccess::commit() { end(true); }

void TableAccess::end(bool ok) {
    if (ended_) return;
    ended_ = true;
    // The statement is written table by table; after the first failure the rest is undone.
    std::exception_ptr failure;
    for (const Held& held : held_) {
        if (!held.writing) continue;
        try {
            held.table->d->endStatement(ok && !failure);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    for (const Held& held : held_) {
        try {
            if (held.writing) held.table->d->dropLock(LockKind::Exclusive);
            if (held.reading) held.table->d->dropLock(LockKind::Shared);
        } catch (...) {
            // Every lock is let go of; the statement's own failure is the one rethrown below.
        }
    }
    held_.clear();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace vestaro::dbase
