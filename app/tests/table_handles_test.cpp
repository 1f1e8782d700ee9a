/*
 * Runs packing and closing of tables against real files in a temporary folder, then judges the
 * outcome from the disk: row contents, raw bytes and the list of files left. The fixture points
 * the shared state at that folder, and most tests start from the same small journal with two
 * deleted rows. Packs expected to fail are checked by comparing the table's bytes before and
 * after. Two tests fork a child process, one to append while the parent packs and one to pack
 * under another user, and parent and child keep in step through short messages.
 */
#include "app/table_handles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include "app/db_utils.h"
#include "app/shared_state.h"
#include "data/ledger_tables.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/file_io.h"
#include "platform/dbase/table_access.h"
#include "platform/dbase/tests/child_process.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

using dbase::DbfTable;

// Each test gets its own folder, laid out as an installation with its dbase subfolder. The shared
// state is global to the process, so it is reset on both sides of every test.
class Tables : public ::testing::Test {
protected:
    void SetUp() override {
        azzera_stato();
        QDir(temp.path()).mkpath("inst/dbase");
        stato().dir_root = temp.file("inst");
        stato().dir_dbase = temp.file("inst/dbase");
    }
    // Handles are closed before the state is cleared and before temp, destroyed after this
    // returns, goes away with the files they hold open.
    void TearDown() override {
        chiudi_db();
        azzera_stato();
    }
    // With no name this gives the folder itself with a trailing slash.
    QString dbase(const QString &name = {}) const { return temp.file("inst/dbase/" + name); }
    // A file that can't be opened reads as empty.
    QByteArray bytes(const QString &path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A journal of five entries with notes of growing length, the second and fourth marked deleted.
    void journal() {
        // Notes run from 700 characters (7 x 100) in row 1 to 3500 in row 5, so a memo attached to
        // the wrong row shows up by its length as well as its digit.
        DbfTable::create(dbase("Homebil.dbf"), data::homebilFields());
        auto table = DbfTable::open(dbase("Homebil.dbf"));
        for (int i = 1; i <= 5; ++i) {
            QList<QVariant> row(table->fields().size());
            row[table->fieldIndex("voce")] = QString("voce %1").arg(i);
            row[table->fieldIndex("importo")] = 1000.0 * i;
            row[table->fieldIndex("note")] = QString("nota %1;").arg(i).repeated(100 * i);
            table->append(row);
        }
        table->markDeleted(2);
        table->markDeleted(4);
        table->flush();
    }

    test::TempFolder temp;
};

TEST_F(Tables, ClosingEndsEveryHandleAndCanRunAgain) {
    journal();
    tabelle().db_homebil = dbase::Connection::open(dbase());
    tabelle().rs_homebil = dbase::Dynaset::open(tabelle().db_homebil, "select * from homebil");
    tabelle().rs_homebil_elab = dbase::Dynaset::open(tabelle().db_homebil, "homebil");
    // A second reference keeps the connection object alive after the handle is emptied, so the
    // test can tell a connection that was closed from one that was merely let go.
    const auto connection = tabelle().db_homebil;

    chiudi_db();
    EXPECT_FALSE(tabelle().rs_homebil);
    EXPECT_FALSE(tabelle().rs_homebil_elab);
    EXPECT_FALSE(tabelle().db_homebil);
    EXPECT_FALSE(connection->isOpen());
    // Every handle is empty by now; the second call has nothing to close and must still return
    // normally.
    chiudi_db();
}

TEST_F(Tables, PackKeepsEveryLiveRowAndItsMemoAndLeavesNoWorkFile) {
    journal();
    // The folder is passed with a trailing slash here and without one in the concurrent test; the
    // pack has to accept both.
    compatta_dbf(stato().dir_dbase + "/", "homebil", stato().dir_root);

    const QStringList files = QDir(dbase()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    EXPECT_EQ(files[0], "Homebil.dbf");
    EXPECT_EQ(files[1].toLower(), "homebil.dbt");
    auto table = DbfTable::open(dbase("Homebil.dbf"));
    ASSERT_EQ(table->recordCount(), 3u);
    // Original row numbers in the order they should survive: packed record 2 must be entry 3, with
    // 3000 and a note of 300 repeats.
    const int live[] = {1, 3, 5};
    for (quint32 r = 1; r <= 3; ++r) {
        const int i = live[r - 1];
        EXPECT_FALSE(table->isDeleted(r));
        EXPECT_EQ(table->value(r, table->fieldIndex("voce")).toString(), QString("voce %1").arg(i));
        EXPECT_EQ(table->value(r, table->fieldIndex("importo")).toDouble(), 1000.0 * i);
        EXPECT_EQ(table->value(r, table->fieldIndex("note")).toString(),
                  QString("nota %1;").arg(i).repeated(100 * i));
    }
}

// Another process appends rows while the table is packed again and again: every row whose INSERT
// returned is in the table afterwards, once. Regression: a row appended between the copy and the
// renames was thrown away with the old file.
TEST_F(Tables, PackKeepsEveryRowAnotherProcessAppendsMeanwhile) {
    journal();
    dbase::testing::ChildProcess writer([&](dbase::testing::ChildProcess &self) {
        // The wait is set in the child too, since each process has its own copy of the setting. It
        // is long so that an insert meeting a pack waits for it instead of failing.
        dbase::setLockWait(30000);
        auto db = dbase::Connection::open(dbase());
        self.send('r');
        for (int n = 1; self.receive(0) != 's'; ++n) {
            db->execute("insert into homebil (voce, importo) values (?, ?)", {QString("riga %1").arg(n), n});
            // The number goes out only after the insert has returned, so the parent never expects
            // a row that was still being written.
            self.sendLine(std::to_string(n));
        }
        self.sendLine("fine");
    });
    ASSERT_TRUE(writer.started());
    // No pack starts until the writer has its connection open.
    ASSERT_EQ(writer.receive(), 'r');
    dbase::setLockWait(30000);
    // Opening the table's file takes a few milliseconds here, as on a slow share.
    dbase::setFileOpener([](const QString &path, dbase::OpenMode mode, QString *error) {
        // The delay stretches each pack, giving the writer more chances to land an append in the
        // middle of one.
        if (QFileInfo(path).fileName().compare("homebil.dbf", Qt::CaseInsensitive) == 0) QThread::msleep(5);
        return dbase::openPosixFile(path, mode, error);
    });
    QElapsedTimer clock;
    clock.start();
    int packs = 0;
    QSet<QString> returned;
    // Turns a reported "7" into the expected "riga 7". False means no line came or the writer has
    // ended, which is what stops the draining loop below.
    const auto heard = [&](const std::string &line) {
        if (line.empty() || line == "fine") return false;
        returned << QString("riga %1").arg(QString::fromStdString(line));
        return true;
    };
    for (; packs < 200 && clock.elapsed() < 3000; ++packs) {
        compatta_dbf(dbase(), "homebil", stato().dir_root);
        // A row between packs: the writer is not kept waiting by pack after pack.
        heard(writer.receiveLine(1000));
    }
    dbase::setFileOpener({});
    dbase::setLockWait(2000);
    // Stop first, then read up to "fine": numbers still queued in the channel belong to completed
    // inserts and must be counted before the comparison.
    writer.send('s');
    while (heard(writer.receiveLine())) {
    }
    std::string message;
    ASSERT_EQ(writer.finish(&message), 0) << message;

    auto db = dbase::Connection::open(dbase());
    auto rows = dbase::Dynaset::open(db, "select voce from homebil");
    QStringList found;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) found << rows->value("voce").toString();
    // The set folds repeats, so a longer list means a duplicated row. The journal's own live
    // entries are in it too, harmlessly, as only reported rows are looked up.
    const QSet<QString> kept(found.begin(), found.end());
    EXPECT_EQ(found.size(), kept.size()) << "a row twice";
    QStringList lost;
    for (const QString &row : returned)
        if (!kept.contains(row)) lost << row;
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " of " << returned.size() << " rows lost in " << packs
                                << " packs: " << lost.mid(0, 10).join(", ").toStdString();
    // These two floors keep the test from passing when hardly any appends and packs overlapped.
    EXPECT_GT(returned.size(), 20);
    EXPECT_GT(packs, 5);
}

TEST_F(Tables, FailedPackLeavesTheTableAsItWas) {
    journal();
    const QByteArray table = bytes(dbase("Homebil.dbf"));
    // Another connection keeps the table: the exclusive append is refused.
    tabelle().db_homebil = dbase::Connection::open(dbase());
    tabelle().rs_homebil = dbase::Dynaset::open(tabelle().db_homebil, "homebil");

    EXPECT_THROW(compatta_dbf(dbase(), "homebil", stato().dir_root), dbase::DbError);
    EXPECT_EQ(bytes(dbase("Homebil.dbf")), table);
    EXPECT_EQ(QDir(dbase()).entryList(QDir::Files).size(), 2);
}

// Table files this user may only read, in a folder it may write or not: the pack says so at once,
// as a write to the table does, and changes nothing. Regression: it waited the lock wait and said
// "file già in uso".
TEST_F(Tables, PackOfFilesThatMayOnlyBeReadSaysSoAtOnce) {
    const QFileDevice::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFileDevice::Permissions enterable = readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    for (const bool folderWritable : {true, false}) {
        SCOPED_TRACE(folderWritable ? "folder writable" : "folder read-only");
        QDir(dbase()).removeRecursively();
        QDir().mkpath(dbase());
        journal();
        const QByteArray table = bytes(dbase("Homebil.dbf"));
        for (const QString &name : QDir(dbase()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::setPermissions(dbase(name), readable));
        // The child runs as another user and must be able to pass through the parent folders to
        // reach the table.
        for (const QString &path : {temp.path(), stato().dir_root})
            ASSERT_TRUE(QFile::setPermissions(path, enterable | QFile::WriteOwner));
        const QFileDevice::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        ASSERT_TRUE(QFile::setPermissions(dbase(), folderWritable ? enterable | writable : enterable));
        // Privileges are dropped in a child because the test process could not regain them. The
        // group changes first, as after setuid there is no right left to change it.
        dbase::testing::ChildProcess packer([&](dbase::testing::ChildProcess &self) {
            // Root may write anything: the pack runs as nobody.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return;
            QElapsedTimer waited;
            waited.start();
            QString error;
            try {
                compatta_dbf(dbase(), "homebil", stato().dir_root);
            } catch (const dbase::DbError &e) {
                error = e.message();
            }
            // A pack that wrongly succeeds leaves the error empty, so the line can't match the
            // expected text.
            self.sendLine(
                QString("%1 (%2)").arg(error, waited.elapsed() < 1000 ? "at once" : "late").toStdString());
        });
        ASSERT_TRUE(packer.started());
        const QString expected =
            QString("Errore di scrittura del file \"%1\": il file è di sola lettura. (at once)")
                .arg(QDir::toNativeSeparators(dbase("Homebil.dbf")));
        EXPECT_EQ(packer.receiveLine(), expected.toStdString());
        std::string message;
        EXPECT_EQ(packer.finish(&message), 0) << message;
        // Write permission comes back so that the next round, and the final cleanup, can remove
        // the files.
        QFile::setPermissions(dbase(), enterable | QFile::WriteOwner);
        EXPECT_EQ(bytes(dbase("Homebil.dbf")), table);
        // Hidden files count as well, so a leftover work file with a leading dot is noticed.
        EXPECT_EQ(QDir(dbase()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

TEST_F(Tables, MemoFileWithoutAMemoFieldStopsThePackBeforeAnyChange) {
    DbfTable::create(dbase("piano.dbf"), data::pianoFields());
    auto piano = DbfTable::open(dbase("piano.dbf"));
    piano->append({QString("Casa"), QString("c")});
    piano->append({QString("Luce"), QString("v")});
    // One deleted row gives the pack something to remove, so unchanged bytes prove it stopped
    // early.
    piano->markDeleted(1);
    piano->flush();
    // The table is released first, so that this test's own handle is not what makes the pack fail.
    piano.reset();
    // The memo's name differs from the table's in case, so the pack must match it regardless of
    // case.
    QFile memo(dbase("Piano.DBT"));
    ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
    memo.write(QByteArray(512, 'm'));
    memo.close();
    const QByteArray table = bytes(dbase("piano.dbf"));

    EXPECT_THROW(compatta_dbf(dbase(), "piano", stato().dir_root), dbase::DbError);
    EXPECT_EQ(bytes(dbase("piano.dbf")), table);
    EXPECT_EQ(bytes(dbase("Piano.DBT")), QByteArray(512, 'm'));
    EXPECT_EQ(QDir(dbase()).entryList(QDir::Files, QDir::Name), QStringList({"Piano.DBT", "piano.dbf"}));
}

}  // namespace
}  // namespace vestaro
