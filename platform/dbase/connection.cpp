#include "platform/dbase/connection.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "platform/dbase/connection_impl.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/folder_recovery.h"
#include "platform/dbase/jet_dialect.h"
#include "platform/dbase/table_access.h"
#include "platform/dbase/table_files.h"
#include "platform/dbase/table_users.h"

namespace vestaro::dbase {

namespace {

// "INSERT INTO t SELECT * FROM u": the two names, without brackets.
std::optional<std::pair<QString, QString>> wholeTableCopy(const QString& sql) {
    static const QRegularExpression copy(
        QStringLiteral(R"(^\s*insert\s+into\s+(?:\[([^\[\]]+)\]|(\w+))\s+)"
                       R"(select\s+\*\s+from\s+(?:\[([^\[\]]+)\]|(\w+))\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = copy.match(sql);
    if (!match.hasMatch()) return std::nullopt;
    return std::pair{match.captured(1) + match.captured(2), match.captured(3) + match.captured(4)};
}

}  // namespace

QStringList Connection::Impl::fileKeys(const QStringList& tables, QStringList* names) const {
    QStringList keys;
    for (const QString& table : tables) {
        const QString file = tableFile(table);
        keys << fileKey(file);
        *names << QFileInfo(file).completeBaseName();
    }
    return keys;
}

void Connection::Impl::ensureOpen() const {
    if (!open) throw DbError(QStringLiteral("Oggetto non valido o non più impostato."));
}

SqlSession& Connection::Impl::sql() {
    ensureOpen();
    if (!session)
        session = std::make_unique<SqlSession>(
            folder, readOnly() ? DbfTable::Access::ReadOnly : DbfTable::Access::ReadWrite);
    return *session;
}

QString Connection::Impl::tableFile(const QString& table) const {
    const QString found = findTableFile(folder, table);
    return found.isEmpty() ? QDir(folder).filePath(table + QStringLiteral(".dbf")) : found;
}

std::shared_ptr<DbfTable> Connection::Impl::openTable(const QString& file) const {
    return DbfTable::open(file, readOnly() ? DbfTable::Access::ReadOnly : DbfTable::Access::ReadWrite);
}

std::shared_ptr<DbfTable> Connection::Impl::table(const QString& name) const {
    QString file = tableFile(name);
    // A replacement that died half way may have left the file under another name.
    if (!QFileInfo::exists(file) && !readOnly() && mayNeedRecovery(folder)) {
        recoverFolder(folder);
        file = tableFile(name);
    }
    if (!QFileInfo::exists(file))
        throw DbError(QStringLiteral("La tabella \"%1\" non esiste nella cartella \"%2\".")
                          .arg(name, QDir::toNativeSeparators(folder)));
    return openTable(file);
}

void Connection::Impl::lockTables(TableAccess& access, const QString& statement) const {
    const JetStatement jet(statement);
    const QStringList names = jet.tableNames();
    const QList<JetToken>& tokens = jet.tokens();
    static const QStringList writers = {QStringLiteral("insert"), QStringLiteral("update"),
                                        QStringLiteral("delete")};
    const bool writes = !tokens.isEmpty() && tokens.first().kind == JetToken::Kind::Identifier &&
                        writers.contains(tokens.first().text, Qt::CaseInsensitive);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString file = tableFile(names[i]);
        if (!QFileInfo::exists(file)) continue;
        const std::shared_ptr<DbfTable> table = openTable(file);
        if (writes && i == 0)
            access.write(table);
        else
            access.read(table);
    }
}

void Connection::Impl::useTables(const QStringList& tables) {
    ensureOpen();
    QStringList names;
    const QStringList keys = fileKeys(tables, &names);
    table_users::acquire(owner, mode == Mode::Exclusive, keys, names);
}

void Connection::Impl::checkTables(const QStringList& tables) const {
    ensureOpen();
    QStringList names;
    const QStringList keys = fileKeys(tables, &names);
    table_users::check(owner, mode == Mode::Exclusive, keys, names);
}

std::shared_ptr<Connection> Connection::open(const QString& folder, Mode mode) {
    if (!QFileInfo(folder).isDir()) {
        throw DbError(
            QStringLiteral("\"%1\" non è un percorso valido.").arg(QDir::toNativeSeparators(folder)));
    }
    // What a process that died left half done in the folder is put right before anything is read; a
    // folder that is not ours is read as it is.
    if (mode != Mode::ReadOnly) recoverFolder(folder);
    return std::shared_ptr<Connection>(new Connection(folder, mode));
}

Connection::Connection(const QString& folder, Mode mode) : d(std::make_unique<Impl>()) {
    d->folder = folder;
    d->mode = mode;
    d->owner = table_users::newOwner();
}

Connection::~Connection() { close(); }

const QString& Connection::folder() const { return d->folder; }

Connection::Mode Connection::mode() const { return d->mode; }

bool Connection::isOpen() const { return d->open; }

void Connection::close() {
    if (!d->open) return;
    // Each dynaset takes itself off the list as it closes.
    const std::vector<Dynaset*> dynasets = d->dynasets;
    for (Dynaset* dynaset : dynasets) dynaset->close();
    d->dynasets.clear();
    d->session.reset();
    table_users::release(d->owner);
    d->open = false;
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    d->ensureOpen();
    // A table appended whole to another of the same layout (packing) copies the records as they are.
    if (const auto copy = wholeTableCopy(sql); copy && params.isEmpty()) {
        const QString targetFile = d->tableFile(copy->first);
        const QString sourceFile = d->tableFile(copy->second);
        if (QFileInfo::exists(targetFile) && QFileInfo::exists(sourceFile) &&
            fileKey(targetFile) != fileKey(sourceFile)) {
            const auto target = d->openTable(targetFile);
            const auto source = d->openTable(sourceFile);
            if (target->fields() == source->fields()) {
                d->useTables({target->name(), source->name()});
                TableAccess access;
                access.write(target);
                access.read(source);
                const quint32 added = target->appendLiveRecords(*source);
                access.commit();
                return int(added);
            }
        }
    }
    SqlSession& session = d->sql();
    // Locked first, so that the statement is translated for the tables as they are now.
    TableAccess access;
    d->lockTables(access, sql);
    const TranslatedQuery query = session.translate(sql);
    d->useTables(query.tables);
    sqlite3_stmt* statement = session.prepare(query.sql, params);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    const QString error = QStringLiteral("Errore nell'esecuzione dell'istruzione: %1")
                              .arg(QString::fromUtf8(sqlite3_errmsg(session.handle())));
    const int changed = sqlite3_changes(session.handle());
    sqlite3_finalize(statement);
    // A statement that fails changes nothing: the access undoes it as it ends.
    if (rc != SQLITE_DONE) throw DbError(error);
    access.commit();
    return changed;
}

QStringList Connection::tableNames() const {
    d->ensureOpen();
    QStringList names;
    const QFileInfoList entries = QDir(d->folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.suffix().compare(QStringLiteral("dbf"), Qt::CaseInsensitive) == 0)
            names << entry.completeBaseName();
    }
    return names;
}

}  // namespace vestaro::dbase
