/*
 * Checks the address code without any window: first how a card becomes a text block, then how
 * names are listed from a phone book table and led back to their cards. The block cases work on
 * cards in memory, while the listing test writes real records to a table in a temporary folder. A
 * listed entry pairs a name with its contact, and both are needed to get the right card back.
 */
#include "letters/indirizzi.h"

#include <gtest/gtest.h>

#include "data/phonebook_tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "tests/support/qt_printers.h"
#include "tests/support/temp_folder.h"

namespace vestaro::test {
namespace {

using data::Block;
using data::ContactCard;

// Base card for both tests. Home has no country, so its last line in the block begins with the
// blank before "Tel.".
ContactCard rossi() {
    ContactCard c;
    c.titolo = "Dott.";
    c.nome = "ROSSI MARIO";
    c.work = {"Via Roma 1", "Milano", "MI", "Italia", "20100", "02-123456", "01", "02-999", "01", "02-777"};
    c.home = {"Piazza Garibaldi 3", "Pavia", "PV", "", "27100", "0382-11", "01", "", "", ""};
    return c;
}

TEST(Indirizzi, BlockTakesEachFieldThatHasAValue) {
    // One row of the table: change alters a fresh base card, block picks the address, and what
    // names the row when it fails.
    struct Case {
        const char* what;
        std::function<void(ContactCard&)> change;
        Block block;
        const char* expected;
    };
    const Case cases[] = {
        {"every work field", [](ContactCard&) {}, Block::Work,
         "Dott.ROSSI MARIO\r\nVia Roma 1\r\n20100 Milano MI\r\nItalia  Tel. 02-123456"},
        {"the home address", [](ContactCard&) {}, Block::Home,
         "Dott.ROSSI MARIO\r\nPiazza Garibaldi 3\r\n27100 Pavia PV\r\n Tel. 0382-11"},
        {"a name only",
         [](ContactCard& c) {
             // Resets the whole card, both addresses included, so nothing but the name is left to
             // print.
             c = ContactCard{};
             c.nome = "BIANCHI";
         },
         Block::Work, "BIANCHI"},
        {"no province: country and phone on the town line", [](ContactCard& c) { c.work.province.clear(); },
         Block::Work, "Dott.ROSSI MARIO\r\nVia Roma 1\r\n20100 Milano Italia  Tel. 02-123456"},
        {"no title", [](ContactCard& c) { c.titolo.clear(); }, Block::Work,
         "ROSSI MARIO\r\nVia Roma 1\r\n20100 Milano MI\r\nItalia  Tel. 02-123456"},
        {"an address and nothing after it",
         [](ContactCard& c) { c.work = {"Via Roma 1", "", "", "", "", "", "", "", "", ""}; }, Block::Work,
         "Dott.ROSSI MARIO\r\nVia Roma 1"},
        {"blanks count as no value, leading blanks stay",
         [](ContactCard& c) {
             // The blank title and postcode vanish together with their separators, but the city is
             // not trimmed: its two leading blanks open the town line.
             c.titolo = "   ";
             c.work.postcode = "  ";
             c.work.city = "  Milano";
         },
         Block::Work, "ROSSI MARIO\r\nVia Roma 1\r\n  Milano MI\r\nItalia  Tel. 02-123456"},
        {"an apostrophe", [](ContactCard& c) { c.nome = "D'ANGELO"; }, Block::Work,
         "Dott.D'ANGELO\r\nVia Roma 1\r\n20100 Milano MI\r\nItalia  Tel. 02-123456"},
    };
    for (const Case& c : cases) {
        // Built anew for every row, so one change cannot leak into the next case.
        ContactCard card = rossi();
        c.change(card);
        EXPECT_EQ(blocco_indirizzo(card, c.block), c.expected) << c.what;
    }
}

TEST(Indirizzi, TwoContactsOfOneNameEachGiveTheirOwnAddress) {
    // Declared before the connection and so destroyed after it.
    TempFolder folder;
    dbase::DbfTable::create(folder.file(data::kRubricaFile), data::rubricaFields());
    const auto db = dbase::Connection::open(folder.path());
    ContactCard first = rossi();
    ContactCard second = rossi();
    // The street is the only difference between the two cards, so it alone shows which record was
    // read.
    second.work.address = "Corso Italia 9";
    ContactCard nameless;
    const data::Contact one = data::addContact(db, first);
    // Stored between the two equal names, so a count of records that forgets the skipped one would
    // point to the wrong card.
    data::addContact(db, nameless);
    const data::Contact two = data::addContact(db, second);
    ContactCard other;
    other.nome = "ANNA";
    data::addContact(db, other);

    const std::vector<VoceIndirizzo> voci = voci_indirizzi(db);
    // The record without a name is not listed.
    ASSERT_EQ(voci.size(), 3u);
    // This contact was added last and comes first, so the list is ordered by name. Equal names
    // follow in the order they were added.
    EXPECT_EQ(voci[0].nome, "ANNA");
    EXPECT_EQ((std::vector<VoceIndirizzo>{voci[1], voci[2]}),
              (std::vector<VoceIndirizzo>{{"ROSSI MARIO", one}, {"ROSSI MARIO", two}}));
    EXPECT_EQ(scheda_indirizzo(db, voci[1])->work.address, "Via Roma 1");
    EXPECT_EQ(scheda_indirizzo(db, voci[2])->work.address, "Corso Italia 9");
    // A record that no longer holds the name gives no address.
    EXPECT_FALSE(scheda_indirizzo(db, {"ANNA", one}).has_value());
    db->close();
}

}  // namespace
}  // namespace vestaro::test
