#pragma once

// Layouts of the interest statement's scratch tables: the numbers summed by rate, creditor lines in
// cre, debtor lines in deb.

#include "platform/dbase/field.h"

namespace vestaro::data {

// Layouts are kept one field per line, as tables.
// clang-format off

using dbase::FieldList;
using dbase::FieldType;

inline constexpr const char* kCreTable = "cre";
inline constexpr const char* kCreFile = "Cre.dbf";
inline constexpr const char* kDebTable = "deb";
inline constexpr const char* kDebFile = "Deb.dbf";

// Both tables share one layout.
inline const FieldList& interestNumbersFields() {
    static const FieldList fields{
        {"tax", FieldType::Numeric, 9, 4},   // as open1's tasso, so every rate is held unchanged
        {"num", FieldType::Numeric, 19, 3},  // balance x days / 1000: exact to 0.001, 15 whole digits
    };
    return fields;
}

inline const FieldList& creFields() { return interestNumbersFields(); }
inline const FieldList& debFields() { return interestNumbersFields(); }

// clang-format on

}  // namespace vestaro::data
