#pragma once

// Layouts of the money flows' tables: account, credit-card and cash movements; the account, debit-card
// and credit-card registries; the rate and value-day conditions and the movement reasons.

#include "platform/dbase/field.h"

namespace vestaro::data {

// Layouts are kept one field per line, as tables.
// clang-format off

using dbase::FieldList;
using dbase::FieldType;

inline constexpr const char* kT96movTable = "t96mov";
inline constexpr const char* kT96movFile = "t96mov.dbf";
inline constexpr const char* kT96movMemo = "t96mov.dbt";

// Movements of the current accounts, debit-card payments included.
inline const FieldList& t96movFields() {
    static const FieldList fields{
        {"conto", FieldType::Character, 15, 0},
        {"datareg", FieldType::Date, 8, 0},
        {"dataval", FieldType::Date, 8, 0},
        {"causale", FieldType::Character, 30, 0},  // holds every reason of caucc and the fixed ones
        {"importo", FieldType::Numeric, 16, 0},    // whole lire: 15 digits and a sign
        {"daravere", FieldType::Character, 1, 0},
        {"assegni", FieldType::Character, 20, 0},
        {"estremi", FieldType::Memo, 10, 0},  // references of earlier editions, of any length
        {"note", FieldType::Character, 25, 0},
        {"saldacc", FieldType::Character, 1, 0},
    };
    return fields;
}

inline constexpr const char* kCardsTable = "cards";
inline constexpr const char* kCardsFile = "Cards.dbf";

// Credit-card operations (always expenses).
inline const FieldList& cardsFields() {
    static const FieldList fields{
        {"numcard", FieldType::Character, 20, 0},  // as in infocard
        {"datareg", FieldType::Date, 8, 0},
        {"desc", FieldType::Character, 30, 0},    // as wide as an account reason
        {"importo", FieldType::Numeric, 16, 0},   // whole lire: 15 digits and a sign
        {"spese", FieldType::Numeric, 16, 0},     // whole lire, as importo
        {"rif", FieldType::Character, 20, 0},
        {"saldacc", FieldType::Character, 1, 0},
    };
    return fields;
}

inline constexpr const char* kCassaTable = "cassa";
inline constexpr const char* kCassaFile = "cassa.dbf";

// Cash movements of each cost holder.
inline const FieldList& cassaFields() {
    static const FieldList fields{
        {"tit", FieldType::Numeric, 10, 0},  // holder code, as in titcosto
        {"datareg", FieldType::Date, 8, 0},
        {"rif", FieldType::Character, 30, 0},  // the reason: as wide as an account reason
        {"daravere", FieldType::Character, 1, 0},
        {"importo", FieldType::Numeric, 16, 0},  // whole lire: 15 digits and a sign
        {"saldacc", FieldType::Character, 1, 0},
    };
    return fields;
}

inline constexpr const char* kInfoccTable = "infocc";
inline constexpr const char* kInfoccFile = "Infocc.dbf";
inline constexpr const char* kInfoccMemo = "Infocc.dbt";

// The current accounts.
inline const FieldList& infoccFields() {
    static const FieldList fields{
        {"conto", FieldType::Character, 15, 0},
        {"titolare", FieldType::Character, 35, 0},
        {"istituto", FieldType::Character, 40, 0},
        {"abi", FieldType::Character, 5, 0},
        {"cab", FieldType::Character, 5, 0},
        {"agenzia", FieldType::Memo, 10, 0},
        {"firme", FieldType::Memo, 10, 0},
        {"note", FieldType::Memo, 10, 0},
    };
    return fields;
}

inline constexpr const char* kInfobanTable = "infoban";
inline constexpr const char* kInfobanFile = "Infoban.dbf";
inline constexpr const char* kInfobanMemo = "Infoban.dbt";

// The debit cards and their accounts.
inline const FieldList& infobanFields() {
    static const FieldList fields{
        {"numbanco", FieldType::Character, 20, 0},  // card number
        {"numerocc", FieldType::Character, 15, 0},  // as wide as an account number
        {"attiva", FieldType::Character, 1, 0},     // active flag, kept from earlier editions
        {"note", FieldType::Memo, 10, 0},
    };
    return fields;
}

inline constexpr const char* kInfocardTable = "infocard";
inline constexpr const char* kInfocardFile = "Infocard.dbf";
inline constexpr const char* kInfocardMemo = "Infocard.dbt";

// The credit cards and their charged accounts.
inline const FieldList& infocardFields() {
    static const FieldList fields{
        {"numcard", FieldType::Character, 20, 0},   // card number
        {"numerocc", FieldType::Character, 15, 0},  // as wide as an account number
        {"tipo", FieldType::Character, 20, 0},      // card type, kept by the history merge
        {"attiva", FieldType::Character, 1, 0},     // active flag, kept by the history merge
        {"note", FieldType::Memo, 10, 0},
    };
    return fields;
}

inline constexpr const char* kOpen1Table = "open1";
inline constexpr const char* kOpen1File = "Open1.dbf";

// Positions of the rate conditions' fields: the last four are also read by position.
enum Open1Field : int {
    kOpen1Conto = 0,
    kOpen1Tipo = 1,
    kOpen1Data = 2,
    kOpen1Massimo = 3,
    kOpen1Tasso = 4,
    kOpen1Riten = 5,
};

// Interest-rate conditions of the accounts.
inline const FieldList& open1Fields() {
    static const FieldList fields{
        {"conto", FieldType::Character, 15, 0},
        {"tipo", FieldType::Character, 1, 0},  // "c" credit, "d" debit
        {"data", FieldType::Date, 8, 0},
        {"massimo", FieldType::Numeric, 16, 0},  // whole lire: 15 digits and a sign
        {"tasso", FieldType::Numeric, 9, 4},     // yearly percent, up to 9999.9999
        {"riten", FieldType::Numeric, 9, 4},     // withholding percent, as tasso
    };
    return fields;
}

inline constexpr const char* kOpen2Table = "open2";
inline constexpr const char* kOpen2File = "Open2.dbf";

// Positions of the value-day conditions' fields: the last three are also read by position.
enum Open2Field : int {
    kOpen2Conto = 0,
    kOpen2Tipo = 1,
    kOpen2Data = 2,
    kOpen2Causale = 3,
    kOpen2Giorni = 4,
};

// Value-day conditions of the accounts.
inline const FieldList& open2Fields() {
    static const FieldList fields{
        {"conto", FieldType::Character, 15, 0},
        {"tipo", FieldType::Character, 1, 0},  // "v" deposits, "p" withdrawals
        {"data", FieldType::Date, 8, 0},
        {"causale", FieldType::Character, 30, 0},  // as wide as an account reason
        {"giorni", FieldType::Numeric, 5, 0},      // value days, -9999 to 99999
    };
    return fields;
}

inline constexpr const char* kCauccTable = "caucc";
inline constexpr const char* kCauccFile = "Caucc.dbf";

// Reasons of the account movements.
inline const FieldList& cauccFields() {
    static const FieldList fields{
        {"causale", FieldType::Character, 30, 0},  // account reasons are at most 30 characters
        {"tipoc", FieldType::Character, 1, 0},     // "v" deposit, "p" withdrawal
    };
    return fields;
}

// clang-format on

}  // namespace vestaro::data
