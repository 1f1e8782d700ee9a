#pragma once

// Layouts of the household ledger's tables: the journal, the chart of chapters and items, the cost
// holders and the one-record settings row.

#include "platform/dbase/field.h"

namespace vestaro::data {

// Layouts are kept one field per line, as tables.
// clang-format off

using dbase::FieldList;
using dbase::FieldType;

inline constexpr const char* kHomebilTable = "homebil";
inline constexpr const char* kHomebilFile = "homebil.dbf";
inline constexpr const char* kHomebilMemo = "homebil.dbt";

// The journal: one record per income or expense entry.
inline const FieldList& homebilFields() {
    static const FieldList fields{
        {"datareg", FieldType::Date, 8, 0},
        {"importo", FieldType::Numeric, 16, 0},  // whole lire: 15 digits and a sign
        {"daravere", FieldType::Character, 1, 0},
        {"capitolo", FieldType::Character, 25, 0},  // as wide as a piano name
        {"voce", FieldType::Character, 25, 0},      // as wide as a piano name
        {"fatto", FieldType::Character, 1, 0},
        {"tit", FieldType::Numeric, 10, 0},  // holder code
        {"note", FieldType::Memo, 10, 0},
        {"residuo", FieldType::Numeric, 16, 0},  // whole lire, as importo
        {"saldacc", FieldType::Character, 1, 0},
    };
    return fields;
}

inline constexpr const char* kPianoTable = "piano";
inline constexpr const char* kPianoFile = "piano.dbf";

// The chart of chapters ("c") and items ("v").
inline const FieldList& pianoFields() {
    static const FieldList fields{
        {"vox", FieldType::Character, 25, 0},
        {"tipo", FieldType::Character, 1, 0},
    };
    return fields;
}

inline constexpr const char* kTitcostoTable = "titcosto";
inline constexpr const char* kTitcostoFile = "titcosto.dbf";

// The cost holders.
inline const FieldList& titcostoFields() {
    static const FieldList fields{
        {"tit", FieldType::Numeric, 10, 0},  // holder code, never reused
        {"nometit", FieldType::Character, 32, 0},
    };
    return fields;
}

inline constexpr const char* kTr9figTable = "tr9fig";
inline constexpr const char* kTr9figFile = "tr9fig.dbf";

// Positions of the settings row's fields: some readers reach them by position, so the order of
// tr9figFields() must not change.
enum Tr9figField : int {
    kTr9figTit = 0,
    kTr9figNumerocc = 1,
    kTr9figRiten = 2,
    kTr9figNumbanco = 3,
    kTr9figAgenda = 4,
    kTr9figCcban = 5,
    kTr9figNumcard = 6,
};

// The one-record settings row: current holder, last holder code issued, last account and cards used.
inline const FieldList& tr9figFields() {
    static const FieldList fields{
        {"tit", FieldType::Numeric, 10, 0},          // current holder; 0 = none
        {"numerocc", FieldType::Character, 15, 0},   // as wide as an account number
        {"riten", FieldType::Numeric, 10, 0},        // last holder code issued
        {"numbanco", FieldType::Character, 20, 0},   // as wide as a debit-card number
        {"agenda", FieldType::Character, 20, 0},     // copied from earlier editions only
        {"ccban", FieldType::Character, 1, 0},       // "C", "B" or "D"
        {"numcard", FieldType::Character, 20, 0},    // as wide as a credit-card number
    };
    return fields;
}

// The delivered settings row: no current holder, and no holder code issued yet, so the first
// holder gets code 1.
inline constexpr double kTr9figFirstTit = 0;
inline constexpr double kTr9figFirstRiten = 0;

// clang-format on

}  // namespace vestaro::data
