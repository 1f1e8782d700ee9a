#pragma once

// Layouts of the agenda's tables: deadlines, appointments and the holiday calendar. The agenda's lists
// read some fields by position, so the order of each list must not change.

#include <QDate>
#include <QString>

#include "platform/dbase/field.h"
#include "platform/runtime/basic.h"

namespace vestaro::data {

// Layouts are kept one field per line, as tables.
// clang-format off

using dbase::FieldList;
using dbase::FieldType;

inline constexpr const char* kAgesca3Table = "agesca3";
inline constexpr const char* kAgesca3File = "Agesca3.dbf";
inline constexpr const char* kAgesca3Memo = "Agesca3.dbt";

enum Agesca3Field : int {
    kAgesca3Scadenza = 0,
    kAgesca3Argom = 1,
    kAgesca3Note = 2,
    kAgesca3Spunta = 3,
};

// The deadlines.
inline const FieldList& agesca3Fields() {
    static const FieldList fields{
        {"scadenza", FieldType::Date, 8, 0},
        {"argom", FieldType::Character, 72, 0},
        {"note", FieldType::Memo, 10, 0},
        {"spunta", FieldType::Character, 1, 0},  // "0" expected, "1" happened
    };
    return fields;
}

inline constexpr const char* kAgeappTable = "ageapp";
inline constexpr const char* kAgeappFile = "Ageapp.dbf";
inline constexpr const char* kAgeappMemo = "Ageapp.dbt";

enum AgeappField : int {
    kAgeappDatapp = 0,
    kAgeappOrapp = 1,
    kAgeappLuogo = 2,
    kAgeappPersona = 3,
    kAgeappTestapp = 4,
    kAgeappIndir = 5,
    kAgeappRifpers = 6,
    kAgeappNote = 7,
    kAgeappSpunta = 8,
};

// The appointments.
inline const FieldList& ageappFields() {
    static const FieldList fields{
        {"datapp", FieldType::Date, 8, 0},
        {"orapp", FieldType::Character, 8, 0},     // "hh:mm:ss"
        {"luogo", FieldType::Character, 40, 0},    // place or company
        {"persona", FieldType::Character, 40, 0},  // person to meet
        {"testapp", FieldType::Character, 30, 0},
        {"indir", FieldType::Memo, 10, 0},
        {"rifpers", FieldType::Memo, 10, 0},
        {"note", FieldType::Memo, 10, 0},
        {"spunta", FieldType::Character, 1, 0},  // "0" expected, "1" held
    };
    return fields;
}

inline constexpr const char* kCalldayTable = "callday";
inline constexpr const char* kCalldayFile = "Callday.dbf";

enum CalldayField : int {
    kCalldayGgmm = 0,
    kCalldayFestivo = 1,
    kCalldayRicorrenza = 2,
};

// The 366 days of a leap year with their holiday mark and feast name.
inline const FieldList& calldayFields() {
    static const FieldList fields{
        {"ggmm", FieldType::Character, 13, 0},  // " 30 Settembre" is the longest key
        {"festivo", FieldType::Character, 1, 0},  // "Y" on holidays
        {"ricorrenza", FieldType::Character, 25, 0},
    };
    return fields;
}

// clang-format on

// The key of a day in ggmm: the day as Str writes it (one leading blank), a blank and the month's
// Italian name with a capital: " 5 Gennaio", " 29 Febbraio". The setup writes these keys and the
// holiday look-ups search them, so both build them here.
inline QString calldayKey(const QDate& day) {
    const QString month = basic::monthName(day.month());
    return basic::Str(day.day()) + QLatin1Char(' ') + month.left(1).toUpper() + month.mid(1);
}

}  // namespace vestaro::data
