#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/dbase/field.h"

namespace vestaro::dbase {

// One dBASE III table file (.dbf) with its memo file (.dbt).
//
// Every open of the same file in the process shares one DbfTable (see DbfTable::open), so a write
// through one handle is seen by every reader at its next read. Records reach the file at once; the
// header's record count follows at flush() (the end of each statement), or when the last handle goes. Records are numbered from 1 in
// file order; a record marked deleted stays in the numbering but is skipped by readers.
// Every method throws DbError naming the file on a failed read or write or a corrupt file.
class DbfTable {
public:
    // The shared table of the file at path (found ignoring the case of its name). A file changed on
    // disk since it was last opened (size, time or identity) is opened afresh.
    static std::shared_ptr<DbfTable> open(const QString& path);

    // Writes an empty table with the given fields (and its 512-byte memo file when a field is a memo).
    // Fails when the file exists.
    static void create(const QString& path, const FieldList& fields);

    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    const QString& path() const;  // as found on disk
    QString name() const;         // file name without extension, as spelled on disk
    const FieldList& fields() const;
    int fieldIndex(const QString& name) const;  // ignoring case; -1 when missing
    bool hasMemo() const;

    quint32 recordCount() const;  // physical records, deleted ones included
    bool isDeleted(quint32 recno) const;
    QDate lastUpdate() const;  // the header's date

    // The field's value (memo text for M fields); Null for an all-blank field.
    QVariant value(quint32 recno, int field) const;

    // Fast path for scans: the raw bytes of a record (deleted mark first, then the fields at
    // fieldOffset), valid until the next write through this table. Throws past the last record.
    const char* record(quint32 recno) const;
    int fieldOffset(int field) const;
    // The value of one field's raw bytes (memo fields: the text of the memo block they name).
    QVariant decode(int field, const char* fieldBytes) const;

    // Appends a record (deleted mark off); values by field index, missing ones Null. Returns its number.
    // The record is in the file at once; the header counts it from the next flush.
    quint32 append(const QList<QVariant>& values);
    // Rewrites the listed fields of a record; a memo value writes a new memo block.
    void update(quint32 recno, const QList<std::pair<int, QVariant>>& changes);
    void markDeleted(quint32 recno);
    // Appends a copy of every live record of source, a table with the same fields, in record order: the
    // record bytes as they are, memo texts written anew into this table's memo file. Writes in large
    // blocks and raises the header's record count once, after the records. Returns the records appended.
    quint32 appendLiveRecords(const DbfTable& source);

    // Writes the header's record count and date (today) when the file's header differs.
    void flush();

private:
    struct Impl;
    explicit DbfTable(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

}  // namespace vestaro::dbase
