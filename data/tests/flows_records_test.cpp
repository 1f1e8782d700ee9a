/*
 * Tests the money flows' movements, accounts and cards together with the settings row that
 * remembers which of them was last shown. Saving or deleting an account or a card touches two
 * tables, its registry and tr9fig, so most registry tests read both afterwards. SetUp routes file
 * access through an opener that can make writes to the settings file alone fail, which is how the
 * tests show that both tables change together or not at all. Rows are compared as joined text,
 * with a dash for no value.
 */
#include "data/flows_records.h"

#include <gtest/gtest.h>

#include <QFile>

#include "data/flows_tables.h"
#include "data/ledger_tables.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/file_io.h"
#include "platform/dbase/transaction.h"
#include "tests/support/failing_writes.h"
#include "tests/support/qt_printers.h"
#include "tests/support/table_rows.h"
#include "tests/support/temp_folder.h"

namespace vestaro::data {
namespace {

using dbase::Connection;
using dbase::DbfTable;
using dbase::Dynaset;

// The money flows' tables and the settings row in a fresh folder; the settings row's file fails its
// writes while failSettings is set.
class FlowsRecords : public ::testing::Test {
protected:
    // The opener goes in first, so that the files opened from here on, including those of the
    // connection, pass through it.
    void SetUp() override {
        dbase::setFileOpener([this](const QString& path, dbase::OpenMode mode,
                                    QString* error) -> std::unique_ptr<dbase::FileIo> {
            auto real = dbase::openPosixFile(path, mode, error);
            // A file that could not be opened is handed back as null with its error; only the
            // settings file is wrapped.
            if (!real || !path.endsWith(QLatin1String(kTr9figFile))) return real;
            // The wrapper gets the address of the flag, not its value, so a test can switch
            // failures on after the file is already open.
            return std::make_unique<test::FailingFile>(std::move(real), &failSettings);
        });
        DbfTable::create(path(kT96movFile), t96movFields());
        DbfTable::create(path(kCardsFile), cardsFields());
        DbfTable::create(path(kCassaFile), cassaFields());
        DbfTable::create(path(kInfoccFile), infoccFields());
        DbfTable::create(path(kInfobanFile), infobanFields());
        DbfTable::create(path(kInfocardFile), infocardFields());
        DbfTable::create(path(kTr9figFile), tr9figFields());
        // The row is as long as the layout, with every field invalid, that is without value. Only
        // the account number is set, so "PRIMA" still standing later proves that no save replaced
        // it.
        QList<QVariant> row(tr9figFields().size());
        row[kTr9figNumerocc] = QStringLiteral("PRIMA");
        append(kTr9figFile, row);
        db = Connection::open(folder.path());
    }
    // The connection closes while its opener is still in place. The opener is then cleared because
    // its lambda holds a pointer to this fixture, which is about to be destroyed.
    void TearDown() override {
        db->close();
        dbase::setFileOpener({});
    }

    QString path(const char* file) const { return folder.file(QLatin1String(file)); }
    // Writes around the record functions through a separate handle; SetUp calls it before the
    // connection is opened.
    void append(const char* file, const QList<QVariant>& values) {
        const auto table = DbfTable::open(path(file));
        table->append(values);
        table->flush();
    }

    // Every row of a query, its fields joined with "|" (Null as "-").
    QStringList rows(const QString& sql) const { return test::righe_query(db, sql); }
    // The settings are a single row, here as seven joined fields. Without any row this gives an
    // empty string, so the comparison fails instead of reading out of range.
    QString settings() const { return rows(QStringLiteral("select * from tr9fig")).value(0); }

    test::TempFolder folder;
    std::shared_ptr<Connection> db;
    bool failSettings = false;
};

TEST_F(FlowsRecords, DirectionsCountAIncomingAnyOtherLetterOutgoingAndNullNowhere) {
    EXPECT_TRUE(isDeposit(QStringLiteral("A")));
    EXPECT_FALSE(isWithdrawal(QStringLiteral("A")));
    // Lower-case "a" counts as outgoing: unlike the side of a budget row, the direction depends on
    // the case of the letter.
    for (const char* other : {"D", "X", "a"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(isDeposit(QString::fromLatin1(other)));
        EXPECT_TRUE(isWithdrawal(QString::fromLatin1(other)));
    }
    // Without a direction a movement counts on neither side, so one test is not simply the
    // opposite of the other.
    EXPECT_FALSE(isDeposit(QVariant()));
    EXPECT_FALSE(isWithdrawal(QVariant()));
}

TEST_F(FlowsRecords, MovementsAreWrittenWithTheirCodesAndThePostedMarkOnlyWhenPosted) {
    // The empty text after "N. 123" is stored as no value, as the dashes below show.
    const AccountMovement withdrawal{
        "IT001", QDate(1997, 3, 10), QDate(1997, 3, 7), "Assegno", 150000, false, "N. 123", "", false};
    const Record account = addAccountMovement(db, withdrawal);
    AccountMovement posted = withdrawal;
    posted.deposit = true;
    posted.posted = true;
    addAccountMovement(db, posted);
    // The two rows differ only in direction, "D" against "A", and in the last field, which holds
    // "B" only for the posted one.
    EXPECT_EQ(rows("select * from t96mov"),
              (QStringList{"IT001|1997-03-10|1997-03-07|Assegno|150000|D|N. 123|-|-|-",
                           "IT001|1997-03-10|1997-03-07|Assegno|150000|A|N. 123|-|-|B"}));

    // A plain save of a posted movement keeps its mark; the Delete key's clearing empties it.
    posted.importo = 90000;
    posted.posted = false;
    // 2 is the record number of the second movement added. The amount changes, but posted being
    // false does not remove the mark; only clearPostedMark does that.
    ASSERT_TRUE(editAccountMovement(db, 2, posted));
    EXPECT_EQ(rows("select importo, saldacc from t96mov where importo = 90000"), QStringList{"90000|B"});
    ASSERT_TRUE(clearPostedMark(db, 2));
    EXPECT_EQ(rows("select saldacc from t96mov where importo = 90000"), QStringList{"-"});

    // Card operations and cash movements use the same "B" for posted; the cash movement here is
    // not posted, so its last field has no value.
    addCardOperation(db, {"4000", QDate(1997, 4, 1), "Libri", 50000, 2000, "R. 9", true});
    addCashMovement(db, {3, QDate(1997, 4, 2), "Spesa", false, 12000, false});
    EXPECT_EQ(rows("select * from cards"), QStringList{"4000|1997-04-01|Libri|50000|2000|R. 9|B"});
    EXPECT_EQ(rows("select * from cassa"), QStringList{"3|1997-04-02|Spesa|D|12000|-"});

    // The table is passed with the record because a number means something only within one table.
    // The first call deletes, the second finds nothing.
    EXPECT_TRUE(deleteMovement(db, kT96movTable, account));
    EXPECT_FALSE(deleteMovement(db, kT96movTable, account));
    EXPECT_FALSE(editAccountMovement(db, account, withdrawal));
    // The movement left is the one edited above, so neither failed call touched it.
    EXPECT_EQ(rows("select importo from t96mov"), QStringList{"90000"});
}

TEST_F(FlowsRecords, AnAmountTooLargeForItsFieldIsRefusedAndNothingIsWritten) {
    AccountMovement movement{"IT001", QDate(1997, 3, 10), QDate(1997, 3, 10), "Assegno", 1e16, true, "", "",
                             false};
    // 1e16 needs 17 digits, too many for the amount fields of both tables.
    EXPECT_THROW(addAccountMovement(db, movement), dbase::DbError);
    EXPECT_THROW(addCashMovement(db, {3, QDate(1997, 4, 2), "Spesa", false, 1e16, false}), dbase::DbError);
    EXPECT_TRUE(rows("select * from t96mov").isEmpty());
    EXPECT_TRUE(rows("select * from cassa").isEmpty());
}

TEST_F(FlowsRecords, AccountsAreFoundByNumberEditedByRecordAndDeletedWithTheLastShown) {
    const Account first{"IT001", "Rossi Mario", "Banca Uno", "01005",
                        "03200", "Roma centro", "",          "conto famiglia"};
    // A refused add becomes 0 here, and the assertion stops the test before a meaningless record
    // number is used.
    const Record record = addAccount(db, db, first).value_or(0);
    ASSERT_NE(record, 0);
    addAccount(db, db, {"AB9", "Bianchi", "Banca Due", "99999", "99999", "", "", ""});
    // Numbers come back sorted: AB9 is first although it was added second.
    EXPECT_EQ(accountNumbers(db), (QStringList{"AB9", "IT001"}));
    EXPECT_EQ(lastShown(db, LastShown::Account), "AB9");
    // The add put its own number over "PRIMA" in the second field.
    EXPECT_EQ(settings(), "-|AB9|-|-|-|C|-");

    // The number is bound as a value and compares as the engine's texts do.
    const auto found = findAccount(db, QStringLiteral("it001"));
    // The lookup found IT001 from "it001", so case does not matter.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->record, record);
    EXPECT_EQ(found->value.agenzia, "Roma centro");
    // The field was saved from empty text and reads back as empty text.
    EXPECT_EQ(found->value.firme, "");
    EXPECT_FALSE(findAccount(db, QStringLiteral("IT001' or '1'='1")).has_value());

    Account changed = first;
    // The new number must be ignored: the edit changes the holder but keeps the number, to which
    // the movements refer.
    changed.conto = QStringLiteral("ALTRO");
    changed.titolare = QStringLiteral("Rossi Anna");
    ASSERT_TRUE(editAccount(db, db, record, changed));
    EXPECT_EQ(rows("select conto, titolare from infocc where conto = 'IT001'"),
              QStringList{"IT001|Rossi Anna"});
    // Editing also makes the account the last shown one, taking over from AB9.
    EXPECT_EQ(lastShown(db, LastShown::Account), "IT001");

    addAccountMovement(
        db, {"IT001", QDate(1997, 3, 10), QDate(1997, 3, 10), "Assegno", 1000, true, "", "", false});
    EXPECT_EQ(accountMovementCount(db, QStringLiteral("IT001")), 1);
    ASSERT_TRUE(deleteAccount(db, db, QStringLiteral("IT001")));
    // A second delete finds no account of that number and says so without throwing.
    EXPECT_FALSE(deleteAccount(db, db, QStringLiteral("IT001")));
    EXPECT_EQ(accountNumbers(db), QStringList{"AB9"});
    // The last shown number is emptied; it does not fall back to AB9, the account that remains.
    EXPECT_EQ(settings(), "-|-|-|-|-|C|-");
    // Its movements stay.
    EXPECT_EQ(accountMovementCount(db, QStringLiteral("IT001")), 1);
}

TEST_F(FlowsRecords, AnAccountNumberAlreadyRegisteredIsRefusedAndAFailedLookUpWritesNothing) {
    ASSERT_TRUE(addAccount(db, db, {"IT001", "Rossi", "Banca Uno", "1", "2", "", "", ""}));
    // The number differs only in case from the registered one and still counts as the same. The
    // refusal happens before any write, so the holder stays Rossi.
    EXPECT_FALSE(addAccount(db, db, {"it001", "Bianchi", "Banca Due", "3", "4", "", "", ""}));
    EXPECT_EQ(rows("select conto, titolare from infocc"), QStringList{"IT001|Rossi"});
    EXPECT_EQ(settings(), "-|IT001|-|-|-|C|-");

    // The look-up reads a table another program left damaged: refused, nothing added.
    QFile file(path(kInfoccFile));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Ten bytes less leave the file shorter than its header says. The look-up then throws, which
    // must not be taken for "no such number" and lead to an add.
    file.resize(file.size() - 10);
    file.close();
    EXPECT_THROW(addAccount(db, db, {"AB9", "Bianchi", "Banca Due", "3", "4", "", "", ""}), dbase::DbError);
    EXPECT_EQ(settings(), "-|IT001|-|-|-|C|-");
}

TEST_F(FlowsRecords, ACardSaveUpdatesTheCardOfThatNumberOrAddsOne) {
    // True means a card was added, false that the card of that number was updated: the second call
    // gives B-1 its account without making a second row.
    EXPECT_TRUE(saveCard(db, db, CardKind::Debit, {"B-1", ""}));
    EXPECT_FALSE(saveCard(db, db, CardKind::Debit, {"B-1", "IT001"}));
    EXPECT_TRUE(saveCard(db, db, CardKind::Credit, {"4000", "IT001"}));
    EXPECT_EQ(rows("select numbanco, numerocc from infoban"), QStringList{"B-1|IT001"});
    EXPECT_EQ(rows("select numcard, numerocc from infocard"), QStringList{"4000|IT001"});
    // Debit and credit each have their own field, the fourth and the seventh, so B-1 stays when
    // 4000 is saved. The account number is not touched, although both cards name IT001.
    EXPECT_EQ(settings(), "-|PRIMA|-|B-1|-|D|4000");
    EXPECT_EQ(cardNumbers(db, CardKind::Debit), QStringList{"B-1"});
    const auto card = findCard(db, CardKind::Credit, QStringLiteral("4000"));
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->value.conto, "IT001");

    addCardOperation(db, {"4000", QDate(1997, 4, 1), "Libri", 50000, 0, "R. 9"});
    // Operations are counted by the card's number, not by its record.
    EXPECT_EQ(cardOperationCount(db, QStringLiteral("4000")), 1);
    ASSERT_TRUE(deleteCard(db, db, CardKind::Debit, QStringLiteral("B-1")));
    // Only the debit card's field is emptied; the credit card's stays. The sixth field goes from
    // "D" after the credit save to "B" after this change to a debit card.
    EXPECT_EQ(settings(), "-|PRIMA|-|-|-|B|4000");
    EXPECT_FALSE(deleteCard(db, db, CardKind::Debit, QStringLiteral("B-1")));
    EXPECT_TRUE(cardNumbers(db, CardKind::Debit).isEmpty());
}

TEST_F(FlowsRecords, ARegistrySaveWhoseSettingsWriteFailsLeavesBothTablesAsTheyWere) {
    // The registry files themselves can still be written. Without one transaction around both
    // writes, the account and the card would remain while the settings do not know them.
    failSettings = true;
    EXPECT_THROW(addAccount(db, db, {"IT001", "Rossi", "Banca", "1", "2", "", "", ""}), dbase::DbError);
    EXPECT_THROW(saveCard(db, db, CardKind::Debit, {"B-1", "IT001"}), dbase::DbError);
    failSettings = false;
    // The check is made on a new connection, so it rests on what the files hold and not on
    // anything the old connection still had in memory.
    db->close();
    // A fresh reader finds both tables as they were.
    db = Connection::open(folder.path());
    EXPECT_TRUE(accountNumbers(db).isEmpty());
    EXPECT_TRUE(cardNumbers(db, CardKind::Debit).isEmpty());
    // Even the sixth field, which a successful save fills, is still without value.
    EXPECT_EQ(settings(), "-|PRIMA|-|-|-|-|-");
}

TEST_F(FlowsRecords, WritesInsideACallersTransactionWaitForItsCommit) {
    {
        // The inner block ends the transaction before the reads below. It is given no connection,
        // yet the calls on db take part in it.
        dbase::Transaction transaction;
        addAccount(db, db, {"IT001", "Rossi", "Banca", "1", "2", "", "", ""});
        addAccountMovement(
            db, {"IT001", QDate(1997, 3, 10), QDate(1997, 3, 10), "Assegno", 1000, true, "", "", false});
        // Undoes both calls at once: addAccount must not have committed its own two writes when it
        // returned.
        transaction.rollback();
    }
    EXPECT_TRUE(accountNumbers(db).isEmpty());
    EXPECT_EQ(accountMovementCount(db, QStringLiteral("IT001")), 0);
    // The settings row is rolled back with the rest, so the number set in SetUp is there again.
    EXPECT_EQ(lastShown(db, LastShown::Account), "PRIMA");
}

}  // namespace
}  // namespace vestaro::data
