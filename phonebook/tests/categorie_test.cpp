#include "phonebook/categorie.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "data/frame_tables.h"
#include "data/phonebook_records.h"
#include "data/phonebook_tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "tests/support/application.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_folder.h"

namespace vestaro::test {
namespace {

using dbase::Connection;
using dbase::DbfTable;
using dbase::Dynaset;

// The tariff categories and the address book in a fresh folder; the lists filled as the phone book
// fills them at its load.
class Categorie : public ::testing::Test {
protected:
    void SetUp() override {
        DbfTable::create(folder.file(data::kTabCatFile), data::tabCatFields());
        DbfTable::create(folder.file(data::kRubricaFile), data::rubricaFields());
        db = Connection::open(folder.path());
    }
    void TearDown() override { db->close(); }

    void category(const QVariant& cat, const QVariant& desc) {
        const auto table = DbfTable::open(folder.file(data::kTabCatFile));
        table->append({cat, desc, QStringLiteral("1"), QStringLiteral("127")});
        table->flush();
    }
    void load() {
        const auto rs = Dynaset::open(db, QStringLiteral("select * from tabCAT order by cat"));
        LoadCAT(&cat0, &cat1, rs.get());
    }
    QStringList items(const QComboBox& list) const {
        QStringList out;
        for (int i = 0; i < list.count(); ++i) out << list.itemText(i);
        return out;
    }

    QApplication& app = application();  // before the lists
    TempFolder folder;
    std::shared_ptr<Connection> db;
    QComboBox cat0;
    QComboBox cat1;
};

TEST_F(Categorie, AnEmptyOrUnreadableTableOffersOnlyNessuna) {
    load();
    EXPECT_EQ(items(cat0), QStringList{"Nessuna"});
    EXPECT_EQ(items(cat1), QStringList{"Nessuna"});
    EXPECT_EQ(voci_categoria(nullptr), QStringList{"Nessuna"});
    // A closed result cannot be read.
    category("01", "Urbana");
    const auto rs = Dynaset::open(db, QStringLiteral("select * from tabCAT order by cat"));
    rs->close();
    EXPECT_EQ(voci_categoria(rs.get()), QStringList{"Nessuna"});
}

TEST_F(Categorie, AnUnreadableTableIsToldWhenTheListsAreFilled) {
    // Regression: the lists came up with "Nessuna" alone as for an empty table, and a contact saved
    // from them lost its category without a word.
    category("01", "Urbana");
    ScriptedMessages messages;
    const auto rs = Dynaset::open(db, QStringLiteral("select * from tabCAT order by cat"));
    LoadCAT(&cat0, &cat1, rs.get());
    EXPECT_TRUE(messages.shown().empty()) << "a table read whole is no failure";
    rs->close();
    LoadCAT(&cat0, &cat1, rs.get());
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_FALSE(messages.last().text.isEmpty());
    EXPECT_EQ(items(cat0), QStringList{"Nessuna"});
    EXPECT_EQ(items(cat1), QStringList{"Nessuna"});
}

TEST_F(Categorie, ItemsAreTheCodeABlankAndTheDescriptionInFortyCharacters) {
    category("50", "Cinquanta");
    category("5", "Cinque");
    category("01", "Urbana");
    category({}, "Senza codice");
    category("09", {});
    category("02", "Interurbana con una descrizione lunghissima");
    category("07", "Cancellata");
    {
        const auto rs = Dynaset::open(db, QStringLiteral("select * from tabCAT where cat = '07'"));
        rs->deleteRecord();
    }
    load();
    const QStringList expected{
        "Nessuna",
        "01 Urbana                               ",
        "02 Interurbana con una descrizione lungh",
        "5  Cinque                               ",
        "50 Cinquanta                            ",
    };
    EXPECT_EQ(items(cat0), expected);
    EXPECT_EQ(items(cat1), expected);
    for (const QString& item : expected.mid(1)) EXPECT_EQ(item.size(), kCategoryItemWidth);
    EXPECT_EQ(cat0.currentIndex(), 0);
    EXPECT_EQ(cat1.currentIndex(), 0);
    EXPECT_EQ(codice_categoria(expected[3]), "5 ");
    EXPECT_EQ(codice_categoria(expected[0]), "Ne");

    // Loading again replaces the items.
    load();
    EXPECT_EQ(items(cat0), expected);
}

// The stored codes of a contact, read back from the table as the card reads them, and the item each
// selects.
TEST_F(Categorie, AStoredCodeSelectsItsCategoryOrNessuna) {
    category("01", "Urbana");
    category("5", "Cinque");
    category("50", "Cinquanta");
    category("07", "Cancellata");
    {
        const auto rs = Dynaset::open(db, QStringLiteral("select * from tabCAT where cat = '07'"));
        rs->deleteRecord();
    }
    load();
    const struct {
        QVariant stored;  // written into wtax1; an invalid value leaves the field without value
        int item;
    } cases[] = {
        {QStringLiteral("Ne"), 0}, {QString(""), 0},          {QVariant(), 0},
        {QStringLiteral("07"), 0},  // its category was deleted
        {QStringLiteral("01"), 1}, {QStringLiteral("5 "), 2}, {QStringLiteral("5"), 2},
        {QStringLiteral("50"), 3}, {QStringLiteral("ne"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        const auto table = Dynaset::open(db, QStringLiteral("rubrica"));
        table->addNew();
        table->setValue(QStringLiteral("nome"), QStringLiteral("ROSSI"));
        table->setValue(QStringLiteral("wtax1"), c.stored);
        table->update();
        const auto found = data::contactsNamed(db, QStringLiteral("ROSSI"));
        const data::ContactBlock work = data::readBlock(*found, data::Block::Work);
        EXPECT_EQ(search_category(cat0, work.category1), c.item);
        found->deleteRecord();
    }
}

// With the category "5" deleted, a contact that kept its code shows no category rather than "50",
// which its next save would store.
TEST_F(Categorie, AOneCharacterCodeNeverTakesAnotherCategory) {
    category("50", "Cinquanta");
    category("55", "Cinquantacinque");
    load();
    EXPECT_EQ(search_category(cat0, QStringLiteral("5")), 0);
    EXPECT_EQ(search_category(cat0, QStringLiteral("55")), 2);
}

}  // namespace
}  // namespace vestaro::test
