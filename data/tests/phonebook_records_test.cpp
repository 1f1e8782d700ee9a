#include "data/phonebook_records.h"

#include <gtest/gtest.h>

#include "data/phonebook_tables.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "tests/support/failing_writes.h"
#include "tests/support/qt_printers.h"
#include "tests/support/rubrica_rows.h"
#include "tests/support/temp_folder.h"

namespace vestaro::data {
namespace {

using dbase::Connection;
using dbase::DbfTable;
using dbase::Dynaset;

}  // namespace

void PrintTo(const ContactBlock& b, std::ostream* os) {
    *os << QStringList{b.address, b.city,      b.province, b.country,   b.postcode,
                       b.phone1,  b.category1, b.phone2,   b.category2, b.fax}
               .join(QLatin1Char('|'))
               .toStdString();
}

namespace {

// An empty address book in a fresh folder; its records file fails its writes while writes.failing.
class PhonebookRecords : public ::testing::Test {
protected:
    void SetUp() override {
        DbfTable::create(folder.file(QLatin1String(kRubricaFile)), rubricaFields());
        db = Connection::open(folder.path());
    }
    void TearDown() override { db->close(); }

    // A record written straight into the file, as an earlier edition or the capture leaves it.
    void raw(const QString& nome, const QString& wind = {}, const QString& hind = {}) {
        QList<QVariant> values(rubricaFields().size());
        values[2] = nome;
        values[3] = wind;
        values[13] = hind;
        const auto table = DbfTable::open(folder.file(QLatin1String(kRubricaFile)));
        table->append(values);
        table->flush();
    }

    // The names of a query's rows, in order.
    static QStringList names(const std::unique_ptr<Dynaset>& rs) {
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) out << rs->value(QStringLiteral("nome")).toString();
        return out;
    }
    // Every record: name, title, work address, home address and notes ("-" for Null).
    QStringList rows() const { return test::righe_rubrica(db); }

    static ContactBlock block(const QString& address, const QString& phone = {}) {
        ContactBlock b;
        b.address = address;
        b.city = QStringLiteral("Roma");
        b.province = QStringLiteral("RM");
        b.country = QStringLiteral("Italia");
        b.postcode = QStringLiteral("00100");
        b.phone1 = phone;
        b.category1 = QStringLiteral("01");
        b.phone2 = QStringLiteral("06-555");
        b.category2 = kNoCategory;
        b.fax = QStringLiteral("06-556");
        return b;
    }

    test::TempFolder folder;
    test::WriteFault writes{QLatin1String(kRubricaFile)};
    std::shared_ptr<Connection> db;
};

TEST_F(PhonebookRecords, NameChecksOfTheCardAndOfTheNotes) {
    const struct {
        const char* name;
        NameFault card;
        NameFault note;
    } cases[] = {
        {"", NameFault::EmptyOrBlank, NameFault::EmptyOrBlank},
        {" Rossi", NameFault::EmptyOrBlank, NameFault::EmptyOrBlank},
        {"3M Italia", NameFault::NotALetter, NameFault::None},
        {"'Ndrangheta", NameFault::NotALetter, NameFault::None},
        {"\xc3\x88rica", NameFault::NotALetter, NameFault::None},  // an accented capital is past "Z"
        {"d'angelo", NameFault::None, NameFault::None},
        {"Zeta", NameFault::None, NameFault::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cardNameFault(QString::fromUtf8(c.name)), c.card);
        EXPECT_EQ(noteNameFault(QString::fromUtf8(c.name)), c.note);
    }
    EXPECT_EQ(cardName(QString::fromUtf8("d'angelo strauß")), QString::fromUtf8("D'ANGELO STRAUß"));
    EXPECT_EQ(contactInitial(QStringLiteral("rossi")), "R");
    EXPECT_EQ(contactInitial(QString()), " ");
}

// Save, find again and delete over the names a user types: each is stored upper-cased and found by
// its name in any case.
TEST_F(PhonebookRecords, CardSaveStoresTheNameUpperCasedAndFindsItAgainInAnyCase) {
    const struct {
        const char* typed;
        const char* stored;
        const char* lookedUp;
    } cases[] = {
        {"d'angelo", "D'ANGELO", "D'Angelo"},
        {"O'Neil Mary", "O'NEIL MARY", "o'neil mary"},
        {"rossi mario", "ROSSI MARIO", "Rossi Mario "},
        {"\xc3\xa0ngela", "\xc3\x80NGELA", "\xc3\x80ngela"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Contact saved = saveCard(db, QStringLiteral("Sig."), QString::fromUtf8(c.typed), Block::Work,
                                       block("Via Roma 1"));
        ASSERT_EQ(findContact(db, QString::fromUtf8(c.lookedUp)), saved);
        const auto rs = contactsNamed(db, QString::fromUtf8(c.lookedUp));
        const ContactCard card = readContact(*rs);
        EXPECT_EQ(card.nome, QString::fromUtf8(c.stored));
        EXPECT_EQ(card.titolo, "Sig.");
        EXPECT_EQ(card.work, block("Via Roma 1"));
        EXPECT_EQ(card.home, ContactBlock{});

        // A second save of the same name changes that record and adds none.
        EXPECT_EQ(saveCard(db, {}, QString::fromUtf8(c.lookedUp), Block::Work, block("Via Po 2")), saved);
        EXPECT_EQ(contactsNamed(db, QString::fromUtf8(c.typed))->recordCount(), 1);

        ASSERT_TRUE(deleteContact(db, QString::fromUtf8(c.lookedUp)));
        EXPECT_FALSE(findContact(db, QString::fromUtf8(c.stored)));
        EXPECT_FALSE(deleteContact(db, QString::fromUtf8(c.stored)));
    }
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(PhonebookRecords, EachSaveWritesOnlyItsOwnFields) {
    raw(QStringLiteral("BIANCHI"), QStringLiteral("Via Vecchia"), QStringLiteral("Casa Vecchia"));
    saveNote(db, QStringLiteral("Dott."), QStringLiteral("bianchi"), QStringLiteral("chiamare\r\ndopo"));
    EXPECT_EQ(rows(), QStringList{"BIANCHI|Dott.|Via Vecchia|Casa Vecchia|chiamare\r\ndopo"});

    // The work block changes; the home block and the notes stay.
    saveCard(db, QStringLiteral("Ing."), QStringLiteral("Bianchi"), Block::Work, block("Via Nuova"));
    EXPECT_EQ(rows(), QStringList{"BIANCHI|Ing.|Via Nuova|Casa Vecchia|chiamare\r\ndopo"});

    // A new contact saved from the home block has no work block and no notes.
    saveCard(db, {}, QStringLiteral("verdi"), Block::Home, block("Piazza Grande", "06-123"));
    const auto verdi = contactsNamed(db, QStringLiteral("VERDI"));
    EXPECT_EQ(readBlock(*verdi, Block::Home), block("Piazza Grande", "06-123"));
    EXPECT_EQ(readBlock(*verdi, Block::Work), ContactBlock{});
    EXPECT_TRUE(verdi->isNull(QStringLiteral("note")));
    EXPECT_EQ(verdi->value(QStringLiteral("htax2")).toString(), kNoCategory);
    // A one-character category code comes back without its blank.
    ContactBlock five = block("Piazza Grande");
    five.category1 = QStringLiteral("5 ");
    saveCard(db, {}, QStringLiteral("verdi"), Block::Home, five);
    EXPECT_EQ(readBlock(*contactsNamed(db, QStringLiteral("VERDI")), Block::Home).category1, "5");

    // An empty note clears the stored one; a name with a digit first is accepted by the note save.
    saveNote(db, QStringLiteral("Ing."), QStringLiteral("BIANCHI"), QString());
    saveNote(db, {}, QStringLiteral("3m italia"), QStringLiteral("fornitore"));
    EXPECT_EQ(rows(), (QStringList{"BIANCHI|Ing.|Via Nuova|Casa Vecchia|-", "VERDI|-|-|Piazza Grande|-",
                                   "3M ITALIA|-|-|-|fornitore"}));
}

TEST_F(PhonebookRecords, QueriesBindInitialsPrefixesAndNames) {
    for (const char* name :
         {"ROSSI", "rossini", "D'ANGELO", "DANIELI", "MARTINI", "3M", "'NDUJA", "A*B", "AB"})
        raw(QLatin1String(name));
    EXPECT_EQ(names(allContacts(db)), (QStringList{"'NDUJA", "3M", "A*B", "AB", "D'ANGELO", "DANIELI",
                                                   "MARTINI", "ROSSI", "rossini"}));
    EXPECT_EQ(names(contactsOfInitial(db, QStringLiteral("R"))), (QStringList{"ROSSI", "rossini"}));
    EXPECT_EQ(names(contactsOfInitial(db, QStringLiteral("d"))), (QStringList{"D'ANGELO", "DANIELI"}));
    EXPECT_TRUE(names(contactsOfInitial(db, QStringLiteral("Z"))).isEmpty());
    EXPECT_EQ(names(contactsOfInitial(db, QStringLiteral("'"))), QStringList{"'NDUJA"});
    EXPECT_EQ(names(contactsWithPrefix(db, QStringLiteral("ROSSI"))), (QStringList{"ROSSI", "rossini"}));
    EXPECT_EQ(names(contactsWithPrefix(db, QStringLiteral("D'"))), QStringList{"D'ANGELO"});
    EXPECT_EQ(names(contactsWithPrefix(db, QStringLiteral("3"))), QStringList{"3M"});
    EXPECT_TRUE(names(contactsWithPrefix(db, QStringLiteral("ROSSIX"))).isEmpty());
    // An empty prefix: the whole book.
    EXPECT_EQ(contactsWithPrefix(db, QString())->recordCount(), 9);
    // A pattern's characters in a prefix stand for themselves.
    EXPECT_EQ(names(contactsWithPrefix(db, QStringLiteral("A*"))), QStringList{"A*B"});
    for (const char* none : {"?", "#", "[", "A?"})
        EXPECT_EQ(contactsWithPrefix(db, QLatin1String(none))->recordCount(), 0) << none;
    // A name with a quote is a parameter, not a piece of the statement.
    EXPECT_EQ(contactsNamed(db, QStringLiteral("D'ANGELO"))->recordCount(), 1);
    EXPECT_EQ(contactsNamed(db, QStringLiteral("x' or '1'='1"))->recordCount(), 0);
}

// Two records of one name (the capture adds without looking): the first is the one changed and
// deleted; the other stays.
TEST_F(PhonebookRecords, TheFirstOfTwoRecordsWithOneNameIsTheOneChanged) {
    raw(QStringLiteral("NERI"), QStringLiteral("Prima"));
    raw(QStringLiteral("NERI"), QStringLiteral("Seconda"));
    const auto first = findContact(db, QStringLiteral("neri"));
    saveCard(db, {}, QStringLiteral("neri"), Block::Work, block("Cambiata"));
    EXPECT_EQ(rows(), (QStringList{"NERI|-|Cambiata|-|-", "NERI|-|Seconda|-|-"}));
    ASSERT_TRUE(deleteContact(db, *first));
    EXPECT_EQ(rows(), QStringList{"NERI|-|Seconda|-|-"});
    EXPECT_FALSE(deleteContact(db, *first));
}

TEST_F(PhonebookRecords, CaptureAddsAndRecordNumbersEdit) {
    ContactCard card;
    card.titolo = QStringLiteral("Avv.");
    card.nome = QStringLiteral("Gialli Anna");
    card.work.address = QStringLiteral("Corso Italia 3");
    const Contact record = addContact(db, card);
    addContact(db, card);
    EXPECT_EQ(rows(),
              (QStringList{"Gialli Anna|Avv.|Corso Italia 3|-|-", "Gialli Anna|Avv.|Corso Italia 3|-|-"}));
    card.note = QStringLiteral("nota");
    ASSERT_TRUE(editContact(db, record, card));
    EXPECT_EQ(rows().first(), "Gialli Anna|Avv.|Corso Italia 3|-|nota");
    ASSERT_TRUE(deleteContact(db, record));
    EXPECT_FALSE(editContact(db, record, card));
    EXPECT_EQ(rows(), QStringList{"Gialli Anna|Avv.|Corso Italia 3|-|-"});
}

// A write that fails (a full disk) is an error for the caller to report, and the table keeps what it
// held.
TEST_F(PhonebookRecords, AFailedWriteIsReportedAndChangesNothing) {
    saveCard(db, QStringLiteral("Sig."), QStringLiteral("ROSSI"), Block::Work, block("Via Roma 1"));
    const QStringList before = rows();
    writes.failing = true;
    EXPECT_THROW(saveCard(db, {}, QStringLiteral("ROSSI"), Block::Work, block("Via Po")), dbase::DbError);
    EXPECT_THROW(saveCard(db, {}, QStringLiteral("VERDI"), Block::Work, block("Via Po")), dbase::DbError);
    EXPECT_THROW(saveNote(db, {}, QStringLiteral("ROSSI"), QStringLiteral("nota")), dbase::DbError);
    EXPECT_THROW(deleteContact(db, QStringLiteral("ROSSI")), dbase::DbError);
    writes.failing = false;
    EXPECT_EQ(rows(), before);
    // The next save goes through.
    saveNote(db, {}, QStringLiteral("ROSSI"), QStringLiteral("nota"));
    EXPECT_EQ(rows(), QStringList{"ROSSI|-|Via Roma 1|-|nota"});
}

}  // namespace
}  // namespace vestaro::data
