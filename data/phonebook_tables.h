#pragma once

// Layout of the phone and address book: a work block and a home block of ten fields each.

#include "platform/dbase/field.h"

namespace vestaro::data {

// Layouts are kept one field per line, as tables.
// clang-format off

using dbase::FieldList;
using dbase::FieldType;

inline constexpr const char* kRubricaTable = "rubrica";
inline constexpr const char* kRubricaFile = "Rubrica.dbf";
inline constexpr const char* kRubricaMemo = "Rubrica.dbt";

inline const FieldList& rubricaFields() {
    static const FieldList fields{
        {"codice", FieldType::Character, 10, 0},  // carried by the history merge only
        {"titolo", FieldType::Character, 10, 0},
        {"nome", FieldType::Character, 35, 0},
        {"wind", FieldType::Character, 100, 0},
        {"wcitta", FieldType::Character, 30, 0},
        {"wprov", FieldType::Character, 2, 0},
        {"wcountry", FieldType::Character, 15, 0},
        {"wcap", FieldType::Character, 10, 0},
        {"wphone1", FieldType::Character, 25, 0},
        {"wtax1", FieldType::Character, 2, 0},
        {"wphone2", FieldType::Character, 25, 0},
        {"wtax2", FieldType::Character, 2, 0},
        {"wfax", FieldType::Character, 25, 0},
        {"hind", FieldType::Character, 100, 0},
        {"hcitta", FieldType::Character, 30, 0},
        {"hprov", FieldType::Character, 2, 0},
        {"hcountry", FieldType::Character, 15, 0},
        {"hcap", FieldType::Character, 10, 0},
        {"hphone1", FieldType::Character, 25, 0},
        {"htax1", FieldType::Character, 2, 0},
        {"hphone2", FieldType::Character, 25, 0},
        {"htax2", FieldType::Character, 2, 0},
        {"hfax", FieldType::Character, 25, 0},
        {"note", FieldType::Memo, 10, 0},
    };
    return fields;
}

// clang-format on

}  // namespace vestaro::data
