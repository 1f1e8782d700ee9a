#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "platform/dbase/field.h"

// The bytes of one field of a record and of the memo file's blocks, both ways. No file access:
// the table hands these routines the bytes it read and writes what they build.
namespace vestaro::dbase::values {

// A field's value from its bytes in a record (not for memo fields): Null for an all-blank field.
// Throws DbError naming the file at path and the field when the bytes hold no value of its type.
QVariant decode(const FieldDef& field, const char* bytes, const QString& path);

// Writes a value into a field's width bytes (not for memo fields): blanks for Null. Throws
// DbError naming the field and the file when the field cannot hold the value.
void encode(const FieldDef& field, const QVariant& value, char* out, const QString& path);

// How the memo file at path stores its memos, from its first block.
struct MemoLayout {
    int blockSize = 512;  // bytes of a block
    bool dbase4 = false;  // memos in the dBASE IV block form (a length word before the text)
    quint32 nextFree = 1; // the header's first free block
};

// Reads the memo file's header (header: its first bytes, headerLength of them; fileSize: the whole
// file's length; dbase4: the table's version says dBASE IV). Throws DbError naming the file when
// the header is damaged.
MemoLayout memoLayout(const char* header, qint64 headerLength, qint64 fileSize, bool dbase4, const QString& path);

// The block number a memo field's bytes name; 0 for no memo. Throws DbError naming the file at
// path for bytes that are not a block number.
quint64 memoBlock(const char* bytes, const QString& path);

// The text of a memo whose first block starts at data, with available bytes from there to the end
// of the memo file.
QString memoText(const char* data, qint64 available, const MemoLayout& layout, const QString& path);

// The Windows-1252 bytes of a memo's text (the memo terminator removed); empty for Null or "".
QByteArray memoBytes(const QVariant& value);

// The blocks that hold a memo's bytes, padded to whole blocks.
QByteArray memoBlocks(const QByteArray& text, const MemoLayout& layout);

}  // namespace vestaro::dbase::values
