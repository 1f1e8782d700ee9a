#pragma once

// Layout of the budget table: planned and actual amount of a chapter on one side in one month.

#include "platform/dbase/field.h"

namespace vestaro::data {

// Layouts are kept one field per line, as tables.
// clang-format off

using dbase::FieldList;
using dbase::FieldType;

inline constexpr const char* kBudgetTable = "budget";
inline constexpr const char* kBudgetFile = "Budget.dbf";

inline const FieldList& budgetFields() {
    static const FieldList fields{
        {"anno", FieldType::Character, 4, 0},  // "1997"
        {"mese", FieldType::Character, 2, 0},  // "1" to "12"
        {"capitolo", FieldType::Character, 25, 0},
        {"segno", FieldType::Character, 1, 0},    // "A" income, "D" expenses
        {"prevent", FieldType::Numeric, 16, 0},   // whole lire: 15 digits and a sign
        {"consunt", FieldType::Numeric, 16, 0},   // whole lire, as prevent
    };
    return fields;
}

// clang-format on

}  // namespace vestaro::data
