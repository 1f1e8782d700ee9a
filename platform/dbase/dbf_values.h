#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "platform/dbase/field.h"

// The bytes of one field of a record and of the memo file's blocks, both ways. No file access:
// the table hands these routines the bytes it read and writes what they build.
namespace vestaro::dbase::values {

// A field's value from its bytes in a record (not for memo fields): Null for an all-blank field, and
// for a number field filled with "*" (how GDAL and shapelib write a Null number). Throws DbError
// naming the file at path and the field when the bytes hold no value of its type; a number must be
// finite and fit the field's width as plain digits ("nan", "inf", "1e308" are damage).
QVariant decode(const FieldDef& field, const char* bytes, const QString& path);

// The figure of a number field's bytes from begin to end, blanks already taken off both sides, when
// they are plain "-ddd.dd" digits (at most 15 of them): read exactly as a full parse reads it, since
// below 2^53 the digits and the power of ten are exact and one division rounds once. nullopt for
// anything else (no digits, a sign "+", an exponent, more digits), which takes the full parse.
// Inline: a scan reads it for a field of every record.
inline std::optional<double> plainNumber(const char* begin, const char* end) {
    const bool negative = begin < end && *begin == '-';
    std::int64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (const char* p = negative ? begin + 1 : begin; p < end; ++p) {
        if (*p == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (*p < '0' || *p > '9' || ++count > 15) return std::nullopt;
        digits = digits * 10 + (*p - '0');
        if (decimals >= 0) ++decimals;
    }
    if (count == 0) return std::nullopt;
    static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double number = static_cast<double>(digits);
    if (decimals > 0) number /= kPowers[decimals];
    return negative ? -number : number;
}

// Writes a value into a field's width bytes (not for memo fields): blanks for Null; a text longer
// than a C field is cut to its width. Throws DbError naming the field and the file when the field
// cannot hold the value, text that Windows-1252 cannot hold included.
void encode(const FieldDef& field, const QVariant& value, char* out, const QString& path);

// Whether the field can hold the value: false exactly where encode (memoBytes, for a memo field) would
// refuse it. A text longer than a C field fits: it is cut to the width.
bool holds(const FieldDef& field, const QVariant& value);

// How the memo file at path stores its memos, from its first block.
struct MemoLayout {
    int blockSize = 512;   // bytes of a block: 512 for dBASE III; for dBASE IV 64..32768, a multiple of 64
    bool dbase4 = false;   // memos in the dBASE IV block form (a length word before the text)
    quint32 nextFree = 1;  // the header's first free block, at least 1 and not past the file's end by more
                           // than 64 KB
};

// Reads the memo file's header (header: its first bytes, headerLength of them; fileSize: the whole
// file's length; dbase4: the table's version says dBASE IV). Throws DbError naming the file when
// the header is damaged: truncated, a block size no writer uses, a first free block beyond the file.
MemoLayout memoLayout(const char* header, qint64 headerLength, qint64 fileSize, bool dbase4,
                      const QString& path);

// The block number a memo field's bytes name; 0 for no memo. Throws DbError naming the file at
// path for bytes that are not a block number.
quint64 memoBlock(const char* bytes, const QString& path);

// How many bytes the memo at a block may take at most, from its first block: up to the end of the
// memo file (fileSize bytes) and, for a memo before the header's first free block, up to that block.
// Throws DbError naming the file at path when the block is beyond the file.
qint64 memoReach(quint64 block, qint64 fileSize, const MemoLayout& layout, const QString& path);

// The text of the memo at a block (not 0), read from its bytes: first is its first block, available
// bytes of them; complete says they are all its reach (see memoReach). nullopt when the memo's end
// lies beyond the bytes given and they are not complete: the caller reads more. The memo is read
// only within its own blocks; throws DbError naming the file when its length or terminator is not
// within them. nextMemo: the block where another memo starts, when it ends the reach (0: none), for
// the message.
std::optional<QString> memoText(const char* first, qint64 available, bool complete, quint64 block,
                                const MemoLayout& layout, const QString& path, quint64 nextMemo = 0);

// The Windows-1252 bytes of a memo's text for the memo field of the table at path (the memo
// terminator removed); empty for Null or "". Throws DbError naming the field and the file for text
// that Windows-1252 cannot hold.
QByteArray memoBytes(const FieldDef& field, const QVariant& value, const QString& path);

// The blocks that hold a memo's bytes, padded to whole blocks.
QByteArray memoBlocks(const QByteArray& text, const MemoLayout& layout);

}  // namespace vestaro::dbase::values
