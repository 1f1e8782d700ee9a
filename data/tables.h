#pragma once

// Every table of the working database: its name, its files, the area that owns it and its fields.
// The setup creates the tables from this list and the maintenance copies their files by it.

#include <QStringView>
#include <array>

#include "data/agenda_tables.h"
#include "data/budget_tables.h"
#include "data/flows_tables.h"
#include "data/frame_tables.h"
#include "data/ledger_tables.h"
#include "data/phonebook_tables.h"
#include "data/statements_tables.h"

namespace vestaro::data {

// Layouts are kept one field per line, as tables.
// clang-format off

// The area that specifies a table; other areas read it or write it under the owner's rules.
enum class TableOwner { Frame, Ledger, Flows, Budget, Statements, Agenda, Phonebook };

struct TableLayout {
    const char* name;                // table name used in queries, e.g. "homebil"
    const char* file;                // the .dbf file, spelled as installed
    const char* memoFile;            // the .dbt file, nullptr when the table has no memo field
    TableOwner owner;                // the area that specifies it
    const FieldList& (*fields)();    // the fields in file order
};

inline constexpr int kTableCount = 23;

inline const std::array<TableLayout, kTableCount>& allTables() {
    static constexpr std::array<TableLayout, kTableCount> tables{{
        {kTabCatTable, kTabCatFile, nullptr, TableOwner::Frame, tabCatFields},
        {kTabFscTable, kTabFscFile, nullptr, TableOwner::Frame, tabFscFields},
        {kTabTarTable, kTabTarFile, nullptr, TableOwner::Frame, tabTarFields},
        {kHomebilTable, kHomebilFile, kHomebilMemo, TableOwner::Ledger, homebilFields},
        {kPianoTable, kPianoFile, nullptr, TableOwner::Ledger, pianoFields},
        {kTitcostoTable, kTitcostoFile, nullptr, TableOwner::Ledger, titcostoFields},
        {kTr9figTable, kTr9figFile, nullptr, TableOwner::Ledger, tr9figFields},
        {kT96movTable, kT96movFile, kT96movMemo, TableOwner::Flows, t96movFields},
        {kCardsTable, kCardsFile, nullptr, TableOwner::Flows, cardsFields},
        {kCassaTable, kCassaFile, nullptr, TableOwner::Flows, cassaFields},
        {kInfoccTable, kInfoccFile, kInfoccMemo, TableOwner::Flows, infoccFields},
        {kInfobanTable, kInfobanFile, kInfobanMemo, TableOwner::Flows, infobanFields},
        {kInfocardTable, kInfocardFile, kInfocardMemo, TableOwner::Flows, infocardFields},
        {kOpen1Table, kOpen1File, nullptr, TableOwner::Flows, open1Fields},
        {kOpen2Table, kOpen2File, nullptr, TableOwner::Flows, open2Fields},
        {kCauccTable, kCauccFile, nullptr, TableOwner::Flows, cauccFields},
        {kBudgetTable, kBudgetFile, nullptr, TableOwner::Budget, budgetFields},
        {kCreTable, kCreFile, nullptr, TableOwner::Statements, creFields},
        {kDebTable, kDebFile, nullptr, TableOwner::Statements, debFields},
        {kAgesca3Table, kAgesca3File, kAgesca3Memo, TableOwner::Agenda, agesca3Fields},
        {kAgeappTable, kAgeappFile, kAgeappMemo, TableOwner::Agenda, ageappFields},
        {kCalldayTable, kCalldayFile, nullptr, TableOwner::Agenda, calldayFields},
        {kRubricaTable, kRubricaFile, kRubricaMemo, TableOwner::Phonebook, rubricaFields},
    }};
    return tables;
}

// The layout of a table by name, ignoring case; nullptr when there is none.
inline const TableLayout* findTable(QStringView name) {
    for (const TableLayout& table : allTables())
        if (name.compare(QLatin1StringView(table.name), Qt::CaseInsensitive) == 0) return &table;
    return nullptr;
}

// clang-format on

}  // namespace vestaro::data
