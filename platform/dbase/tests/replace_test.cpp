// Replacing a set of files (a pack's table and memo file, a restore's copies): a failure or a crash
// at any step leaves every target as it was or every target new, and a table in use is refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/file_replace.h"
#include "platform/dbase/table_access.h"
#include "platform/dbase/tests/crash_support.h"
#include "platform/dbase/tests/sql_fixture.h"
#include "platform/dbase/transaction.h"
#include "tests/support/temp_folder.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

const FieldList kFields = {
    {"N", FieldType::Numeric, 6, 0}, {"T", FieldType::Character, 20, 0}, {"M", FieldType::Memo, 10, 0}};

QString memoOf(int n) { return n == 2 ? QString() : QStringLiteral("memo %1 ").arg(n).repeated(20 * n); }

// A table of the given rows with their memos; deleted: the rows to mark deleted.
void makeTable(const QString& path, const QList<int>& rows, const QList<int>& deleted = {}) {
    DbfTable::create(path, kFields);
    auto table = DbfTable::open(path);
    for (int n : rows) table->append({double(n), QStringLiteral("riga %1").arg(n), memoOf(n)});
    for (int n : deleted) table->markDeleted(quint32(rows.indexOf(n) + 1));
    table->flush();
}

// The live rows of a table as "n|text|memo", read by a statement.
std::string liveRows(const QString& path) {
    auto connection = Connection::open(QFileInfo(path).absolutePath());
    auto rows = Dynaset::open(connection, "select n, t, m from " + QFileInfo(path).completeBaseName());
    QStringList lines;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext())
        lines << QStringLiteral("%1|%2|%3")
                     .arg(rows->value(0).toString(), rows->value(1).toString(),
                          rows->isNull("m") ? QStringLiteral("NULL") : rows->value(2).toString());
    return lines.join(u'\n').toStdString();
}

// Every link and rename of a replacement counts as a step among the file steps (crash::steps).
// Without links (as on a FAT disk) every link is refused.
void countNamingSteps(bool links = true) {
    setFileNamer([links](NamingCall call, const QByteArray& from, const QByteArray& to) {
        if (!crash::steps().step()) {
            errno = EIO;
            return -1;
        }
        if (call == NamingCall::Link && !links) {
            errno = EPERM;
            return -1;
        }
        return call == NamingCall::Link ? ::link(from, to) : ::rename(from, to);
    });
}

void countNothing() {
    crash::off();
    setFileNamer({});
}

// The targets' bytes; a missing file reads as "(assente)".
crash::Files targetsOf(const QString& folder, const QStringList& targets) {
    crash::Files files;
    for (const QString& name : targets) {
        QFile file(QDir(folder).filePath(name));
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(assente)"));
    }
    return files;
}

// One replacement to try: the folder holds table t (rows 1 to 5, row 3 deleted); its files give way
// to a packed t (rows 1, 2, 4, 5), and sometimes a file that was not there appears.
struct Replacement {
    const char* name;
    QStringList targets;
    // The files to replace; written beside t as the caller would.
    std::function<QList<FileReplacement>(const QString& folder, const QString& packed)> files;
};

const QList<Replacement> kReplacements = {
    {"pack: work files moved into place",
     {"t.dbf", "t.dbt"},
     [](const QString& folder, const QString& packed) {
         QFile::copy(QDir(packed).filePath("t.dbf"), QDir(folder).filePath("pack.dbf"));
         QFile::copy(QDir(packed).filePath("t.dbt"), QDir(folder).filePath("pack.DBT"));
         return QList<FileReplacement>{
             {QDir(folder).filePath("t.dbf"), QDir(folder).filePath("pack.dbf"), true, {}},
             {QDir(folder).filePath("t.dbt"), QDir(folder).filePath("pack.DBT"), true, {}}};
     }},
    {"restore: copies of other files and bytes",
     {"t.dbf", "t.dbt"},
     [](const QString& folder, const QString& packed) {
         QFile memo(QDir(packed).filePath("t.dbt"));
         memo.open(QIODevice::ReadOnly);
         return QList<FileReplacement>{
             {QDir(folder).filePath("t.dbf"), QDir(packed).filePath("t.dbf"), false, {}},
             {QDir(folder).filePath("t.dbt"), {}, false, memo.readAll()}};
     }},
    {"a table and a file that was not there",
     {"t.dbf", "t.dbt", "nuovo.txt"},
     [](const QString& folder, const QString& packed) {
         return QList<FileReplacement>{
             {QDir(folder).filePath("t.dbf"), QDir(packed).filePath("t.dbf"), false, {}},
             {QDir(folder).filePath("t.dbt"), QDir(packed).filePath("t.dbt"), false, {}},
             {QDir(folder).filePath("nuovo.txt"), {}, false, "nuovo\n"}};
     }},
};

// A round's folders: t as it is, and t packed in another folder.
struct Round {
    explicit Round(const Replacement& replacement) {
        makeTable(folder.file("t.dbf"), {1, 2, 3, 4, 5}, {3});
        makeTable(packed.file("t.dbf"), {1, 2, 4, 5});
        before = targetsOf(folder.path(), replacement.targets);
        after = before;
        after.insert("t.dbf", packed.read("t.dbf"));
        after.insert("t.dbt", packed.read("t.dbt"));
        if (replacement.targets.contains("nuovo.txt")) after.insert("nuovo.txt", "nuovo\n");
        rows = liveRows(folder.file("t.dbf"));
        files = replacement.files(folder.path(), packed.path());
    }
    vestaro::test::TempFolder folder, packed;
    crash::Files before, after;
    std::string rows;
    QList<FileReplacement> files;
};

}  // namespace

TEST(Replace, AFailureAtAnyStepLeavesEveryTargetAsItWas) {
    // Each write, sync, link and rename failing in turn (the memo's rename among them: the old
    // pack renamed the table first and left it pointing into the old memo file); then each step
    // failing with every later one, the putting back included: an original that could not be
    // renamed back was removed, and the note with it, leaving the new table beside the old memo.
    for (const Replacement& replacement : kReplacements) {
        int steps = 0;
        {
            countNothing();
            Round round(replacement);
            crash::countSteps();
            countNamingSteps();
            replaceFiles(round.files);
            steps = crash::steps().seen;
        }
        for (const bool later : {false, true}) {
            for (int failing = 0; failing < steps; ++failing) {
                SCOPED_TRACE(testing::Message()
                             << replacement.name << (later ? ", and later" : "") << ", step " << failing);
                countNothing();
                Round round(replacement);
                crash::countSteps();
                countNamingSteps();
                (later ? crash::steps().failFrom : crash::steps().failAt) = failing;
                bool failed = false;
                try {
                    replaceFiles(round.files);
                } catch (const DbError& error) {
                    failed = true;
                    EXPECT_TRUE(error.message().startsWith("Impossibile")) << error.message().toStdString();
                }
                countNothing();
                if (!failed) {
                    // A link refused (the original moved aside instead), or the emptied note not
                    // synced (the next open finishes).
                    EXPECT_EQ(targetsOf(round.folder.path(), replacement.targets), round.after);
                    DbfTable::open(round.folder.file("t.dbf"));
                    EXPECT_EQ(targetsOf(round.folder.path(), replacement.targets), round.after);
                    EXPECT_TRUE(crash::workFilesOf(round.folder.path()).isEmpty());
                    continue;
                }
                // What could not be put back at once is put back at the next open; a failure after
                // the note was emptied, the replacement's end, leaves all new files then.
                if (later) DbfTable::open(round.folder.file("t.dbf"));
                const crash::Files now = targetsOf(round.folder.path(), replacement.targets);
                if (!later || now != round.after) {
                    EXPECT_EQ(crash::differences(round.before, now).toStdString(), "");
                }
                EXPECT_EQ(liveRows(round.folder.file("t.dbf")), round.rows);
                const QStringList left = crash::workFilesOf(round.folder.path());
                EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
            }
        }
    }
}

TEST(Replace, AProcessKilledAtAnyStepLeavesAllOldOrAllNewFiles) {
    // A child dies before each step in turn, and once as it lets go of its note. The next open of
    // the table, or of a dynaset over it, or recoverReplacement, puts the folder right; where links
    // are not allowed the original is moved aside, and a table found missing is looked for there.
    countNothing();
    enum Next { Rotate, Recover, OpenTable, OpenDynaset };
    struct Way {
        const Replacement& replacement;
        bool links;
        Next next;  // what comes after the kill
    };
    for (const Way& way : {Way{kReplacements[0], true, Rotate}, Way{kReplacements[1], true, Rotate},
                           Way{kReplacements[2], true, Rotate}, Way{kReplacements[0], false, OpenTable},
                           Way{kReplacements[0], false, OpenDynaset}}) {
        const Replacement& replacement = way.replacement;
        const bool links = way.links;
        bool sawNew = false;
        for (int killing = 0;; ++killing) {
            SCOPED_TRACE(testing::Message() << replacement.name << (links ? "" : ", no links") << ", next "
                                            << way.next << ", step " << killing);
            Round round(replacement);
            crash::Child child([&](crash::Child&) {
                crash::countSteps();
                countNamingSteps(links);
                crash::steps().killAt = killing;
                if (killing < 0) crash::steps().killOnClose = ".vestaro-replace";
                replaceFiles(round.files);
                return 0;
            });
            const int status = child.finish();
            ASSERT_TRUE(status == 0 || status == -SIGKILL) << status;
            const Next next = way.next != Rotate ? way.next : Next(1 + (killing + 3) % 3);
            if (next == Recover) recoverReplacement(round.folder.path());
            if (next == OpenTable) DbfTable::open(round.folder.file("t.dbf"));
            if (next == OpenDynaset) Dynaset::open(Connection::open(round.folder.path()), "t");
            // One step makes the change: before it every kill leaves the old files, after it the new.
            const crash::Files now = targetsOf(round.folder.path(), replacement.targets);
            if (sawNew || now != round.before) {
                EXPECT_EQ(crash::differences(round.after, now).toStdString(), "")
                    << "not the new files: " << crash::differences(round.before, now).toStdString();
                sawNew = true;
            }
            EXPECT_EQ(liveRows(round.folder.file("t.dbf")), round.rows);
            const QStringList left = crash::operationFilesOf(round.folder.path());
            EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
            // The next replacement takes away the work file of a note its writer never named.
            replaceFiles({{round.folder.file("altro.txt"), {}, false, "altro"}});
            EXPECT_TRUE(crash::workFilesOf(round.folder.path()).isEmpty())
                << crash::workFilesOf(round.folder.path()).join(' ').toStdString();
            if (killing < 0) {
                EXPECT_EQ(status, -SIGKILL);
                EXPECT_EQ(now, round.after);
                break;
            }
            if (status == 0) {
                EXPECT_GT(killing, 4);
                killing = -2;  // one more round: killed as the note goes
            }
            if (killing > 200) FAIL() << "the replacement never ended";
        }
    }
}

TEST(Replace, AnOldFileLeftUnderTheBackupNameIsNeverPutBack) {
    // A replacement failing early put a backup left from an earlier one back over the table.
    Round round(kReplacements[1]);
    const QByteArray stale = round.packed.read("t.dbf");
    round.folder.write("t.dbf.vestaro-old", stale);
    round.folder.write("t.dbt.vestaro-old", round.packed.read("t.dbt"));
    crash::countSteps();
    crash::steps().failAt = 2;  // writing the first new file
    EXPECT_THROW(replaceFiles(round.files), DbError);
    crash::off();
    EXPECT_EQ(
        crash::differences(round.before, targetsOf(round.folder.path(), {"t.dbf", "t.dbt"})).toStdString(),
        "");
    EXPECT_TRUE(crash::workFilesOf(round.folder.path()).isEmpty());
}

TEST(Replace, ATableOpenInThisProcessIsRefused) {
    Round round(kReplacements[0]);
    auto table = DbfTable::open(round.folder.file("t.dbf"));
    for (const QList<FileReplacement>& files :
         {round.files, QList<FileReplacement>{round.files[1]}, QList<FileReplacement>{round.files[0]}}) {
        try {
            replaceFiles(files);
            ADD_FAILURE() << "replaced a table in use";
        } catch (const DbError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8("Impossibile utilizzare \"t\": file già in uso."));
        }
        EXPECT_EQ(targetsOf(round.folder.path(), {"t.dbf", "t.dbt"}), round.before);
    }
    EXPECT_EQ(table->recordCount(), 5u);
    table.reset();
    replaceFiles(round.files);
    EXPECT_EQ(targetsOf(round.folder.path(), {"t.dbf", "t.dbt"}), round.after);
}

TEST(Replace, ATableAnotherProcessHoldsIsRefusedAfterTheLockWait) {
    Round round(kReplacements[0]);
    crash::Child child([&](crash::Child& self) {
        auto connection = Connection::open(round.folder.path());
        Transaction transaction;  // keeps the table locked until it ends
        connection->execute("UPDATE t SET T = T WHERE N = 0");
        self.tell(1);
        self.wait();
        return 0;
    });
    ASSERT_EQ(child.hear(10000), 1);
    setLockWait(300);
    QElapsedTimer clock;
    clock.start();
    try {
        replaceFiles(round.files);
        ADD_FAILURE() << "replaced a table another process holds";
    } catch (const DbError& error) {
        EXPECT_EQ(error.message(), QString::fromUtf8("Impossibile utilizzare \"t\": file già in uso."));
    }
    EXPECT_GE(clock.elapsed(), 300);
    setLockWait(2000);
    EXPECT_EQ(targetsOf(round.folder.path(), {"t.dbf", "t.dbt"}), round.before);
    EXPECT_TRUE(crash::workFilesOf(round.folder.path()).isEmpty());
    child.say(1);
    EXPECT_EQ(child.finish(), 0);
    replaceFiles(round.files);
    EXPECT_EQ(targetsOf(round.folder.path(), {"t.dbf", "t.dbt"}), round.after);
}

TEST(Replace, AnotherProcessNeverReadsTheNewTableWithTheOldMemoFile) {
    // The replacing process stops between its renames; the reader waits, or reads one side whole.
    // With the table renamed first, a reader locked the new table beside the old memo file and read
    // one record's memo for another's.
    for (int pauseAt = 0; pauseAt < 6; ++pauseAt) {
        SCOPED_TRACE(pauseAt);
        Round round(kReplacements[0]);
        crash::Child child([&](crash::Child& self) {
            int calls = 0;
            setFileNamer([&](NamingCall call, const QByteArray& from, const QByteArray& to) {
                if (calls++ == pauseAt) {
                    self.tell(pauseAt);
                    self.wait();
                }
                return call == NamingCall::Link ? ::link(from, to) : ::rename(from, to);
            });
            replaceFiles(round.files);
            return calls > pauseAt ? 0 : 1;
        });
        if (child.hear(10000) != pauseAt) {
            EXPECT_GT(pauseAt, 2);
            child.finish();
            break;
        }
        setLockWait(100);
        try {
            EXPECT_EQ(liveRows(round.folder.file("t.dbf")), round.rows);
        } catch (const DbError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8("già in uso")))
                << error.message().toStdString();
        }
        setLockWait(2000);
        child.say(1);
        EXPECT_EQ(child.finish(), 0);
        EXPECT_EQ(liveRows(round.folder.file("t.dbf")), round.rows);
    }
}
