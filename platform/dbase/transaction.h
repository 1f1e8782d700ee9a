#pragma once

#include <memory>
#include <vector>

namespace vestaro::dbase {

class DbfTable;

// An operation that writes several records, in one table or in several, as one change: begun when
// constructed, ended by commit() or rollback() (the destructor rolls back one left open).
//
// Every statement of the process joins it while it is under way: the tables it touches stay locked
// against other processes until the end, and what it writes stays in memory. commit() first writes
// the old bytes of every place it will overwrite into a rollback journal beside the tables, and
// syncs it; then it writes and syncs the tables, and removes the journal. A rollback, a failed
// commit, or the next open after a crash at any point puts every table back as it was, byte for
// byte. Tables of several folders commit together through a master journal.
//
// One transaction at a time in a process.
class Transaction {
public:
    Transaction();  // throws DbError when one is already under way
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DbError when a write fails; the transaction is then rolled back.
    void commit();
    void rollback();

    // The transaction under way; null when none.
    static Transaction* current();

private:
    friend class TableAccess;
    // Keeps a table locked for the transaction (exclusively when writing) and marks it as its own.
    void join(const std::shared_ptr<DbfTable>& table, bool writing);
    void finish();

    struct Member {
        std::shared_ptr<DbfTable> table;
        bool reading = false;  // holds the shared lock
        bool writing = false;  // holds the exclusive lock; its writes wait for the commit
    };
    std::vector<Member> members_;
    bool open_ = true;
};

}  // namespace vestaro::dbase
