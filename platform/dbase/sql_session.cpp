/*
 * Runs Jet statements over a folder of table files through an in-memory SQLite database. A
 * statement is translated first, which attaches the tables it names and tries the resulting SQL;
 * it is then prepared with its parameters bound, and its columns are read back as Qt values and
 * field definitions. The connection and the map of attached tables are shared by these steps, so
 * SQL that names a table can be prepared only once that table is attached. Failures become
 * DbError, with SQLite's common messages put into Italian.
 */
#include "platform/dbase/sql_session.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <cstring>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dbf_vtab.h"
#include "platform/dbase/jet_dialect.h"
#include "platform/dbase/sql_functions.h"
#include "platform/dbase/table_files.h"

namespace vestaro::dbase {

namespace {

// SQLite's own message in the user's words.
QString describe(const QString& message) {
    // The first known prefix wins. A message that matches nothing comes back unchanged, which
    // lastError relies on to tell the two cases apart.
    struct Known {
        const char* prefix;
        const char* italian;  // %1: the rest of the message
    };
    static const Known known[] = {
        {"no such column: ", "il campo \"%1\" non esiste"},
        {"no such table: ", "la tabella \"%1\" non esiste"},
        {"no such function: ", "la funzione \"%1\" non esiste"},
        {"wrong number of arguments to function ", "numero di argomenti errato per la funzione %1"},
        {"ambiguous column name: ", "il campo \"%1\" è di più tabelle"},
        {"misuse of aggregate: ", "uso errato della funzione di aggregazione %1"},
        {"unrecognized token: ", "simbolo non riconosciuto %1"},
    };
    for (const Known& k : known) {
        const QString prefix = QString::fromLatin1(k.prefix);
        if (message.startsWith(prefix)) return QString::fromUtf8(k.italian).arg(message.mid(prefix.size()));
    }
    // 5 is the length of "near " and 14 that of ": syntax error", so the quotes stay: near "FORM":
    // syntax error, 25 characters, leaves the 6 of "FORM" with its quotes.
    if (message.startsWith(u"near \"") && message.endsWith(u"\": syntax error"))
        return QStringLiteral("errore di sintassi vicino a %1").arg(message.mid(5, message.size() - 5 - 14));
    if (message == u"incomplete input") return QStringLiteral("istruzione incompleta");
    return message;
}

// The error of a statement SQLite refused to prepare.
DbError invalidStatement(sqlite3* db, const QString& statement) {
    // Reads the connection's latest message, so it must be called before anything else runs on the
    // connection.
    return DbError(QStringLiteral("Istruzione SQL non valida: %1. %2")
                       .arg(describe(QString::fromUtf8(sqlite3_errmsg(db))), statementContext(statement)));
}

// Runs SQL of the session's own (attaching, dropping); throws DbError with SQLite's message.
void execute(sqlite3* db, const QString& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return;
    // The message may be missing, and the code's general text then serves. It is copied before
    // sqlite3_free, which must release what sqlite3_exec allocated.
    const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(message);
    throw DbError(text);
}

// True when the rest of a statement text is only blanks.
bool isBlank(const char* text) {
    // An SQL comment is not blank, so one after the closing semicolon counts as more text.
    for (; *text; ++text)
        if (!QChar(static_cast<uchar>(*text)).isSpace()) return false;
    return true;
}

// Binds one parameter (1-based): texts, numbers, dates as 'yyyy-mm-dd', bools as 0/1, Null.
// Throws DbError for a value of another kind.
void bind(sqlite3_stmt* statement, int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(statement, index);
    } else {
        switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(statement, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(statement, index, value.toDouble());
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                // The time of a QDateTime is dropped, leaving the ten characters of a date
                // column's text. An invalid date becomes Null.
                const QDate date = value.toDate();
                rc = date.isValid() ? sqlite3_bind_text(statement, index,
                                                        date.toString(Qt::ISODate).toUtf8().constData(), -1,
                                                        SQLITE_TRANSIENT)
                                    : sqlite3_bind_null(statement, index);
                break;
            }
            default: {
                // Other kinds pass if Qt can make a text of them; the number in the message counts
                // from 1.
                if (!value.canConvert<QString>())
                    throw DbError(QStringLiteral("Parametro %1 di tipo non ammesso (%2)")
                                      .arg(index)
                                      .arg(value.typeName()));
                const QByteArray utf8 = value.toString().toUtf8();
                rc = sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
        }
    }
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Parametro %1 non impostato: %2").arg(index).arg(sqlite3_errstr(rc)));
}

}  // namespace

// SQLite keeps a pointer to this object for dbf_live_records, so it must stay at its address while
// the connection is in use; statements must not be run after the session is gone.
struct SqlSession::Impl {
    sqlite3* db = nullptr;
    QString folder;
    DbfTable::Access access = DbfTable::Access::ReadWrite;
    // The attached tables by name in lower case: the file and the fields declared for it.
    struct Attached {
        // Both are compared at the next attach, to tell whether SQLite's declaration still fits
        // the file.
        QString path;
        FieldList fields;
    };
    QHash<QString, Attached> attached;

    // Attaches (or attaches again, after its file changed layout) the table file at path.
    JetTable attach(const QString& path) {
        const QString name = QFileInfo(path).completeBaseName();
        const std::shared_ptr<DbfTable> table = DbfTable::open(path, access);
        // Refreshed before the fields are read, so that the comparison below works on the file's
        // present layout.
        table->refresh();
        const FieldList fields = table->fields();
        const QString key = name.toLower();
        const auto found = attached.constFind(key);
        if (found != attached.cend() && found->path == path && found->fields == fields) return {name, fields};
        if (found != attached.cend()) {
            // Forgotten before the DROP and entered again only once attaching has succeeded, so a
            // failure between the two leaves no entry for a table SQLite lacks.
            attached.remove(key);
            execute(db, QStringLiteral("DROP TABLE temp.%1").arg(quoteName(name)));
        }
        execute(db, attachDbfStatement(name, path));
        attached.insert(key, {path, fields});
        return {name, fields};
    }
};

// When a constructor throws, the destructor does not run, so each failure after the opening closes
// the connection itself. The folder is checked first, while there is nothing to close.
SqlSession::SqlSession(const QString& folder, DbfTable::Access access) : d(std::make_unique<Impl>()) {
    d->folder = folder;
    d->access = access;
    if (!QFileInfo(folder).isDir())
        throw DbError(QStringLiteral("La cartella \"%1\" non esiste").arg(folder));
    if (sqlite3_open_v2(":memory:", &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // The message belongs to the connection and must be copied before the close.
        const QString message = QString::fromUtf8(sqlite3_errmsg(d->db));
        sqlite3_close_v2(d->db);
        throw DbError(QStringLiteral("Impossibile aprire il motore SQL: %1").arg(message));
    }
    // A "double-quoted" name that matches no column must be an error, never a text.
    sqlite3_db_config(d->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(d->db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // dbf_live_records(name): the live records of an attached table, for a count of all its rows
    // (see JetStatement::translate).
    const auto liveRecords = +[](sqlite3_context* context, int, sqlite3_value** argv) {
        const auto* impl = static_cast<const Impl*>(sqlite3_user_data(context));
        try {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                                   sqlite3_value_bytes(argv[0]));
            // Only attached tables are known here, whatever the case of the name. The count is
            // taken from the table at each call.
            const auto attached = impl->attached.constFind(name.toLower());
            if (attached == impl->attached.cend())
                throw DbError(QStringLiteral("La tabella \"%1\" non esiste").arg(name));
            const std::shared_ptr<DbfTable> table = DbfTable::open(attached->path, impl->access);
            table->refresh();
            sqlite3_result_int64(context, table->liveRecordCount());
        } catch (const DbError& error) {
            sqlite3_result_error(context, error.message().toUtf8().constData(), -1);
        } catch (const std::bad_alloc&) {
            sqlite3_result_error_nomem(context);
        }
    };
    // The chain stops at the first failure, so the message read below is that one's.
    // dbf_live_records goes without SQLITE_DETERMINISTIC, since the same name gives another count
    // once records change.
    if (registerDbfModule(d->db, access) != SQLITE_OK || registerDialectFunctions(d->db) != SQLITE_OK ||
        sqlite3_create_function_v2(d->db, "dbf_live_records", 1, SQLITE_UTF8, d.get(), liveRecords, nullptr,
                                   nullptr, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(d->db));
        sqlite3_close_v2(d->db);
        throw DbError(QStringLiteral("Impossibile preparare il motore SQL: %1").arg(message));
    }
}

SqlSession::~SqlSession() { sqlite3_close_v2(d->db); }

sqlite3* SqlSession::handle() const { return d->db; }

const QString& SqlSession::folder() const { return d->folder; }

QString SqlSession::tablePath(const QString& name) const { return findTableFile(d->folder, name); }

// The tables are attached before the translation because it needs their fields, and before the
// trial compilation because SQLite must know them. A missing file ends it with a DbError naming
// the table.
TranslatedQuery SqlSession::translate(const QString& statement) {
    const JetStatement jet(statement);
    QList<JetTable> tables;
    for (const QString& name : jet.tableNames()) {
        const QString path = tablePath(name);
        if (path.isEmpty())
            throw DbError(QStringLiteral("La tabella \"%1\" non esiste nella cartella \"%2\". %3")
                              .arg(name, d->folder, statementContext(statement)));
        tables.append(d->attach(path));
    }
    TranslatedQuery query = jet.translate(tables);

    // Only tries whether SQLite accepts the SQL. After a failure compiled is null and finalizing
    // it does nothing, so the connection's message is still there for invalidStatement.
    const auto compiles = [&](const QString& sql) {
        sqlite3_stmt* compiled = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        const int rc =
            sqlite3_prepare_v2(d->db, utf8.constData(), static_cast<int>(utf8.size()), &compiled, nullptr);
        sqlite3_finalize(compiled);
        return rc == SQLITE_OK;
    };
    if (!compiles(query.sql)) throw invalidStatement(d->db, statement);
    // A key query that SQLite refuses is no error: the statement still runs, but as one not of a
    // single table, with key SQL and columns emptied to agree.
    if (query.singleTable && !compiles(query.keySql)) {
        query.singleTable = false;
        query.keySql.clear();
        query.columns.clear();
    }
    return query;
}

// The caller owns the statement returned and must finalize it. There must be exactly as many
// parameters as SQLite counts in the SQL.
sqlite3_stmt* SqlSession::prepare(const QString& sqliteSql, const QVariantList& params) {
    const QByteArray utf8 = sqliteSql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(d->db, utf8.constData(), static_cast<int>(utf8.size()), &statement, &tail) !=
        SQLITE_OK) {
        // Built before the finalize, while the message is still the one of the failed prepare.
        const DbError error = invalidStatement(d->db, sqliteSql);
        sqlite3_finalize(statement);
        throw error;
    }
    // SQLite accepts a text of blanks or comments alone, but gives no statement.
    if (!statement) throw DbError(QStringLiteral("Istruzione SQL non valida: istruzione vuota"));
    // From here on a throw would lose the statement, so it is finalized on the way out.
    try {
        // SQLite compiles only up to the first semicolon. "SELECT 1; " passes, while "SELECT 1;
        // SELECT 2" would silently lose its second half.
        if (tail && !isBlank(tail))
            throw DbError(QStringLiteral("Istruzione SQL non valida: una sola istruzione alla volta. %1")
                              .arg(statementContext(sqliteSql)));
        const int expected = sqlite3_bind_parameter_count(statement);
        if (expected != params.size())
            throw DbError(QStringLiteral("L'istruzione richiede %1 parametri, ne sono stati passati %2. %3")
                              .arg(expected)
                              .arg(params.size())
                              .arg(statementContext(sqliteSql)));
        for (int i = 0; i < params.size(); ++i) bind(statement, i + 1, params[i]);
    } catch (...) {
        sqlite3_finalize(statement);
        throw;
    }
    return statement;
}

// To be called right after the failure, before another call on the connection changes the message.
// The statement's context is added only to messages that describe has reworded.
DbError SqlSession::lastError(const QString& statement) const {
    const QString message = QString::fromUtf8(sqlite3_errmsg(d->db));
    const QString described = describe(message);
    if (described == message) return DbError(message);  // the table's own message, already in Italian
    return DbError(QStringLiteral("%1. %2").arg(described, statementContext(statement)));
}

namespace {

// Whether a column's declared type is the one named (blanks around and case aside), as
// fieldOfDeclaredType reads DATE and BOOLEAN; without building texts, since it is asked of every value.
bool declaredAs(const char* declared, const char* type) {
    // SQLite gives no declared type for an expression, only for a column taken straight from a
    // table.
    if (!declared) return false;
    // strchr also finds the terminating zero, which must not count as blank or the loops would run
    // past the end.
    const auto blank = [](char c) { return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr; };
    while (blank(*declared)) ++declared;
    const size_t length = std::strlen(type);
    // Compares the beginning only; the loop after it refuses "DATETIME" for "DATE" but takes "
    // date ".
    if (sqlite3_strnicmp(declared, type, int(length)) != 0) return false;
    for (declared += length; *declared; ++declared)
        if (!blank(*declared)) return false;
    return true;
}

}  // namespace

QVariant SqlSession::columnValue(sqlite3_stmt* statement, int column) {
    // Asks for the type of this row's value, not of the column, since SQLite lets it change from
    // row to row.
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            if (declaredAs(sqlite3_column_decltype(statement, column), "BOOLEAN"))
                return sqlite3_column_int64(statement, column) != 0;
            // Integers come out as double too, exact up to 2 to the 53rd, so callers see one kind
            // of number.
            return sqlite3_column_double(statement, column);
        case SQLITE_BLOB:
            // Copied, because SQLite's buffer lasts only until the statement moves on.
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                              sqlite3_column_bytes(statement, column));
        default: {
            const QString text =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                  sqlite3_column_bytes(statement, column));
            if (declaredAs(sqlite3_column_decltype(statement, column), "DATE")) {
                const QDate date = QDate::fromString(text, Qt::ISODate);
                // A text that is no ISO date, an empty one included, reads as Null.
                return date.isValid() ? QVariant(date) : QVariant();
            }
            return text;
        }
    }
}

FieldDef SqlSession::columnField(sqlite3_stmt* statement, int column) {
    const QString name = QString::fromUtf8(sqlite3_column_name(statement, column));
    // A column taken straight from a table keeps its declared field, under the name the result
    // gives it, such as an alias.
    if (auto field = fieldOfDeclaredType(sqlite3_column_decltype(statement, column))) {
        field->name = name;
        return *field;
    }
    FieldDef field;
    field.name = name;
    // An expression is judged by its value in the current row, so the answer depends on when this
    // is called: a Null there makes it a Character field even if later rows hold numbers.
    const int type = sqlite3_column_type(statement, column);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        field.type = FieldType::Numeric;
        field.width = 19;
    } else {
        field.type = FieldType::Character;
        field.width = 254;
    }
    return field;
}

}  // namespace vestaro::dbase
