#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace vestaro::dbase {

class Dynaset;

// A folder of dBASE III tables opened as a database: shared or exclusive, read-write, or read-only.
//
// An exclusive connection refuses a table that another connection uses, and a shared connection
// refuses a table that an exclusive one holds; other tables of the folder stay usable.
// A read-only connection is for a folder that is not ours (an earlier edition's): its files are opened
// for reading only, nothing found half done in the folder is put right, and every write (a statement,
// a dynaset's AddNew, Edit or Delete) is refused with a DbError naming the table. Towards other
// connections it is a shared one.
// Closing is idempotent and ends every dynaset opened on the connection.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    enum class Mode { Shared, Exclusive, ReadOnly };

    // Puts right what a process that died left half done in the folder (see recoverFolder), unless
    // read-only. Throws DbError when the folder does not exist, or when that cannot be done.
    static std::shared_ptr<Connection> open(const QString& folder, Mode mode = Mode::Shared);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& folder() const;
    Mode mode() const;
    bool isOpen() const;
    void close();

    // Runs a statement that returns no rows ("INSERT INTO pack SELECT * FROM homebil").
    // Values from outside the program's own text go in params, bound to "?" in the statement.
    // Returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});

    // The table files of the folder (names without extension, as spelled on disk).
    QStringList tableNames() const;

private:
    friend class Dynaset;
    struct Impl;
    Connection(const QString& folder, Mode mode);
    std::unique_ptr<Impl> d;
};

}  // namespace vestaro::dbase
