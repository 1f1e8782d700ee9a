#pragma once

// The state behind a Connection, shared with the dynasets opened on it.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/dbase/connection.h"
#include "platform/dbase/sql_session.h"

namespace vestaro::dbase {

class DbfTable;
class Dynaset;
class TableAccess;

struct Connection::Impl {
    QString folder;  // as given to open
    Mode mode = Mode::Shared;
    bool open = true;
    quint64 owner = 0;                    // this connection's key in the register of table users
    std::unique_ptr<SqlSession> session;  // made on the first statement
    std::vector<Dynaset*> dynasets;       // open dynasets, ended by close

    // Throws DbError when the connection is closed.
    void ensureOpen() const;
    // The SQL session of the folder; throws DbError when it cannot be made.
    SqlSession& sql();
    // The path of a table's .dbf file in the folder, found ignoring case (a missing file: name.dbf).
    // Throws DbError for a name that is no plain file name (see findTableFile).
    QString tableFile(const QString& table) const;
    // The register's keys of the named tables' files; their names as spelled on disk go into names.
    QStringList fileKeys(const QStringList& tables, QStringList* names) const;
    // Registers the connection as a user of the named tables; throws DbError when a table is held
    // against this connection's mode (see Connection), registering none of them.
    void useTables(const QStringList& tables);
    // As useTables, without registering.
    void checkTables(const QStringList& tables) const;
    // The open table of a table's name; throws DbError when the folder has no such table.
    std::shared_ptr<DbfTable> table(const QString& name) const;
    // The table of a file of the folder, opened as the connection's mode allows; throws DbError.
    std::shared_ptr<DbfTable> openTable(const QString& file) const;
    bool readOnly() const { return mode == Mode::ReadOnly; }
    // Locks the tables a statement of the dialect names for one statement: the one an INSERT,
    // UPDATE or DELETE writes exclusively, the others shared. A missing table is left for the
    // statement's translation to report.
    void lockTables(TableAccess& access, const QString& statement) const;
};

}  // namespace vestaro::dbase
