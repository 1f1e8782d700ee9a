#pragma once

#include <cstdint>

// Layout of dBASE III .dbf tables and .dbt memo files.
namespace vestaro::dbase::format {

// Table header (32 bytes), then one 32-byte descriptor per field, then the terminator.
constexpr int kHeaderSize = 32;
constexpr int kVersionOffset = 0;        // 1 byte: kVersionPlain, kVersionMemo, kVersionMemoIV
constexpr int kDateOffset = 1;           // 3 bytes: year - 1900, month 1..12, day 1..31
constexpr int kCountOffset = 4;          // 4 bytes little-endian: records, deleted ones included
constexpr int kHeaderLengthOffset = 8;   // 2 bytes little-endian: bytes before the first record
constexpr int kRecordLengthOffset = 10;  // 2 bytes little-endian: 1 + sum of the field widths
constexpr int kReservedOffset = 12;      // bytes 12..31: flags of other writers, the code page mark
constexpr int kCodePageOffset = 29;      // 1 byte: the language driver / code page mark
constexpr std::uint8_t kCodePageWindows1252 = 0x03;  // "Windows ANSI", what other readers take as cp1252

constexpr std::uint8_t kVersionPlain = 0x03;   // dBASE III without memo
constexpr std::uint8_t kVersionMemo = 0x83;    // dBASE III with a .dbt
constexpr std::uint8_t kVersionMemoIV = 0x8B;  // dBASE IV with a .dbt (read; memos in its block form)

// Field descriptor (32 bytes).
constexpr int kDescriptorSize = 32;
constexpr int kNameLength = 11;      // bytes 0..10: name, NUL-padded (10 characters at most)
constexpr int kTypeOffset = 11;      // 1 byte: C N D L M
constexpr int kWidthOffset = 16;     // 1 byte: 1..254
constexpr int kDecimalsOffset = 17;  // 1 byte: N only, 0..15
constexpr int kMaxNameLength = 10;

constexpr char kFieldTerminator = 0x0D;  // after the last descriptor
constexpr int kMaxHeaderExtra = 264;     // bytes other writers may leave after the terminator
constexpr char kEndOfFile = 0x1A;        // after the last record
constexpr char kDeletedMark = '*';       // first byte of a deleted record
constexpr char kLiveMark = ' ';          // first byte of a live record

// Field widths each type allows.
constexpr int kMaxCharWidth = 254;
constexpr int kMaxNumericWidth = 19;
constexpr int kMaxDecimals = 15;
constexpr int kDateWidth = 8;     // YYYYMMDD
constexpr int kLogicalWidth = 1;  // T F Y N ?
constexpr int kMemoWidth = 10;    // block number, right-aligned digits
constexpr int kMaxRecordLength = 65535;

// Memo file: blocks of kMemoBlockSize; block 0 is the header.
constexpr int kMemoBlockSize = 512;
constexpr int kMemoNextFreeOffset = 0;      // 4 bytes little-endian: first free block
constexpr int kMemoVersionOffset = 16;      // 1 byte: 0x03 for dBASE III
constexpr int kMemoIVBlockSizeOffset = 20;  // 2 bytes little-endian (dBASE IV): block size
constexpr char kMemoEnd = 0x1A;             // a dBASE III memo ends with two of these
// dBASE IV memo block: FF FF 08 00, then the length (4 bytes LE, these 8 bytes included), then text.
constexpr int kMemoIVHeaderSize = 8;

}  // namespace vestaro::dbase::format
