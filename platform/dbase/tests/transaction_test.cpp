// Transactions: a commit that fails or is cut short at any step, a rollback, a statement that fails
// inside one, tables of two folders, and the journal a killed process leaves.
#include "platform/dbase/transaction.h"

#include <gtest/gtest.h>

#include <QDir>

#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/tests/crash_support.h"
#include "platform/dbase/tests/sql_fixture.h"
#include "tests/support/temp_folder.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

const FieldList kConti = {{"NOME", FieldType::Character, 20, 0}, {"SALDO", FieldType::Numeric, 10, 2}};
const FieldList kMovim = {{"DESCR", FieldType::Character, 30, 0},
                          {"IMPORTO", FieldType::Numeric, 10, 2},
                          {"NOTE", FieldType::Memo, 10, 0}};

// conti (no memo) in one folder, movim (memos) in the same folder or another.
void makeTables(const QString& contiFolder, const QString& movimFolder) {
    DbfTable::create(QDir(contiFolder).filePath("conti.dbf"), kConti);
    auto conti = DbfTable::open(QDir(contiFolder).filePath("conti.dbf"));
    conti->append({"Cassa", 100.0});
    conti->append({"Banca", 25.0});
    conti->flush();
    DbfTable::create(QDir(movimFolder).filePath("movim.dbf"), kMovim);
    auto movim = DbfTable::open(QDir(movimFolder).filePath("movim.dbf"));
    movim->append({"affitto", 500.0, QString(700, QLatin1Char('a'))});
    movim->append({"luce", 80.0, {}});
    movim->append({"gas", 50.0, "nota breve"});
    movim->flush();
}

QString shown(const QVariant& value) {
    if (!value.isValid()) return QStringLiteral("NULL");
    if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// The rows of a dynaset from its first, as "a|b|c".
QStringList rowsOf(Dynaset& dynaset) {
    QStringList rows;
    for (dynaset.moveFirst(); !dynaset.eof(); dynaset.moveNext()) {
        QStringList cells;
        for (int f = 0; f < dynaset.fieldCount(); ++f) cells << shown(dynaset.value(f));
        rows << cells.join(u'|');
    }
    return rows;
}

std::string walk(Dynaset& dynaset) { return rowsOf(dynaset).join(u'\n').toStdString(); }
std::string lines(const QStringList& rows) { return rows.join(u'\n').toStdString(); }

// The rows of a table as a statement reads them now, one a line.
std::string rows(const std::shared_ptr<Connection>& connection, const QString& table) {
    auto dynaset = Dynaset::open(connection, QStringLiteral("select * from ") + table);
    return rowsOf(*dynaset).join(u'\n').toStdString();
}

const QStringList kContiBefore = {"Cassa|100", "Banca|25"};
const QStringList kMovimBefore = {"affitto|500|" + QString(700, QLatin1Char('a')), "luce|80|NULL",
                                  "gas|50|nota breve"};
const QStringList kContiAfter = {"Cassa|-531.5", "Banca|25", "Carta|-10"};
const QStringList kMovimAfter = {"affitto|500|" + QString(700, QLatin1Char('a')),
                                 "gas|50|" + QString(900, 'g'),
                                 "spesa|630|" + QString(1500, QLatin1Char('s')), "posta|1.5|raccomandata"};

// The transaction's statements: entries with memos added, a balance changed, an entry deleted, a memo
// rewritten, an account added through a dynaset.
void work(const std::shared_ptr<Connection>& conti, const std::shared_ptr<Connection>& movim) {
    const QString insert = QStringLiteral("INSERT INTO movim (descr, importo, note) VALUES (?, ?, ?)");
    movim->execute(insert, {"spesa", 630.0, QString(1500, QLatin1Char('s'))});
    movim->execute(insert, {"posta", 1.5, "raccomandata"});
    conti->execute("UPDATE conti SET saldo = saldo - 631.5 WHERE nome = ?", {"Cassa"});
    movim->execute("DELETE FROM movim WHERE descr = ?", {"luce"});
    movim->execute("UPDATE movim SET note = ? WHERE descr = ?", {QString(900, 'g'), "gas"});
    auto accounts = Dynaset::open(conti, "conti");
    accounts->addNew();
    accounts->setValue("NOME", "Carta");
    accounts->setValue("SALDO", -10.0);
    accounts->update();
}

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        makeTables(folder.path(), folder.path());
        before = crash::filesOf(folder.path());
        crash::countSteps();
    }
    void TearDown() override { crash::off(); }

    vestaro::test::TempFolder folder;
    crash::Files before;
};

}  // namespace

TEST_F(TransactionTest, ACommitFailingAtItsSecondWriteLeavesBothTablesAsBefore) {
    // The journal was played back through new opens of the tables, which waited for this process's
    // own locks and gave up: the memo file stayed written and the journal stayed behind.
    auto connection = Connection::open(folder.path());
    {
        Transaction transaction;
        work(connection, connection);
        crash::steps().tablesOnly = true;
        crash::steps().seen = 0;
        crash::steps().failAt = 1;
        try {
            transaction.commit();
            ADD_FAILURE() << "the commit did not fail";
        } catch (const DbError& error) {
            EXPECT_TRUE(error.message().contains("disco pieno")) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains("movim.db")) << error.message().toStdString();
        }
        crash::steps().failAt = -1;
        EXPECT_EQ(Transaction::current(), nullptr);
        EXPECT_EQ(crash::differences(before, crash::filesOf(folder.path())), "");
        EXPECT_EQ(rows(connection, "conti"), lines(kContiBefore));
        EXPECT_EQ(rows(connection, "movim"), lines(kMovimBefore));
    }
    // The tables go on: a statement, then the same transaction again.
    connection->execute("INSERT INTO conti (nome, saldo) VALUES (?, ?)", {"Posta", 3.0});
    {
        Transaction transaction;
        work(connection, connection);
        transaction.commit();
    }
    connection->close();
    crash::off();
    auto fresh = Connection::open(folder.path());
    EXPECT_EQ(rows(fresh, "conti"), lines(QStringList({"Cassa|-531.5", "Banca|25", "Posta|3", "Carta|-10"})));
    EXPECT_EQ(rows(fresh, "movim"), lines(kMovimAfter));
    EXPECT_TRUE(crash::workFilesOf(folder.path()).isEmpty())
        << crash::workFilesOf(folder.path()).join(' ').toStdString();
}

// The work done in a transaction whose commit fails at the step failing (counted from 0); true when
// the commit failed.
bool commitFailsAt(int failing, const std::shared_ptr<Connection>& conti,
                   const std::shared_ptr<Connection>& movim) {
    Transaction transaction;
    work(conti, movim);
    crash::steps().seen = 0;
    crash::steps().failAt = failing;
    bool failed = false;
    try {
        transaction.commit();
    } catch (const DbError&) {
        failed = true;
    }
    crash::steps().failAt = -1;
    return failed;
}

TEST_F(TransactionTest, ACommitFailingAtAnyStepLeavesBothTablesAsBefore) {
    // Every write, sync and truncate of the commit, the journal's included, failing in turn.
    for (int failing = 0;; ++failing) {
        SCOPED_TRACE(failing);
        vestaro::test::TempFolder round;
        crash::off();
        makeTables(round.path(), round.path());
        const crash::Files start = crash::filesOf(round.path());
        crash::countSteps();
        auto connection = Connection::open(round.path());
        const bool failed = commitFailsAt(failing, connection, connection);
        if (!failed) {
            EXPECT_GT(failing, 10);
            EXPECT_EQ(rows(connection, "conti"), lines(kContiAfter));
            EXPECT_EQ(rows(connection, "movim"), lines(kMovimAfter));
            break;
        }
        ASSERT_EQ(crash::differences(start, crash::filesOf(round.path())), "");
        ASSERT_EQ(rows(connection, "conti"), lines(kContiBefore));
        ASSERT_EQ(rows(connection, "movim"), lines(kMovimBefore));
        connection->execute("INSERT INTO movim (descr, note) VALUES (?, ?)", {"dopo", "memo dopo"});
        ASSERT_TRUE(QString::fromStdString(rows(connection, "movim")).endsWith("\ndopo|NULL|memo dopo"));
        if (failing > 500) FAIL() << "the commit never succeeded";
    }
}

TEST_F(TransactionTest, RollbackAndAnAbandonedTransactionLeaveFilesAndMemoryAsBefore) {
    for (const bool explicitRollback : {true, false}) {
        SCOPED_TRACE(explicitRollback);
        auto connection = Connection::open(folder.path());
        auto entries = Dynaset::open(connection, "movim");
        auto positive = Dynaset::open(connection, "select * from conti where saldo > 0");
        ASSERT_EQ(walk(*entries), lines(kMovimBefore));
        ASSERT_EQ(walk(*positive), lines(kContiBefore));
        {
            Transaction transaction;
            work(connection, connection);
            connection->execute("UPDATE conti SET nome = ?", {"tutti"});
            EXPECT_EQ(rows(connection, "conti"),
                      lines(QStringList({"tutti|-531.5", "tutti|25", "tutti|-10"})));
            EXPECT_EQ(rowsOf(*entries).size(), 4);
            if (explicitRollback) {
                transaction.rollback();
                EXPECT_EQ(Transaction::current(), nullptr);
                EXPECT_NO_THROW(transaction.rollback());
            }
        }
        EXPECT_EQ(Transaction::current(), nullptr);
        EXPECT_EQ(crash::differences(before, crash::filesOf(folder.path())), "");
        EXPECT_EQ(rows(connection, "conti"), lines(kContiBefore));
        EXPECT_EQ(rows(connection, "movim"), lines(kMovimBefore));
        EXPECT_EQ(walk(*entries), lines(kMovimBefore));
        EXPECT_EQ(walk(*positive), lines(kContiBefore));
        EXPECT_EQ(DbfTable::open(folder.file("movim.dbf"))->recordCount(), 3u);
        // The next transaction starts from the old rows.
        {
            Transaction transaction;
            connection->execute("INSERT INTO conti (nome, saldo) VALUES (?, ?)", {"Dopo", 1.0});
            transaction.commit();
        }
        EXPECT_EQ(rows(connection, "conti"), lines(QStringList({"Cassa|100", "Banca|25", "Dopo|1"})));
        connection->execute("DELETE FROM conti WHERE nome = ?", {"Dopo"});
        connection->close();
        before = crash::filesOf(folder.path());
    }
}

// A dynaset dropped a record it deleted from its rows, and the rollback that brought the record back
// did not bring it back into the dynaset ("luce" stayed missing until it was reopened).
TEST_F(TransactionTest, ADynasetThatWroteInARolledBackTransactionShowsTheOldRows) {
    auto connection = Connection::open(folder.path());
    auto entries = Dynaset::open(connection, "movim");
    {
        Transaction transaction;
        entries->moveFirst();
        entries->moveNext();
        entries->deleteRecord();  // luce
        entries->moveFirst();
        entries->edit();
        entries->setValue("IMPORTO", 1.0);
        entries->update();
        entries->addNew();
        entries->setValue("DESCR", "nuovo");
        entries->update();
        EXPECT_EQ(rowsOf(*entries).size(), 3);
    }
    EXPECT_EQ(crash::differences(before, crash::filesOf(folder.path())), "");
    EXPECT_EQ(walk(*entries), lines(kMovimBefore));
}

TEST_F(TransactionTest, AStatementThatFailsInsideUndoesOnlyItself) {
    // The failing update reaches rows added earlier in the transaction before it is refused at the
    // last one (50,000,000.00 is too wide): those rows went on holding its changes.
    auto connection = Connection::open(folder.path());
    Transaction transaction;
    const QString insert = QStringLiteral("INSERT INTO movim (descr, importo, note) VALUES (?, ?, ?)");
    connection->execute(insert, {"nuovo", 7.0, "memo nuovo"});
    connection->execute("UPDATE movim SET importo = 60 WHERE descr = ?", {"luce"});
    connection->execute(insert, {"grande", 5000.0, QString(600, QLatin1Char('G'))});
    EXPECT_THROW(connection->execute("UPDATE movim SET importo = importo * 10000, note = ?", {"cambiata"}),
                 DbError);
    const QStringList expected = {"affitto|500|" + QString(700, QLatin1Char('a')), "luce|60|NULL",
                                  "gas|50|nota breve", "nuovo|7|memo nuovo",
                                  "grande|5000|" + QString(600, QLatin1Char('G'))};
    EXPECT_EQ(rows(connection, "movim"), lines(expected));
    // A refused insert in the middle leaves the rest alone too.
    EXPECT_THROW(connection->execute(insert, {QString::fromUtf8("\u2713"), 1.0, "non in Windows-1252"}),
                 DbError);
    connection->execute("DELETE FROM movim WHERE descr = ?", {"gas"});
    transaction.commit();
    connection->close();
    crash::off();
    auto fresh = Connection::open(folder.path());
    QStringList committed = expected;
    committed.removeAt(2);
    EXPECT_EQ(rows(fresh, "movim"), lines(committed));
    EXPECT_EQ(rows(fresh, "conti"), lines(kContiBefore));
}

namespace {

// Two folders: conti in the first, movim in the second.
struct TwoFolders {
    TwoFolders() {
        makeTables(first.path(), second.path());
        before = {crash::filesOf(first.path()), crash::filesOf(second.path())};
    }
    std::pair<std::shared_ptr<Connection>, std::shared_ptr<Connection>> connect() const {
        return {Connection::open(first.path()), Connection::open(second.path())};
    }
    std::pair<crash::Files, crash::Files> now() const {
        return {crash::filesOf(first.path()), crash::filesOf(second.path())};
    }
    vestaro::test::TempFolder first, second;
    std::pair<crash::Files, crash::Files> before;
};

}  // namespace

TEST_F(TransactionTest, TablesOfTwoFoldersCommitTogether) {
    TwoFolders folders;
    {
        auto [conti, movim] = folders.connect();
        Transaction transaction;
        work(conti, movim);
        transaction.commit();
    }
    crash::off();
    auto [conti, movim] = folders.connect();
    EXPECT_EQ(rows(conti, "conti"), lines(kContiAfter));
    EXPECT_EQ(rows(movim, "movim"), lines(kMovimAfter));
    EXPECT_TRUE(crash::workFilesOf(folders.first.path()).isEmpty());
    EXPECT_TRUE(crash::workFilesOf(folders.second.path()).isEmpty());
}

TEST_F(TransactionTest, TablesOfTwoFoldersStayAsBeforeWhenTheCommitFailsAtAnyStep) {
    // The second folder's journal failing to be written left the first folder's behind.
    for (int failing = 0;; ++failing) {
        SCOPED_TRACE(failing);
        crash::off();
        TwoFolders folders;
        crash::countSteps();
        auto [conti, movim] = folders.connect();
        const bool failed = commitFailsAt(failing, conti, movim);
        if (!failed) {
            EXPECT_GT(failing, 10);
            EXPECT_EQ(rows(conti, "conti"), lines(kContiAfter));
            EXPECT_EQ(rows(movim, "movim"), lines(kMovimAfter));
            break;
        }
        ASSERT_EQ(crash::differences(folders.before.first, crash::filesOf(folders.first.path())) +
                      crash::differences(folders.before.second, crash::filesOf(folders.second.path())),
                  "");
        ASSERT_EQ(rows(conti, "conti"), lines(kContiBefore));
        ASSERT_EQ(rows(movim, "movim"), lines(kMovimBefore));
        if (failing > 500) FAIL() << "the commit never succeeded";
    }
}

TEST_F(TransactionTest, TablesOfTwoFoldersKilledAtAnyStepOfTheCommitAreAllOldOrAllNew) {
    // A child commits and dies before each step in turn, and once just after the master journal,
    // the commit point, is gone. Whichever folder is opened first puts both back, or neither. The
    // work file of a journal whose writer died before naming it used to stay for good.
    crash::off();
    const auto tablesOf = [](const crash::Files& files) {
        crash::Files tables;
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            if (it.key().endsWith(".dbf") || it.key().endsWith(".dbt")) tables.insert(it.key(), it.value());
        return tables;
    };
    for (int killing = 0;; ++killing) {
        SCOPED_TRACE(killing);
        TwoFolders folders;
        crash::Child child([&](crash::Child&) {
            crash::countSteps();
            auto [conti, movim] = folders.connect();
            Transaction transaction;
            work(conti, movim);
            crash::steps().seen = 0;
            crash::steps().killAt = killing;
            if (killing < 0) crash::steps().killOnClose = ".vestaro-master";
            transaction.commit();
            return 0;
        });
        ASSERT_TRUE(child.started());
        const int status = child.finish();
        ASSERT_TRUE(status == 0 || status == -SIGKILL) << status;

        const bool firstOpened = killing % 2 == 0;
        {
            auto connection = Connection::open(firstOpened ? folders.first.path() : folders.second.path());
            rows(connection, firstOpened ? "conti" : "movim");
        }
        const auto files = folders.now();
        const bool firstOld = tablesOf(files.first) == tablesOf(folders.before.first);
        const bool secondOld = tablesOf(files.second) == tablesOf(folders.before.second);
        EXPECT_EQ(firstOld, secondOld) << "one folder went back, the other did not";
        auto [conti, movim] = folders.connect();
        const std::string contiRows = rows(conti, "conti"), movimRows = rows(movim, "movim");
        if (firstOld && secondOld) {
            EXPECT_EQ(crash::differences(tablesOf(folders.before.first),
                                         tablesOf(crash::filesOf(folders.first.path())))
                              .toStdString() +
                          crash::differences(tablesOf(folders.before.second),
                                             tablesOf(crash::filesOf(folders.second.path())))
                              .toStdString(),
                      "");
        } else {
            EXPECT_EQ(contiRows, lines(kContiAfter));
            EXPECT_EQ(movimRows, lines(kMovimAfter));
        }
        for (const QString& folder : {folders.first.path(), folders.second.path()})
            EXPECT_TRUE(crash::operationFilesOf(folder).isEmpty())
                << crash::operationFilesOf(folder).join(' ').toStdString();
        // The next transaction over both folders takes away what the dead one left.
        {
            Transaction transaction;
            conti->execute("INSERT INTO conti (nome) VALUES (?)", {"dopo"});
            movim->execute("INSERT INTO movim (descr) VALUES (?)", {"dopo"});
            transaction.commit();
        }
        for (const QString& folder : {folders.first.path(), folders.second.path()})
            EXPECT_TRUE(crash::workFilesOf(folder).isEmpty())
                << crash::workFilesOf(folder).join(' ').toStdString();
        if (killing < 0) {
            EXPECT_EQ(status, -SIGKILL);
            EXPECT_FALSE(firstOld);
            break;
        }
        if (status == 0) {
            EXPECT_FALSE(firstOld);
            EXPECT_GT(killing, 10);
            killing = -2;  // one more round: killed as the master journal goes
        }
        if (killing > 500) FAIL() << "the commit never ended";
    }
}

namespace {

// Runs the transaction in a child that dies at the eighth write of the tables: movim is written
// whole by then, conti only in part.
int killedMidCommit(const QString& folder, crash::Child& self) {
    if (self.wait() < 0) return 1;
    crash::countSteps();
    auto connection = Connection::open(folder);
    Transaction transaction;
    work(connection, connection);
    crash::steps().tablesOnly = true;
    crash::steps().killAt = 7;
    transaction.commit();
    return 0;
}

}  // namespace

TEST_F(TransactionTest, AJournalAKilledProcessLeftIsPlayedBackAtTheNextOpenOfEitherTable) {
    crash::off();
    for (const QString table : {"conti", "movim"}) {
        SCOPED_TRACE(table.toStdString());
        vestaro::test::TempFolder round;
        makeTables(round.path(), round.path());
        const crash::Files start = crash::filesOf(round.path());
        crash::Child child([&](crash::Child& self) { return killedMidCommit(round.path(), self); });
        child.say(1);
        ASSERT_EQ(child.finish(), -SIGKILL);
        const QString left = crash::differences(start, crash::filesOf(round.path()));
        ASSERT_TRUE(left.contains("movim.dbf changed") && left.contains(".vestaro-journal added"))
            << left.toStdString();

        DbfTable::open(round.file(table + ".dbf"));
        EXPECT_EQ(crash::differences(start, crash::filesOf(round.path())).toStdString(), "");
    }
}

TEST_F(TransactionTest, AProcessThatHadTheTablesOpenSeesTheOldRowsAfterAnotherDiedMidCommit) {
    // The survivor read both tables before; its next statement, or its dynaset's next move, finds
    // the journal and puts the tables back before reading them.
    crash::off();
    for (const bool statementFirst : {true, false}) {
        SCOPED_TRACE(statementFirst);
        vestaro::test::TempFolder round;
        makeTables(round.path(), round.path());
        const crash::Files start = crash::filesOf(round.path());
        crash::Child child([&](crash::Child& self) { return killedMidCommit(round.path(), self); });
        auto connection = Connection::open(round.path());
        auto entries = Dynaset::open(connection, "movim");
        ASSERT_EQ(walk(*entries), lines(kMovimBefore));
        ASSERT_EQ(rows(connection, "conti"), lines(kContiBefore));
        child.say(1);
        ASSERT_EQ(child.finish(), -SIGKILL);
        ASSERT_TRUE(QFile::exists(round.file(".vestaro-journal")));

        if (statementFirst) {
            EXPECT_EQ(rows(connection, "movim"), lines(kMovimBefore));
        }
        EXPECT_EQ(walk(*entries), lines(kMovimBefore));
        EXPECT_EQ(rows(connection, "movim"), lines(kMovimBefore));
        EXPECT_EQ(rows(connection, "conti"), lines(kContiBefore));
        EXPECT_EQ(crash::differences(start, crash::filesOf(round.path())).toStdString(), "");
        connection->execute("INSERT INTO conti (nome, saldo) VALUES (?, ?)", {"Dopo", 1.0});
        EXPECT_EQ(rows(connection, "conti"), lines(QStringList({"Cassa|100", "Banca|25", "Dopo|1"})));
    }
}

// A dynaset move reads the table without a lock, so it may read another process's commit half way;
// when that process then died, the file looked unchanged since, and the moves went on showing rows
// that were never committed until the next statement played the journal back.
TEST_F(TransactionTest, ADynasetThatReadAnUnfinishedCommitShowsTheOldRowsOnceItsWriterDied) {
    // The survivor's dynaset moves while the other process is between its two tables' writes,
    // then the other dies: the rows it read were never committed.
    crash::off();
    crash::Child child([&](crash::Child& self) {
        // The transaction holds movim from its first write: it starts only once the survivor's
        // dynaset is open, or that open could wait out the lock on a busy machine.
        self.wait();
        crash::countSteps();
        auto connection = Connection::open(folder.path());
        Transaction transaction;
        work(connection, connection);
        crash::steps().tablesOnly = true;
        crash::steps().before = [&self](int step) {
            if (step != 6) return;  // movim is written whole, conti not yet
            self.tell(step);
            self.wait();
            ::raise(SIGKILL);
        };
        transaction.commit();
        return 0;
    });
    auto connection = Connection::open(folder.path());
    auto entries = Dynaset::open(connection, "movim");
    ASSERT_EQ(walk(*entries), lines(kMovimBefore));
    child.say(1);
    ASSERT_EQ(child.hear(10000), 6);
    const std::string during = walk(*entries);
    child.say(1);
    ASSERT_EQ(child.finish(), -SIGKILL);
    EXPECT_EQ(walk(*entries), lines(kMovimBefore)) << "read while the commit was under way:\n" << during;
    EXPECT_EQ(rows(connection, "movim"), lines(kMovimBefore));
}
