#pragma once

// Layouts of the phone tariff tables: categories, time bands and tariffs. Every field is text holding
// what the tariff editor's boxes take; the editor's grid reads the fields by position, so the order
// of each list must not change.

#include "platform/dbase/field.h"

namespace vestaro::data {

// Layouts are kept one field per line, as tables.
// clang-format off

using dbase::FieldList;
using dbase::FieldType;

inline constexpr const char* kTabCatTable = "tabCAT";
inline constexpr const char* kTabCatFile = "TabCAT.dbf";

// Tariff categories with the charge made when a call starts.
inline const FieldList& tabCatFields() {
    static const FieldList fields{
        {"cat", FieldType::Character, 2, 0},
        {"desc", FieldType::Character, 38, 0},
        {"scattin", FieldType::Character, 2, 0},  // units charged at the start, as digits
        {"costin", FieldType::Character, 8, 0},   // lire charged at the start, as digits
    };
    return fields;
}

inline constexpr const char* kTabFscTable = "tabFSC";
inline constexpr const char* kTabFscFile = "TabFSC.dbf";

// Time bands of each category: from "ore" on, the band code of working days, Saturdays and holidays.
inline const FieldList& tabFscFields() {
    static const FieldList fields{
        {"cat", FieldType::Character, 2, 0},
        {"ore", FieldType::Character, 8, 0},  // "hh:mm:ss"
        {"workd", FieldType::Character, 1, 0},
        {"sat", FieldType::Character, 1, 0},
        {"sun", FieldType::Character, 1, 0},
        {"note", FieldType::Character, 23, 0},
    };
    return fields;
}

inline constexpr const char* kTabTarTable = "tabTAR";
inline constexpr const char* kTabTarFile = "TabTAR.dbf";

// Tariffs: length and cost of one call unit for a category and band code.
inline const FieldList& tabTarFields() {
    static const FieldList fields{
        {"cod", FieldType::Character, 3, 0},    // category code followed by band code
        {"lack", FieldType::Character, 4, 0},   // seconds per unit, as digits
        {"costo", FieldType::Character, 8, 0},  // lire per unit, as digits
        {"note", FieldType::Character, 39, 0},
    };
    return fields;
}

// clang-format on

}  // namespace vestaro::data
