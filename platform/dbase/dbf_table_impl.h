#pragma once

// The state behind a DbfTable, shared with the statements and transactions that lock and write it.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

#include "platform/dbase/dbf_header.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dbf_values.h"
#include "platform/dbase/file_io.h"
#include "platform/dbase/page_memory.h"

namespace vestaro::dbase {

struct DbfTable::Impl {
    // Records of the table file, read on demand; a page holds perPage records from a multiple of it.
    struct Page {
        char* bytes = nullptr;  // perPage records' room, in memory
        quint32 records = 0;    // records held from the page's first on
    };

    // A statement's way back: what it changed, as it was before.
    struct Undo {
        quint32 count = 0;                                    // records before
        qsizetype memoPending = 0;                            // bytes of new memos before
        std::set<quint32> dirty;                              // records rewritten before
        std::vector<std::pair<quint32, QByteArray>> records;  // each record's bytes before its first change
        std::unordered_set<quint32> saved;                    // the records in `records`
    };

    // One write to a file, the bytes taken from the table's memory.
    struct Write {
        FileIo* file;
        QString path;  // for messages
        qint64 offset;
        const char* data;
        qint64 length;
    };

    QString path;                // the table file as found on disk
    QString key;                 // its place in the register of open tables
    QString folder;              // its folder, where journals and work files go
    QString memoPath;            // the memo file as found on disk; empty without memo fields
    bool readOnly = false;       // opened with Access::ReadOnly: never written, never recovered
    format::TableHeader header;  // layout, and the count and date the file holds
    quint64 layoutVersion = 1;
    quint64 fileVersion = 1;
    quint32 perPage = 1;          // records of a page: a power of two
    int pageShift = 0;            // its exponent
    quint32 diskCount = 0;        // records the file's header counts
    quint32 spilled = 0;          // records appended past the header's count and already in the file
    quint32 count = 0;            // records, those appended and not yet written included
    values::MemoLayout memo;      // how the memo file stores memos; its next free block as on disk
    qint64 dbtSize = 0;           // bytes of the memo file on disk
    std::unique_ptr<FileIo> dbf;  // the table file
    std::unique_ptr<FileIo> dbt;  // the memo file; null without memo fields
    FileStamp dbfStamp;           // of the table file after our last look or write
    FileStamp dbtStamp;           // of the memo file likewise
    mutable std::vector<Page> pages;
    mutable PageMemory memory;    // the pages' room
    quint64 pagesGeneration = 1;  // rises each time the pages are dropped (see Pass)
    // Records a sorted scan read through its own room and wanted, kept aside so that reading them
    // again fills no page (see DbfTable::keep): only read where their page is not in memory, and
    // dropped with the pages.
    struct Kept {
        static constexpr size_t kMaxBytes = size_t(64) << 20;
        PageMemory memory;        // one page: the records, in the order kept
        PageMemory index;         // one page: by record number, 1 + where it is kept; 0: not kept
        quint32* slot = nullptr;  // that page; null while nothing is kept
        char* records = nullptr;  // the records' page
        quint32 slotCount = 0;    // its entries
        quint32 count = 0;        // records kept
        quint32 held = 0;         // records there is room for
        // Forgets every copy and gives back their memory.
        void clear();
    };
    mutable Kept kept;
    // The blocks where the records' memos start, in order; gathered when first needed (a memo of
    // more than a block), forgotten when records change.
    mutable std::optional<std::vector<quint64>> memoStarts;

    // Writes not yet in the files.
    std::set<quint32> dirty;  // records on disk rewritten in memory
    QByteArray memoPending;   // new memo blocks, from block memoStart on
    quint64 memoStart = 0;
    QByteArray headerBytes;      // the header's date and count while being written
    char nextFreeBytes[4] = {};  // the memo header's next free block while being written

    bool statementOpen = false;  // a statement writes the table
    bool loose = false;          // that statement was opened by a write outside any TableAccess
    bool inTransaction = false;  // writes wait for the transaction's commit
    Undo undo;

    bool readDuringCommit = false;  // last read without a lock while another process committed
    // Each discarded set of writes (a rollback), with the count it went back to.
    struct Rollback {
        quint64 serial;
        quint32 count;
    };
    std::vector<Rollback> rollbacks;

    LockKind lock = LockKind::None;  // held on the table file
    int readers = 0;                 // holds that want the shared lock
    int writers = 0;                 // holds that want the exclusive lock

    void openFiles();
    // True when the folder may hold what a process that died left half done, and the table is one
    // that puts it right (a read-only table never does).
    bool mayRecover() const;
    // Throws DbError naming the table when it is read-only.
    void ensureWritable() const;
    // Reads the header (and the memo file's) afresh; drops the pages. Throws DbError, read without a
    // lock only once it was read again under the shared lock.
    void readHeader();
    void readHeaderOnce();
    bool pending() const;
    // Takes in outside changes: refresh with one look at the open file, look with every check
    // (the names of both files, both files' stamps); both do nothing while writes are pending.
    void refresh();
    void look();
    QString name() const;

    Page& page(quint32 recno) const;
    // The room of a page, made if need be.
    char* pageBytes(quint32 index) const;
    char* recordAt(quint32 recno) const;
    // The record's bytes to read: from its page in memory, else where a scan kept it, else from its
    // page read now.
    const char* readRecord(quint32 recno) const;
    // Forgets the pages (their memory stays for reading them again) and what was kept beside them.
    void dropPages();
    // Throws the DbError of a record number the table does not have.
    [[noreturn]] void noRecord(quint32 recno) const;
    QString readMemo(const char* fieldBytes) const;
    // The first block after block where a record's memo starts; 0 when none does.
    quint64 nextMemoStart(quint64 block) const;

    // Opens a statement for a write made outside any TableAccess.
    void needWrite();
    // The record's bytes to change in place, saved first for the statement's undo.
    char* changeRecord(quint32 recno);
    // Records the file holds: those its header counts, and those a long statement already wrote.
    quint32 onDisk() const { return std::max(diskCount, spilled); }
    // Room for the record after the last, which it counts.
    char* newRecord();
    // Writes the whole pages of records appended by a statement that has many (outside a
    // transaction), past the header's count, and lets go of their memory.
    void spill();
    void encode(int field, const QVariant& value, char* out);
    // Places a memo's text among the new memos; returns its first block.
    quint64 addMemo(const QByteArray& text);

    void beginStatement();
    void undoStatement();
    // Ends the statement: ok writes it (outside a transaction), otherwise it is undone. Throws DbError
    // when the write fails; the statement is then undone and the files as they were.
    void endStatement(bool ok);

    // The writes that bring the files to what memory holds, memos and records before the headers
    // that count them. Valid until the table changes again.
    std::vector<Write> plannedWrites();
    // Throws DbError at the first write that fails.
    static void apply(const std::vector<Write>& writes);
    // After every planned write reached the files (synced first when asked): memory and disk agree.
    void written(bool synced);
    void writeOut();
    // Throws DbError when a name no longer leads to its open file (another program put another file in
    // its place, or removed it): what is written now would reach a file nobody reads.
    void ensureNamed() const;
    // Forgets every write not yet in the files.
    void discard();

    void takeLock(LockKind kind);
    void dropLock(LockKind kind);
    void applyLock();
    // Opens the file the name leads to now, keeping the lock held; throws DbError.
    void reopen();
};

}  // namespace vestaro::dbase
