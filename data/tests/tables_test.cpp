/*
 * Checks the catalogue of all tables: that each layout can be created and read back, that lookup
 * by name works, and that constants used as field positions still point at the named fields. It
 * also checks the text keys of the holiday table against the width of their field. The file test
 * uses a real temporary folder, since the files the engine creates are part of what is checked.
 */
#include "data/tables.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <algorithm>

#include "platform/dbase/dbf_table.h"
#include "tests/support/temp_folder.h"

using namespace vestaro;

namespace {

// One memo field is enough to answer true, as a table has a single memo file however many such
// fields it has.
bool hasMemoField(const dbase::FieldList& fields) {
    for (const auto& field : fields)
        if (field.type == dbase::FieldType::Memo) return true;
    return false;
}

}  // namespace

// Every layout is accepted by the engine, a memo file goes with each table that has a memo field,
// and the whole database is the 31 files the maintenance copies.
TEST(Tables, EveryLayoutCreatesItsFiles) {
    const test::TempFolder folder;
    QSet<QString> names;
    for (const auto& table : data::allTables()) {
        SCOPED_TRACE(table.name);
        // Names are compared in lower case because findTable ignores case: two names differing
        // only in case could not be told apart.
        EXPECT_FALSE(names.contains(QString(table.name).toLower()));
        names.insert(QString(table.name).toLower());
        // Checked both ways: a memo field without a memo file fails, and so does a memo file
        // without a memo field.
        EXPECT_EQ(hasMemoField(table.fields()), table.memoFile != nullptr);
        dbase::DbfTable::create(folder.file(table.file), table.fields());
        const auto opened = dbase::DbfTable::open(folder.file(table.file));
        EXPECT_EQ(opened->fields(), table.fields());
        EXPECT_EQ(opened->name() + ".dbf", QString(table.file));
        if (table.memoFile) {
            EXPECT_TRUE(QFile::exists(folder.file(table.memoFile)));
        }
    }
    // Counts the files on disk, tables and memo files together, so a table added to the catalogue
    // needs this figure changed too.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 31);
}

TEST(Tables, FoundByNameIgnoringCase) {
    ASSERT_NE(data::findTable(u"TABCAT"), nullptr);
    EXPECT_STREQ(data::findTable(u"TABCAT")->file, "TabCAT.dbf");
    EXPECT_EQ(data::findTable(u"Homebil")->owner, data::TableOwner::Ledger);
    EXPECT_EQ(data::findTable(u"storico"), nullptr);
}

// Readers reach these fields by position.
TEST(Tables, PositionsOfFieldsReadByPosition) {
    struct Case {
        const dbase::FieldList& fields;
        int position;
        const char* name;
    };
    const Case cases[] = {
        {data::open1Fields(), data::kOpen1Massimo, "massimo"},
        {data::open1Fields(), data::kOpen1Riten, "riten"},
        {data::open2Fields(), data::kOpen2Causale, "causale"},
        {data::open2Fields(), data::kOpen2Giorni, "giorni"},
        {data::agesca3Fields(), data::kAgesca3Scadenza, "scadenza"},
        {data::agesca3Fields(), data::kAgesca3Spunta, "spunta"},
        {data::ageappFields(), data::kAgeappSpunta, "spunta"},
        {data::ageappFields(), data::kAgeappNote, "note"},
        {data::calldayFields(), data::kCalldayRicorrenza, "ricorrenza"},
        {data::tabCatFields(), 3, "costin"},
        {data::tabFscFields(), 5, "note"},
        {data::tabTarFields(), 2, "costo"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fields.at(c.position).name, c.name);
}

// The holiday keys fit ggmm and name the month as the program's month names do.
TEST(Tables, HolidayKeysFitTheirField) {
    EXPECT_EQ(data::calldayKey(QDate(2026, 1, 5)), " 5 Gennaio");
    EXPECT_EQ(data::calldayKey(QDate(2024, 2, 29)), " 29 Febbraio");
    EXPECT_EQ(data::calldayKey(QDate(2026, 12, 25)), " 25 Dicembre");
    // 2024 is a leap year, so the loop also meets 29 February. The longest key must equal the
    // field's width, not merely stay under it: a field wider than needed fails as well.
    int longest = 0;
    for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1))
        longest = std::max(longest, int(data::calldayKey(day).size()));
    EXPECT_EQ(longest, data::calldayFields().at(data::kCalldayGgmm).width);
}
