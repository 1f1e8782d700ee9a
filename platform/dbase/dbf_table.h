#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/dbase/field.h"

namespace vestaro::dbase {

class TableAccess;
class Transaction;

// One dBASE III table file (.dbf) with its memo file (.dbt).
//
// A process has one DbfTable per file (see open): SQL, dynasets and packs share it, so a write
// through one is seen by every reader at its next read. The files are read through a cache of
// record pages, never mapped, so no change another program makes to them can crash a reader.
//
// Other processes: a statement holds an advisory lock on each table it touches (see TableAccess),
// shared to read and exclusive to write, and brings the table up to date under it: a file grown,
// rewritten or replaced on disk is read afresh. refresh() does the same without a lock, between
// statements (each dynaset move).
//
// Writes wait in memory until the statement that makes them ends well (TableAccess::commit), or
// until a Transaction's commit; a statement that fails leaves the files as they were. Records reach
// the file before the header's record count that includes them. Writes made outside any statement
// (tools, tests) hold the table's exclusive lock and wait for flush().
//
// Records are numbered from 1 in file order; a record marked deleted stays in the numbering but is
// skipped by readers. Every method throws DbError naming the file on a failed read or write, a
// corrupt file, or a file another process holds too long.
class DbfTable {
public:
    // How a table is opened. ReadOnly: for a folder that is not ours (an earlier edition's): its files
    // are opened for reading only, nothing a process left half done in the folder is put right, and
    // every write is refused (DbError naming the table). A file open both ways in one process has one
    // table of each.
    enum class Access { ReadWrite, ReadOnly };

    // The table of the file at path (found ignoring the case of its name).
    static std::shared_ptr<DbfTable> open(const QString& path, Access access = Access::ReadWrite);

    // True when the file at path (or, for a memo file, its table) is open in this process.
    static bool isOpen(const QString& path);

    // Writes an empty table with the given fields (and its 512-byte memo file when a field is a memo).
    // Fails when the file exists.
    static void create(const QString& path, const FieldList& fields);

    // Writes the empty copy of the table at source as target (and, when it has a memo field, an empty
    // memo file as memoTarget): the same header with no records, dated today. An existing target is
    // replaced, both files at once (see replaceFiles).
    static void createEmptyCopy(const QString& source, const QString& target, const QString& memoTarget);

    // Packs the table file at path: its live records, in order and with their memos, go into its
    // empty copy made at workPath (memo file workMemoPath), which then takes the place of the table
    // and its memo file, both at once (see replaceFiles). The table, memo file included, is held
    // exclusively from before the copy until the last rename, so that no other process writes it in
    // between: refused as any write is ("file già in uso" after the lock wait, at once for a file
    // this process may not write), and while a transaction is under way or the table is open in
    // this process. The work files go again when the pack fails.
    static void pack(const QString& path, const QString& workPath, const QString& workMemoPath);

    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    const QString& path() const;  // as found on disk
    bool readOnly() const;        // opened with Access::ReadOnly
    QString name() const;         // file name without extension, as spelled on disk
    const FieldList& fields() const;
    int fieldIndex(const QString& name) const;  // ignoring case; -1 when missing
    bool hasMemo() const;
    // Changes each time the file on disk turned out to hold another layout of fields.
    quint64 layoutVersion() const;
    // Changes each time the name turned out to lead to another file (one put in its place): record
    // numbers taken before then name other records, or none.
    quint64 fileVersion() const;
    // Rises at each rollback of writes to the table; rollbackFloor gives the lowest record count the
    // rollbacks after a serial went back to: record numbers above it were taken back (and may name
    // other records since).
    quint64 rollbackSerial() const;
    quint32 rollbackFloor(quint64 since) const;

    // Takes in what others changed on disk since the last look: a file replaced, grown or rewritten.
    // Does nothing while this process has writes waiting. Throws DbError when the file is gone or
    // now damaged.
    void refresh();

    quint32 recordCount() const;  // physical records, deleted ones included
    bool isDeleted(quint32 recno) const;
    QDate lastUpdate() const;  // the header's date

    // The field's value (memo text for M fields); Null for an all-blank field.
    QVariant value(quint32 recno, int field) const;

    // Fast path for scans: the raw bytes of a record (deleted mark first, then the fields at
    // fieldOffset), valid until the next read or write of this table. Throws past the last record.
    const char* record(quint32 recno) const;
    // Asks the processor to bring a record's bytes near, when they are in memory: a reader going
    // through records out of file order (a sorted result) says so one record ahead, and names the
    // record after it (0: none), so that where that one is kept is looked up in time as well.
    void prefetch(quint32 recno, quint32 after = 0) const;
    int fieldOffset(int field) const;
    // One pass over the records in file order that keeps none of the file in memory: a record whose
    // page is in memory is read there, any other with its page into the pass's own room. A count of
    // a file nobody reads otherwise thus costs no memory and no faults. The bytes are valid until the
    // next call with the same pass or the next read or write of this table; throws as record() does.
    struct Pass {
        std::unique_ptr<char[]> room;  // one page's records
        quint32 first = 0;             // the first record it holds; 0: none
        quint32 records = 0;
        quint64 generation = 0;  // of the table's pages when it was read
    };
    const char* passRecord(quint32 recno, Pass& pass) const;
    // Keeps aside a copy of a record the pass read into its room, for a scan that reads it again
    // (a sorted result) or hands it to a reader that will (a dynaset): record() then answers from the
    // copy, filling no page, while the record's page is not in memory and the table unchanged since
    // (a write reads the page; an outside change drops the copies with the pages). Copies go up to a
    // bound; past it nothing is kept.
    void keep(quint32 recno, const Pass& pass) const;
    // The records not marked deleted, counted in one such pass.
    quint32 liveRecordCount() const;
    // The value of one field's raw bytes (memo fields: the text of the memo block they name).
    QVariant decode(int field, const char* fieldBytes) const;

    // Appends a record (deleted mark off); values by field index, missing ones Null. Returns its number.
    quint32 append(const QList<QVariant>& values);
    // Rewrites the listed fields of a record; a memo value writes a new memo block.
    void update(quint32 recno, const QList<std::pair<int, QVariant>>& changes);
    void markDeleted(quint32 recno);
    // Appends a copy of every live record of source, a table with the same fields, in record order: the
    // record bytes as they are, memo texts written anew into this table's memo file. Returns the records
    // appended.
    quint32 appendLiveRecords(const DbfTable& source);

    // Writes what was written outside any statement, and drops the lock those writes hold.
    void flush();
    // A statement writes the table now (see TableAccess).
    bool inStatement() const;

    // The table's state, known to the engine's statements and transactions (dbf_table_impl.h).
    struct Impl;

private:
    friend class TableAccess;
    friend class Transaction;
    explicit DbfTable(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

}  // namespace vestaro::dbase
