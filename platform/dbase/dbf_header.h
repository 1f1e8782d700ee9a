#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include "platform/dbase/field.h"

// The header of a .dbf table and of a .dbt memo file: read and checked, and written. The one place
// that knows the header's bytes.
namespace vestaro::dbase::format {

// What a table's header says.
struct TableHeader {
    quint8 version = 0;    // first byte: kVersionPlain, kVersionMemo or kVersionMemoIV
    QDate date;            // of the last update (invalid when the bytes name no day)
    quint32 count = 0;     // records, deleted ones included
    int headerLength = 0;  // bytes before the first record
    int recordLength = 0;  // bytes of one record: 1 + the field widths
    FieldList fields;      // in record order
    QList<int> offsets;    // of each field in the record (byte 0 is the deleted mark)
    bool hasMemo = false;  // a field is of type M

    // The same record layout (fields, lengths, memo), whatever the count and date.
    bool sameLayout(const TableHeader& other) const {
        return fields == other.fields && headerLength == other.headerLength &&
               recordLength == other.recordLength && version == other.version;
    }
};

// Bytes a header can take at most: the fixed part, the descriptors a 16-bit header length allows,
// the terminator.
constexpr qint64 kMaxHeaderBytes = 65536;

// Reads the header from bytes (the file's first available bytes, at least its header length when the
// file has that many) of a file of fileSize bytes at path. Throws DbError naming the file and what is
// wrong: every value is checked, the record count against the file's size included.
TableHeader parseHeader(const char* bytes, qint64 available, qint64 fileSize, const QString& path);

// Checks a new table's fields; returns what is wrong in Italian, empty when they are valid.
QString fieldsProblem(const FieldList& fields);

// The header of a new empty table with these fields (valid ones: see fieldsProblem), dated today,
// with the Windows-1252 code page mark, followed by the end-of-file mark.
QByteArray newTable(const FieldList& fields, const QDate& today);

// The header bytes of source (a table's first headerLength bytes) made into those of an empty copy:
// no records, dated today, the reserved bytes cleared but for the Windows-1252 code page mark;
// descriptors and any bytes other writers keep after them stay as they are. Followed by the
// end-of-file mark.
QByteArray emptyCopy(const QByteArray& source, const TableHeader& header, const QDate& today);

// The date and the record count as the header holds them (kDateOffset on: 3 + 4 bytes).
QByteArray dateAndCount(const QDate& date, quint32 count);

// The first block of an empty memo file: the next free block is 1.
QByteArray newMemoFile();

}  // namespace vestaro::dbase::format
