// Two processes using one folder of tables: locks between them, counts and memos kept exact.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include "platform/dbase/file_io.h"
#include "platform/dbase/file_replace.h"
#include "platform/dbase/table_access.h"
#include "platform/dbase/tests/child_process.h"
#include "platform/dbase/tests/dynaset_fixture.h"
#include "platform/dbase/transaction.h"
#include "tests/support/temp_folder.h"

namespace vestaro::dbase::testing {
namespace {

const QString kInUse = QStringLiteral("Impossibile utilizzare \"conti\": file già in uso.");

// A folder with one table "conti" (chi C1, n N5, note M), empty, and nothing of it open.
class ContiFolder {
public:
    ContiFolder() {
        DbfTable::create(path(), {{"chi", FieldType::Character, 1, 0},
                                  {"n", FieldType::Numeric, 5, 0},
                                  {"note", FieldType::Memo, 10, 0}});
    }
    QString folder() const { return dir_.path(); }
    QString path() const { return dir_.file(QStringLiteral("conti.dbf")); }
    std::shared_ptr<Connection> connect() const { return Connection::open(folder()); }

private:
    vestaro::test::TempFolder dir_;
};

// The memo of row n of writer who: from a few bytes to three blocks, with a character cp1252 maps high.
QString memoOf(char who, int n) {
    return QStringLiteral("%1-%2 è ").arg(QChar::fromLatin1(who)).arg(n).repeated(1 + n % 7 * 25);
}

void insert(Connection& db, char who, int n) {
    db.execute("insert into conti (chi, n, note) values (?, ?, ?)",
               {QString(QChar::fromLatin1(who)), n, memoOf(who, n)});
}

void add(Dynaset& rs, char who, int n) {
    rs.addNew();
    rs.setValue("chi", QString(QChar::fromLatin1(who)));
    rs.setValue("n", n);
    rs.setValue("note", memoOf(who, n));
    rs.update();
}

quint32 headerCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = file.read(8);
    quint32 count = 0;
    for (int i = 7; i >= 4; --i) count = (count << 8) | quint8(head[i]);
    return count;
}

// Every row of conti in record order as "chi-n", checking each memo against memoOf.
QStringList rowsChecked(const QString& path) {
    QStringList rows;
    auto table = DbfTable::open(path);
    table->refresh();
    for (quint32 r = 1; r <= table->recordCount(); ++r) {
        const QString chi = table->value(r, 0).toString();
        const int n = table->value(r, 1).toInt();
        rows << QStringLiteral("%1-%2").arg(chi).arg(n);
        EXPECT_EQ(table->value(r, 2).toString(), memoOf(chi.toLatin1().at(0), n)) << "record " << r;
    }
    return rows;
}

// A lock wait of its own (short unless told) for a test's length.
class LockWaitFor {
public:
    explicit LockWaitFor(int milliseconds = 300) { setLockWait(milliseconds); }
    ~LockWaitFor() { setLockWait(before_); }
    LockWaitFor(const LockWaitFor&) = delete;
    LockWaitFor& operator=(const LockWaitFor&) = delete;

private:
    int before_ = lockWait();
};

void expectEnded(ChildProcess& child) {
    std::string message;
    EXPECT_EQ(child.finish(&message), 0) << message;
}

// A appends through a dynaset it keeps open (as a window does), B through statements (as dbfsql does).
// Regression: with no lock between processes, turns A-1, B-1, A-2 ended with a count of 2 and B-1 gone.
TEST(Processes, TwoWritersTakingTurnsKeepEveryRowAndMemo) {
    ContiFolder folder;
    ChildProcess b([&](ChildProcess& self) {
        auto db = folder.connect();
        for (int n = 1; n <= 3; ++n) {
            if (self.receive() != 'g') return;
            insert(*db, 'B', n);
            self.send('d');
        }
    });
    ASSERT_TRUE(b.started());
    auto db = folder.connect();
    auto rs = Dynaset::open(db, "conti");
    for (int n = 1; n <= 3; ++n) {
        add(*rs, 'A', n);
        b.send('g');
        ASSERT_EQ(b.receive(), 'd') << "turn " << n;
    }
    expectEnded(b);
    insert(*db, 'A', 4);
    const QStringList turns{"A-1", "B-1", "A-2", "B-2", "A-3", "B-3", "A-4"};
    EXPECT_EQ(rowsChecked(folder.path()), turns);
    EXPECT_EQ(headerCount(folder.path()), 7u);
    EXPECT_EQ(rs->recordCount(), 7);
}

// Both append as fast as they can: every row once, every memo exact, the header's count right, and
// another reader (dbfread) reads it all.
TEST(Processes, TwoWritersAtFullSpeedKeepEveryRowAndMemo) {
    ContiFolder folder;
    constexpr int kRows = 500;
    const auto writer = [&](char who) {
        return [&folder, who](ChildProcess& self) {
            if (self.receive() != 'g') return;
            // What is checked is every row kept, not how long a writer waits on a busy machine.
            setLockWait(30000);
            auto db = folder.connect();
            for (int n = 1; n <= kRows; ++n) insert(*db, who, n);
        };
    };
    ChildProcess a(writer('A'));
    ChildProcess b(writer('B'));
    ASSERT_TRUE(a.started() && b.started());
    a.send('g');
    b.send('g');
    expectEnded(a);
    expectEnded(b);

    const QStringList rows = rowsChecked(folder.path());
    ASSERT_EQ(rows.size(), 2 * kRows);
    EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()).size(), 2 * kRows);
    EXPECT_EQ(headerCount(folder.path()), quint32(2 * kRows));
    // Each writer's rows in its own order.
    for (char who : {'A', 'B'}) {
        int last = 0;
        for (const QString& row : rows)
            if (row.startsWith(QChar::fromLatin1(who))) {
                EXPECT_EQ(row.mid(2).toInt(), ++last);
            }
    }

    QProcess dbfread;
    dbfread.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(VESTARO_SOURCE_DIR "/platform/dbase/tests/dbf_read_with_dbfread.py"), folder.path()});
    ASSERT_TRUE(dbfread.waitForFinished(60000));
    ASSERT_EQ(dbfread.exitCode(), 0) << dbfread.readAllStandardError().toStdString();
    const QJsonArray theirs =
        QJsonDocument::fromJson(dbfread.readAllStandardOutput()).object()["records"].toArray();
    ASSERT_EQ(theirs.size(), 2 * kRows);
    for (qsizetype r = 0; r < theirs.size(); ++r) {
        const QJsonArray record = theirs[r].toArray();
        EXPECT_EQ(QStringLiteral("%1-%2").arg(record[0].toString()).arg(record[1].toInt()), rows[r]);
        EXPECT_EQ(record[2].toString(), memoOf(record[0].toString().toLatin1().at(0), record[1].toInt()));
    }
}

// A file that hands every call to the real one; the wrappers below change one thing each.
class ForwardingFile : public FileIo {
public:
    explicit ForwardingFile(std::unique_ptr<FileIo> real) : real_(std::move(real)) {}
    qint64 size() override { return real_->size(); }
    qint64 read(qint64 offset, char* data, qint64 length) override {
        return real_->read(offset, data, length);
    }
    qint64 write(qint64 offset, const char* data, qint64 length) override {
        return real_->write(offset, data, length);
    }
    bool truncate(qint64 length) override { return real_->truncate(length); }
    bool sync() override { return real_->sync(); }
    bool tryLock(LockKind kind) override { return real_->tryLock(kind); }
    bool setModified(qint64 nanoseconds) override { return real_->setModified(nanoseconds); }
    FileStamp stamp() override { return real_->stamp(); }
    QString errorText() const override { return real_->errorText(); }

protected:
    std::unique_ptr<FileIo> real_;
};

// Every file this process opens from now on goes through a Wrapper.
template <typename Wrapper>
void wrapFiles() {
    setFileOpener([](const QString& path, OpenMode mode, QString* error) -> std::unique_ptr<FileIo> {
        auto real = openPosixFile(path, mode, error);
        return real ? std::make_unique<Wrapper>(std::move(real)) : nullptr;
    });
}

// A file each look at which takes a little time, as on a slow share: what another process writes
// meanwhile falls between two looks.
class SlowFile final : public ForwardingFile {
public:
    using ForwardingFile::ForwardingFile;
    qint64 size() override {
        ::usleep(300);
        return real_->size();
    }
    qint64 read(qint64 offset, char* data, qint64 length) override {
        ::usleep(300);
        return real_->read(offset, data, length);
    }
};

// What this process's reads, on a slow share, say while another process writes the table over and
// over (write(db, n) for n = 1, 2, ...) for up to three seconds: the errors of the reads refused, and
// how many reads there were.
std::pair<QStringList, int> refusedWhileAnotherWrites(const ContiFolder& folder,
                                                      const std::function<void(Connection&, int)>& write,
                                                      const std::function<void()>& read) {
    ChildProcess writer([&](ChildProcess& self) {
        setLockWait(30000);
        auto db = folder.connect();
        self.send('r');
        for (int n = 1; self.receive(0) != 's'; ++n) write(*db, n);
    });
    if (!writer.started() || writer.receive() != 'r') return {{"no writer"}, 0};
    const LockWaitFor longWait(30000);
    wrapFiles<SlowFile>();
    QStringList refused;
    int reads = 0;
    QElapsedTimer clock;
    clock.start();
    for (; reads < 1000 && clock.elapsed() < 3000; ++reads)
        if (const QString error = errorOf(read); !error.isEmpty()) refused << error;
    setFileOpener({});
    writer.send('s');
    expectEnded(writer);
    return {refused, reads};
}

// Another process appends while this one opens the table afresh and reads it, again and again.
// Regression: the size was read before the header, so a count grown in between made a healthy file
// "danneggiato".
TEST(Processes, ATableOpenedWhileAnotherProcessAppendsIsNeverCalledDamaged) {
    ContiFolder folder;
    int statement = 0;
    const auto [refused, reads] = refusedWhileAnotherWrites(
        folder, [](Connection& db, int n) { insert(db, 'B', n % 50); },
        [&] {
            auto db = folder.connect();
            Dynaset::open(db, ++statement % 2 ? "select count(*) as n from conti" : "conti")->recordCount();
        });
    EXPECT_TRUE(refused.isEmpty()) << refused.size() << " of " << reads
                                   << " statements refused, first: " << refused.value(0).toStdString();
    EXPECT_GT(reads, 10);
}

// Another process rewrites memos while this one walks a dynaset reading them. Regression: a record
// rewritten after the memo file's size was taken named a memo "oltre la fine del file".
TEST(Processes, MemosReadWhileAnotherProcessRewritesThemAreNeverCalledDamaged) {
    ContiFolder folder;
    {
        auto db = folder.connect();
        for (int n = 1; n <= 20; ++n) insert(*db, 'A', n);
    }
    std::shared_ptr<Connection> db;
    std::shared_ptr<Dynaset> rows;
    const auto [refused, reads] = refusedWhileAnotherWrites(
        folder,
        [](Connection& other, int n) {
            other.execute("update conti set note = ? where n = ?", {memoOf('A', n % 20 + 1), n % 20 + 1});
        },
        [&] {
            if (!rows) rows = Dynaset::open(db = folder.connect(), "conti");
            for (rows->moveFirst(); !rows->eof(); rows->moveNext())
                if (rows->value("note") != memoOf('A', rows->value("n").toInt()))
                    throw DbError(QStringLiteral("row %1 reads another memo").arg(rows->value("n").toInt()));
        });
    EXPECT_TRUE(refused.isEmpty()) << refused.size() << " of " << reads
                                   << " walks refused, first: " << refused.value(0).toStdString();
    EXPECT_GT(reads, 10);
}

// A process whose transaction writes the table holds it: another's statements are refused after the
// lock wait, with the engine's message, and go through once the transaction ends.
TEST(Processes, ATableInAnotherProcesssTransactionIsRefusedUntilItEnds) {
    struct Case {
        const char* name;
        bool commits;  // the other process commits and lives on; otherwise it ends without committing
    };
    for (const Case& c : {Case{"commit", true}, Case{"end", false}}) {
        SCOPED_TRACE(c.name);
        ContiFolder folder;
        ChildProcess holder([&](ChildProcess& self) {
            auto db = folder.connect();
            Transaction transaction;
            insert(*db, 'B', 1);
            self.send('h');
            if (self.receive() != 'g') return;
            if (!c.commits) ::_exit(0);
            transaction.commit();
            self.send('c');
            self.receive();
        });
        ASSERT_TRUE(holder.started());
        ASSERT_EQ(holder.receive(), 'h');

        LockWaitFor shortWait;
        auto db = folder.connect();
        for (const auto& [what, statement] :
             std::initializer_list<std::pair<const char*, std::function<void()>>>{
                 {"insert", [&] { insert(*db, 'A', 1); }},
                 {"select", [&] { Dynaset::open(db, "select * from conti"); }},
             }) {
            QElapsedTimer waited;
            waited.start();
            EXPECT_EQ(errorOf(statement).toStdString(), kInUse.toStdString()) << what;
            EXPECT_GE(waited.elapsed(), 250) << what;
            EXPECT_LT(waited.elapsed(), 3000) << what;
        }

        holder.send('g');
        if (c.commits)
            ASSERT_EQ(holder.receive(), 'c');
        else
            expectEnded(holder);
        EXPECT_EQ(errorOf([&] { insert(*db, 'A', 1); }).toStdString(), "");
        const QVariantList written = c.commits ? QVariantList{"B", "A"} : QVariantList{"A"};
        EXPECT_EQ(column(*Dynaset::open(db, "select * from conti"), "chi"), written);
        holder.send('x');
        expectEnded(holder);
        const QStringList rows = c.commits ? QStringList{"B-1", "A-1"} : QStringList{"A-1"};
        EXPECT_EQ(rowsChecked(folder.path()), rows);
    }
}

// A file whose time does not move when written, as when two writes fall within one tick of the clock
// that stamps files: only the engine's own push of the time tells other processes of the change.
class StillClockFile final : public ForwardingFile {
public:
    using ForwardingFile::ForwardingFile;
    qint64 write(qint64 offset, const char* data, qint64 length) override {
        const qint64 time = real_->stamp().modified;
        const qint64 n = real_->write(offset, data, length);
        real_->setModified(time);
        return n;
    }
    bool truncate(qint64 length) override {
        const qint64 time = real_->stamp().modified;
        const bool ok = real_->truncate(length);
        real_->setModified(time);
        return ok;
    }
};

// Another process's committed UPDATE, of the same size and within the same tick, is seen by this one's
// next statement and by its dynasets' next move.
TEST(Processes, AnUpdateInAnotherProcessIsSeenAtTheNextStatementAndMove) {
    EngineFolder folder;
    ChildProcess writer([&](ChildProcess& self) {
        wrapFiles<StillClockFile>();
        auto db = Connection::open(folder.folder());
        for (const char* statement : {"update piano set vox = 'Casa nuova' where vox = 'Casa'",
                                      "update piano set vox = 'Luce nuova' where vox = 'Luce'"}) {
            if (self.receive() != 'g') return;
            db->execute(QString::fromUtf8(statement));
            self.send('d');
        }
    });
    ASSERT_TRUE(writer.started());
    auto db = folder.connect();
    auto rs = Dynaset::open(db, "piano");
    ASSERT_EQ(rs->value("vox"), "Casa");
    ASSERT_EQ(column(*Dynaset::open(db, "select vox from piano where tipo = 'c'"), "vox"),
              (QVariantList{"Casa", "Auto"}));

    writer.send('g');
    ASSERT_EQ(writer.receive(), 'd');
    EXPECT_EQ(column(*Dynaset::open(db, "select vox from piano where tipo = 'c'"), "vox"),
              (QVariantList{"Casa nuova", "Auto"}));

    rs->moveFirst();
    ASSERT_EQ(rs->value("vox"), "Casa nuova");
    writer.send('g');
    ASSERT_EQ(writer.receive(), 'd');
    rs->moveNext();
    EXPECT_EQ(rs->value("vox"), "Luce nuova");
    expectEnded(writer);
}

// A statement refused because another program was rewriting the file lets go of its lock, so that other
// processes can use the table once the file is whole again. Regression: the lock stayed held after the
// failed look under it, and the next statement of this process went on without looking.
TEST(Processes, AStatementRefusedForADamagedFileLeavesItUnlocked) {
    EngineFolder folder;
    ChildProcess other([&](ChildProcess& self) {
        setLockWait(300);
        auto db = Connection::open(folder.folder());
        if (self.receive() != 'g') return;
        db->execute("insert into piano (vox, tipo) values ('Altro', 'c')");
        self.send('d');
    });
    ASSERT_TRUE(other.started());
    auto db = folder.connect();
    ASSERT_EQ(column(*Dynaset::open(db, "select vox from piano"), "vox").size(), 5);

    const QString path = folder.path("piano");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    ASSERT_TRUE(file.resize(66));
    file.flush();
    EXPECT_TRUE(errorOf([&] {
                    db->execute("insert into piano (vox, tipo) values ('Mio', 'v')");
                }).contains(QStringLiteral("è danneggiato")));
    file.seek(0);
    file.write(whole);
    file.close();

    other.send('g');
    EXPECT_EQ(other.receive(), 'd');
    expectEnded(other);
    EXPECT_EQ(db->execute("insert into piano (vox, tipo) values ('Mio', 'v')"), 1);
    EXPECT_EQ(column(*Dynaset::open(db, "select vox from piano"), "vox"),
              (QVariantList{"Casa", "Luce", "Gas", "Auto", "Scuola", "Altro", "Mio"}));
}

// An exclusive connection keeps other connections of its own process away, not other processes: while
// another process reads a table in its transaction, the exclusive connection may read it too, but its
// writes and a replacement of the file are refused after the lock wait; once the reader ends they go.
TEST(Processes, AnExclusiveConnectionWaitsForAnotherProcesssReaderThenGivesUp) {
    EngineFolder folder;
    ChildProcess reader([&](ChildProcess& self) {
        auto db = Connection::open(folder.folder());
        Transaction transaction;
        self.sendLine(QString::number(Dynaset::open(db, "piano")->recordCount()).toStdString());
        self.receive();
    });
    ASSERT_TRUE(reader.started());
    ASSERT_EQ(reader.receiveLine(), "5");

    LockWaitFor shortWait;
    auto exclusive = folder.connect(Connection::Mode::Exclusive);
    EXPECT_EQ(Dynaset::open(exclusive, "piano")->recordCount(), 5);
    const std::string inUse = "Impossibile utilizzare \"piano\": file già in uso.";
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(errorOf([&] { exclusive->execute("delete from piano where vox = 'Casa'"); }).toStdString(),
              inUse);
    EXPECT_LT(waited.elapsed(), 3000);
    exclusive->close();
    QFile file(folder.path("piano"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const QList<FileReplacement> pack{{folder.path("piano"), {}, false, bytes}};
    EXPECT_EQ(errorOf([&] { replaceFiles(pack); }).toStdString(), inUse);

    reader.send('g');
    expectEnded(reader);
    EXPECT_EQ(errorOf([&] { replaceFiles(pack); }).toStdString(), "");
    exclusive = folder.connect(Connection::Mode::Exclusive);
    EXPECT_EQ(exclusive->execute("delete from piano where vox = 'Casa'"), 1);
}

}  // namespace
}  // namespace vestaro::dbase::testing
