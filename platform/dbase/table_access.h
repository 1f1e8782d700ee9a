#pragma once

#include <memory>
#include <vector>

namespace vestaro::dbase {

class DbfTable;

// One statement's hold on the tables it reads and writes.
//
// read() and write() lock a table against other processes (shared to read, exclusive to write,
// waiting at most lockWait() for another process to let go, else DbError "file già in uso") and
// bring it up to date with what others changed on disk. What the statement writes stays in memory
// until commit(), which writes it to the files (or, inside a Transaction, leaves it for the
// transaction's commit). Ended without commit(), or when commit() fails, the statement's writes are
// undone and the files are as they were. The locks go with the TableAccess, or with the Transaction
// when one is under way.
class TableAccess {
public:
    TableAccess() = default;
    ~TableAccess();
    TableAccess(const TableAccess&) = delete;
    TableAccess& operator=(const TableAccess&) = delete;

    void read(const std::shared_ptr<DbfTable>& table);
    void write(const std::shared_ptr<DbfTable>& table);
    // Writes the statement's changes; throws DbError after undoing them when a write fails.
    void commit();

private:
    struct Held {
        std::shared_ptr<DbfTable> table;
        bool reading = false;  // holds the shared lock
        bool writing = false;  // holds the exclusive lock and writes
    };
    void end(bool ok);
    std::vector<Held> held_;
    bool ended_ = false;
};

// How long a statement waits for a table another process holds, in milliseconds (2000 unless set).
int lockWait();
void setLockWait(int milliseconds);

}  // namespace vestaro::dbase
