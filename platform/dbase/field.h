#pragma once

#include <QList>
#include <QString>

namespace vestaro::dbase {

// dBASE III field types (the descriptor's type byte).
enum class FieldType : char {
    Character = 'C',  // text, 1..254 bytes, Windows-1252, blank-padded on the right
    Numeric = 'N',    // right-aligned ASCII number, width 1..19, decimals 0..15
    Date = 'D',       // YYYYMMDD, 8 bytes
    Logical = 'L',    // T/F/Y/N/?, 1 byte
    Memo = 'M',       // 10-byte block number into the .dbt file
};

// One column of a table.
struct FieldDef {
    QString name;  // up to 10 characters, as spelled in the file
    FieldType type = FieldType::Character;
    int width = 1;     // bytes in the record
    int decimals = 0;  // Numeric only

    bool operator==(const FieldDef&) const = default;
};

using FieldList = QList<FieldDef>;

// Values crossing the engine's interface are QVariants:
//   Null            -> invalid QVariant()
//   C and M fields  -> QString
//   N fields        -> double
//   D fields        -> QDate
//   L fields        -> bool

}  // namespace vestaro::dbase
