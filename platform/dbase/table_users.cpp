#include "platform/dbase/table_users.h"

#include <QHash>
#include <mutex>

#include "platform/dbase/db_error.h"

namespace vestaro::dbase::table_users {

namespace {

struct Registry {
    std::mutex lock;
    quint64 lastOwner = 0;
    // File -> its users, each with whether it holds the file exclusively.
    QHash<QString, QHash<quint64, bool>> users;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Throws when owner may not use file; the caller holds the lock.
void checkOne(Registry& r, quint64 owner, bool exclusive, const QString& file, const QString& name) {
    const auto found = r.users.constFind(file);
    if (found == r.users.constEnd()) return;
    for (auto user = found->constBegin(); user != found->constEnd(); ++user) {
        if (user.key() == owner) continue;
        if (exclusive || user.value()) {
            throw DbError(QStringLiteral("Impossibile utilizzare \"%1\": file già in uso.").arg(name));
        }
    }
}

}  // namespace

quint64 newOwner() {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    return ++r.lastOwner;
}

void check(quint64 owner, bool exclusive, const QStringList& files, const QStringList& names) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    for (qsizetype i = 0; i < files.size(); ++i)
        checkOne(r, owner, exclusive, files[i], names.value(i, files[i]));
}

void acquire(quint64 owner, bool exclusive, const QStringList& files, const QStringList& names) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    for (qsizetype i = 0; i < files.size(); ++i)
        checkOne(r, owner, exclusive, files[i], names.value(i, files[i]));
    for (const QString& file : files) r.users[file].insert(owner, exclusive);
}

void release(quint64 owner) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    for (auto it = r.users.begin(); it != r.users.end();) {
        it->remove(owner);
        it = it->isEmpty() ? r.users.erase(it) : std::next(it);
    }
}

}  // namespace vestaro::dbase::table_users
