/*
 * Checks the four ledger layouts against the table engine and against the position constants. Each
 * layout is written to a file in a temporary folder, and its field list is read back from there.
 * The second test ties the settings row's constants to field names, so a field inserted or moved
 * in the layout fails here before readers pick up its neighbour.
 */
#include "data/ledger_tables.h"

#include <gtest/gtest.h>

#include "platform/dbase/dbf_table.h"
#include "tests/support/temp_folder.h"

using namespace vestaro;

// The ledger layouts are accepted by the engine and come back from the file as written.
TEST(LedgerTables, LayoutsRoundTripThroughTheEngine) {
    const test::TempFolder folder;
    const std::pair<const char*, const dbase::FieldList*> tables[] = {
        {data::kHomebilFile, &data::homebilFields()},
        {data::kPianoFile, &data::pianoFields()},
        {data::kTitcostoFile, &data::titcostoFields()},
        {data::kTr9figFile, &data::tr9figFields()},
    };
    for (const auto& [file, fields] : tables) {
        dbase::DbfTable::create(folder.file(file), *fields);
        const auto table = dbase::DbfTable::open(folder.file(file));
        EXPECT_EQ(table->fields(), *fields) << file;
    }
}

// Readers reach the settings row's fields by position.
TEST(LedgerTables, SettingsRowPositions) {
    const auto& fields = data::tr9figFields();
    // An assertion that ends the test, because the lines below index the list directly.
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[data::kTr9figTit].name, "tit");
    EXPECT_EQ(fields[data::kTr9figNumerocc].name, "numerocc");
    EXPECT_EQ(fields[data::kTr9figRiten].name, "riten");
    EXPECT_EQ(fields[data::kTr9figNumbanco].name, "numbanco");
    EXPECT_EQ(fields[data::kTr9figAgenda].name, "agenda");
    EXPECT_EQ(fields[data::kTr9figCcban].name, "ccban");
    EXPECT_EQ(fields[data::kTr9figNumcard].name, "numcard");
}
