#pragma once

// Rounds of a child process killed at random points while it appends rows, packs a table or runs
// transactions, each kill followed by the checks a user would make: every table opens, every row
// whose statement had returned is there and exact, a pack or a transaction is there whole or not at
// all. crash_test runs a few hundred kills; bench/crash_bench runs as many as asked.

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cstdio>
#include <functional>
#include <random>

#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/folder_recovery.h"
#include "platform/dbase/table_access.h"
#include "platform/dbase/tests/crash_support.h"
#include "platform/dbase/transaction.h"

namespace vestaro::dbase::crash {

// What a series of kills found.
struct Tally {
    int kills = 0;         // children killed
    int cutShort = 0;      // kills that left bytes past what the table or memo file counts
    int unheard = 0;       // kills after an operation ended and before the parent heard it had
    int whole = 0;         // packs or transactions found done after a kill
    int undone = 0;        // packs or transactions found not done after a kill
    int recovered = 0;     // kills that left a journal or a replacement note for the next open
    int dbfread = 0;       // checks of the files by dbfread
    int dbfreadAhead = 0;  // of them, those where dbfread read the record of a statement cut short
    QStringList problems;  // what was wrong, one line each; empty when all was well
};

// How a round goes: kills to make, how often dbfread reads the files, the random seed.
struct Plan {
    int kills = 100;
    int dbfreadEvery = 10;  // 0: never
    quint32 seed = 1;
    QString dbfreadScript;  // platform/dbase/tests/dbf_read_with_dbfread.py
    int seconds = 0;        // stop after this long even with fewer kills; 0: no limit

    bool overTime(const QElapsedTimer& clock) const {
        return seconds > 0 && clock.elapsed() > seconds * 1000;
    }
};

inline QString textOf(int n) { return QStringLiteral("riga %1").arg(n); }

// Row n's memo: none for some, one block for most, several for a few.
inline QVariant memoOf(int n, bool always = false) {
    if (n % 5 == 0 && !always) return {};
    return QStringLiteral("nota %1; ").arg(n).repeated(n % 11 == 0 ? 300 : 1 + (n * 53) % 90);
}

inline QString shownValue(const QVariant& value) {
    if (!value.isValid()) return QStringLiteral("NULL");
    if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// Bytes the table or its memo file holds past what their headers count: a write cut short.
inline bool cutShort(const QString& table, const QString& memo) {
    QFile dbf(table);
    if (!dbf.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = dbf.read(12);
    const auto le = [&](int at, int bytes) {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | quint8(head[at + i]);
        return qint64(v);
    };
    if (dbf.size() > le(8, 2) + le(4, 4) * le(10, 2) + 1) return true;
    QFile dbt(memo);
    if (!dbt.open(QIODevice::ReadOnly)) return false;
    const QByteArray first = dbt.read(4);
    quint32 next = 0;
    for (int i = 3; i >= 0; --i) next = next << 8 | quint8(first[i]);
    return dbt.size() > qint64(next) * 512;
}

// The records of a table as dbfread reads them, live and deleted, "a|b|c" each; a problem when it
// cannot read them.
inline QStringList dbfreadRows(const QString& script, const QString& table, QStringList* problems) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {script, table});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        *problems << QStringLiteral("dbfread cannot read %1: %2")
                         .arg(table, QString::fromUtf8(python.readAllStandardError()));
        return {};
    }
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    QStringList rows;
    for (const QJsonValue& record : read[QStringLiteral("records")].toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : record.toArray())
            cells << (cell.isNull()     ? QStringLiteral("NULL")
                      : cell.isDouble() ? QString::number(cell.toDouble(), 'g', 15)
                                        : cell.toString());
        rows << cells.join(u'|');
    }
    return rows;
}

// Where two lists of rows first differ, "" when they do not: "row n: theirs / ours".
inline QString firstDifference(const QStringList& theirs, const QStringList& ours) {
    for (qsizetype i = 0; i < std::max(theirs.size(), ours.size()); ++i) {
        const QString a = theirs.value(i, QStringLiteral("(none)")),
                      b = ours.value(i, QStringLiteral("(none)"));
        if (a != b) return QStringLiteral("row %1: %2 / %3").arg(i + 1).arg(a.left(80), b.left(80));
    }
    return {};
}

// The live records of a table as the engine reads them, "a|b|c" each; opening it recovers the folder.
inline QStringList engineRows(const QString& path) {
    auto table = DbfTable::open(path);
    QStringList rows;
    for (quint32 r = 1; r <= table->recordCount(); ++r) {
        if (table->isDeleted(r)) continue;
        QStringList cells;
        for (int f = 0; f < table->fields().size(); ++f) cells << shownValue(table->value(r, f));
        rows << cells.join(u'|');
    }
    return rows;
}

// Microseconds of the operations that ended without a kill, to aim the kills within one.
class Aim {
public:
    explicit Aim(quint32 seed) : random_(seed) {}
    void took(qint64 micros) {
        total_ += micros;
        ++count_;
    }
    // A wait from 0 to a little past the usual length of the operation.
    qint64 next() {
        const qint64 usual = count_ ? total_ / count_ : 1000;
        return std::uniform_int_distribution<qint64>(0, usual + usual / 4)(random_);
    }
    std::mt19937& random() { return random_; }
    // True until a few operations were timed.
    bool learning() const { return count_ < 3; }

private:
    std::mt19937 random_;
    qint64 total_ = 0;
    int count_ = 0;
};

// ---- appending rows one statement at a time ----

inline const FieldList& appendFields() {
    static const FieldList fields = {
        {"N", FieldType::Numeric, 8, 0}, {"T", FieldType::Character, 24, 0}, {"M", FieldType::Memo, 10, 0}};
    return fields;
}

inline QString rowOf(int n) {
    return QStringLiteral("%1|%2|%3").arg(n).arg(textOf(n), shownValue(memoOf(n)));
}

// Child: appends rows to table `name` from `from` on, odd ones by an INSERT, even ones through a
// dynaset, telling the parent each row whose statement returned.
inline int appendForever(const QString& folder, const QString& name, int from, Child& self) {
    auto connection = Connection::open(folder);
    auto rows = Dynaset::open(connection, name);
    const QString insert = QStringLiteral("INSERT INTO %1 (n, t, m) VALUES (?, ?, ?)").arg(name);
    for (int n = from;; ++n) {
        if (n % 2) {
            connection->execute(insert, {double(n), textOf(n), memoOf(n)});
        } else {
            rows->addNew();
            rows->setValue(QStringLiteral("N"), double(n));
            rows->setValue(QStringLiteral("T"), textOf(n));
            rows->setValue(QStringLiteral("M"), memoOf(n));
            rows->update();
        }
        self.tell(n);
    }
}

// The checks after a kill of a child appending rows 1, 2, ... to the table at path, the parent
// having heard of those up to row heard: the table opens and holds those rows exact, or one more
// whose statement ended unheard; nothing is left half done; dbfread, every dbfreadEvery kills,
// reads the same rows. Returns the rows found, or -1 after a problem that ends the round.
inline int checkAppendedRows(const QString& path, int heard, const Plan& plan, Tally& tally) {
    const QString where = QStringLiteral("kill %1 after row %2: ").arg(tally.kills).arg(heard);
    const bool cut = cutShort(path, path.left(path.size() - 4) + QStringLiteral(".dbt"));
    if (cut) ++tally.cutShort;
    QStringList found;
    try {
        found = engineRows(path);
    } catch (const DbError& error) {
        tally.problems << where + error.message();
        return -1;
    }
    if (found.size() < heard) {
        tally.problems << where + QStringLiteral("%1 rows lost").arg(heard - found.size());
        return -1;
    }
    if (found.size() > heard + 1) {
        tally.problems << where + QStringLiteral("%1 rows").arg(found.size());
        return -1;
    }
    if (found.size() == heard + 1) ++tally.unheard;
    for (int n = 1; n <= found.size(); ++n)
        if (found[n - 1] != rowOf(n))
            tally.problems << where + QStringLiteral("row %1 reads %2").arg(n).arg(found[n - 1].left(60));
    if (const QStringList left = operationFilesOf(QFileInfo(path).absolutePath()); !left.isEmpty())
        tally.problems << where + QStringLiteral("left behind: ") + left.join(u' ');
    if (plan.dbfreadEvery > 0 && tally.kills % plan.dbfreadEvery == 0) {
        ++tally.dbfread;
        // dbfread reads up to the end-of-file mark, not the count: a statement cut short after
        // writing its record shows it that record.
        QStringList theirs = dbfreadRows(plan.dbfreadScript, path, &tally.problems);
        if (cut && theirs.size() == found.size() + 1 && theirs.last() == rowOf(int(found.size()) + 1)) {
            theirs.removeLast();
            ++tally.dbfreadAhead;
        }
        if (const QString differs = firstDifference(theirs, found); !differs.isEmpty())
            tally.problems << where + QStringLiteral("dbfread reads ") + differs;
    }
    return int(found.size());
}

inline Tally appendRounds(const QString& folder, const Plan& plan) {
    Tally tally;
    Aim aim(plan.seed);
    QString name, path;
    int rows = 0;
    QElapsedTimer budget;
    budget.start();
    while (tally.kills < plan.kills && tally.problems.size() < 10 && !plan.overTime(budget)) {
        // A table every 25 kills keeps each check of every row short.
        if (tally.kills % 25 == 0) {
            name = QStringLiteral("righe%1").arg(tally.kills / 25);
            path = QDir(folder).filePath(name + QStringLiteral(".dbf"));
            DbfTable::create(path, appendFields());
            rows = 0;
        }
        Child child([&](Child& self) { return appendForever(folder, name, rows + 1, self); });
        // The first statement, a few more, then a kill somewhere within one.
        int heard = rows;
        if (const std::optional<qint64> n = child.hear(10000)) heard = int(*n);
        const int statements = std::uniform_int_distribution<int>(0, 2)(aim.random());
        QElapsedTimer clock;
        clock.start();
        for (int s = 0; s < statements; ++s) {
            const std::optional<qint64> n = child.hear(10000);
            if (!n) break;
            heard = int(*n);
            aim.took(clock.nsecsElapsed() / 1000);
            clock.restart();
        }
        ::usleep(useconds_t(aim.next()));
        child.kill();
        ++tally.kills;
        while (const std::optional<qint64> n = child.hear(0)) heard = int(*n);
        if (child.finish() != -SIGKILL)
            tally.problems << QStringLiteral("kill %1: the child had stopped").arg(tally.kills);
        rows = checkAppendedRows(path, heard, plan, tally);
        if (rows < 0) break;
    }
    return tally;
}

// ---- packing a table as the program packs it ----

inline const FieldList& packFields() { return appendFields(); }

// The program's pack of table t.
inline void packTable(const QString& folder) {
    const QDir dir(folder);
    DbfTable::pack(dir.filePath(QStringLiteral("t.dbf")), dir.filePath(QStringLiteral("pack.dbf")),
                   dir.filePath(QStringLiteral("pack.DBT")));
}

constexpr qint64 kPack = -2;  // the parent's word for "pack now"

inline QString packRowOf(int n) {
    return QStringLiteral("%1|%2|%3").arg(n).arg(textOf(n), shownValue(memoOf(n, true)));
}

// Child: on a row number (then the number of a row to delete, or 0) adds and deletes it in two
// statements; on kPack packs; tells the parent the word when done.
inline int packOnRequest(const QString& folder, Child& self) {
    for (;;) {
        const qint64 word = self.wait();
        if (word == -1) return 0;
        if (word == kPack) {
            packTable(folder);
        } else {
            const qint64 gone = self.wait();
            auto connection = Connection::open(folder);
            connection->execute(QStringLiteral("INSERT INTO t (n, t, m) VALUES (?, ?, ?)"),
                                {double(word), textOf(int(word)), memoOf(int(word), true)});
            if (gone > 0) connection->execute(QStringLiteral("DELETE FROM t WHERE n = ?"), {double(gone)});
            connection->close();
        }
        self.tell(word);
    }
}

inline Tally packRounds(const QString& folder, const Plan& plan) {
    Tally tally;
    const QDir dir(folder);
    const QString path = dir.filePath(QStringLiteral("t.dbf"));
    QList<int> live;
    DbfTable::create(path, packFields());
    {
        auto table = DbfTable::open(path);
        for (int n = 1; n <= 12; ++n) table->append({double(n), textOf(n), memoOf(n, true)});
        table->markDeleted(3);
        table->markDeleted(7);
        table->flush();
        for (int n = 1; n <= 12; ++n)
            if (n != 3 && n != 7) live << n;
    }
    int next = 13;
    Aim aim(plan.seed);
    const auto expected = [&] {
        QStringList rows;
        for (int n : live) rows << packRowOf(n);
        return rows;
    };
    const QStringList files = {QStringLiteral("t.dbf"), QStringLiteral("t.dbt")};
    const auto bytes = [&] {
        Files now;
        for (const QString& name : files) {
            QFile file(dir.filePath(name));
            now.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return now;
    };
    std::unique_ptr<Child> child;
    QElapsedTimer budget;
    budget.start();
    while (tally.kills < plan.kills && tally.problems.size() < 10 && !plan.overTime(budget)) {
        if (!child) child = std::make_unique<Child>([&](Child& self) { return packOnRequest(folder, self); });
        // A row added, another deleted; then the pack, killed at random or let finish.
        const int gone = live.size() > 10
                             ? live[std::uniform_int_distribution<int>(0, int(live.size()) - 1)(aim.random())]
                             : 0;
        child->say(next);
        child->say(gone);
        if (child->hear(10000) != next) {
            tally.problems << QStringLiteral("the child did not add row %1").arg(next);
            break;
        }
        live << next++;
        if (gone) live.removeOne(gone);
        const Files before = bytes();
        QElapsedTimer clock;
        clock.start();
        child->say(kPack);
        // The first packs end without a kill, to learn how long one takes.
        ::usleep(useconds_t(aim.next()));
        if (child->hear(aim.learning() ? 10000 : 0) == kPack) {
            aim.took(clock.nsecsElapsed() / 1000);
            continue;
        }
        child->kill();
        const bool heard = child->hear(0) == kPack;
        child.reset();
        ++tally.kills;

        const QString where = QStringLiteral("kill %1 of a pack: ").arg(tally.kills);
        if (mayNeedRecovery(folder)) ++tally.recovered;
        QStringList found;
        try {
            found = engineRows(path);
        } catch (const DbError& error) {
            tally.problems << where + error.message();
            break;
        }
        const Files after = bytes();
        const bool old = after == before;
        if (!old &&
            (after.value("t.dbf") == before.value("t.dbf") || after.value("t.dbt") == before.value("t.dbt")))
            tally.problems << where + QStringLiteral("one file old, the other new");
        if (heard && old) tally.problems << where + QStringLiteral("a pack that ended was undone");
        if (!heard && !old) ++tally.unheard;
        ++(old ? tally.undone : tally.whole);
        if (!old && DbfTable::open(path)->recordCount() != quint32(live.size()))
            tally.problems << where + QStringLiteral("the new table holds deleted records");
        if (found != expected()) tally.problems << where + QStringLiteral("the live rows differ");
        if (const QStringList left = operationFilesOf(folder); !left.isEmpty())
            tally.problems << where + QStringLiteral("left behind: ") + left.join(u' ');
        if (plan.dbfreadEvery > 0 && tally.kills % plan.dbfreadEvery == 0) {
            ++tally.dbfread;
            if (const QString differs =
                    firstDifference(dbfreadRows(plan.dbfreadScript, path, &tally.problems), found);
                !differs.isEmpty())
                tally.problems << where + QStringLiteral("dbfread reads ") + differs;
        }
    }
    if (child) child->say(-1);
    return tally;
}

// ---- packing a table while another process appends to it ----

// A child's work that runs until killed; an error that stops it goes to stderr, for the test's log.
inline int saying(const char* who, const std::function<void()>& work) {
    try {
        work();
    } catch (const DbError& error) {
        std::fprintf(stderr, "%s: %s\n", who, qPrintable(error.message()));
    }
    return 97;
}

// Child: appends rows to table t from `from` on, each by an INSERT, telling the parent each row whose
// statement returned. Waits as long as a pack takes.
inline int insertForever(const QString& folder, int from, Child& self) {
    setLockWait(30000);
    return saying("writer", [&] {
        auto connection = Connection::open(folder);
        for (int n = from;; ++n) {
            connection->execute(QStringLiteral("INSERT INTO t (n, t, m) VALUES (?, ?, ?)"),
                                {double(n), textOf(n), memoOf(n)});
            self.tell(n);
        }
    });
}

// Child: packs table t at each word of the parent, telling it the word when done.
inline int packOnWord(const QString& folder, Child& self) {
    setLockWait(30000);
    return saying("packer", [&] {
        for (qint64 word; (word = self.wait()) > 0;) {
            packTable(folder);
            self.tell(word);
        }
    });
}

// Rounds of a packer beside a writer, both killed at a random point of a pack: every row whose
// INSERT returned is there, exact and once, and nothing of the pack is left half done.
inline Tally packBesideWriterRounds(const QString& folder, const Plan& plan) {
    Tally tally;
    const QDir dir(folder);
    const QString path = dir.filePath(QStringLiteral("t.dbf"));
    Aim aim(plan.seed);
    int rows = 0;
    QElapsedTimer budget;
    budget.start();
    while (tally.kills < plan.kills && tally.problems.size() < 10 && !plan.overTime(budget)) {
        // A table every 10 kills keeps each pack and each check short.
        if (tally.kills % 10 == 0) {
            QFile::remove(path);
            QFile::remove(dir.filePath(QStringLiteral("t.dbt")));
            DbfTable::create(path, appendFields());
            rows = 0;
        }
        Child writer([&](Child& self) { return insertForever(folder, rows + 1, self); });
        Child packer([&](Child& self) { return packOnWord(folder, self); });
        int heard = rows;
        // The latest row the writer says it added, waiting at most timeoutMs for one; false when none came.
        const auto newRow = [&](int timeoutMs) {
            bool any = false;
            for (std::optional<qint64> n; (n = writer.hear(any ? 0 : timeoutMs));) {
                heard = int(*n);
                any = true;
            }
            return any;
        };
        // A pack or two, then a kill somewhere within the next; the first packs run whole, to learn
        // how long one takes. Each pack begins once the writer added a row, so that rows go in
        // between packs and wait on them.
        const int packs = aim.learning() ? 3 : std::uniform_int_distribution<int>(0, 2)(aim.random());
        QString stopped;
        for (int p = 1; p <= packs + 1 && stopped.isEmpty(); ++p) {
            if (!newRow(10000)) {
                stopped = QStringLiteral("the writer added no row");
                break;
            }
            QElapsedTimer clock;
            clock.start();
            packer.say(p);
            if (p > packs) break;
            if (packer.hear(30000) != p) stopped = QStringLiteral("the packer stopped");
            aim.took(clock.nsecsElapsed() / 1000);
        }
        if (!stopped.isEmpty()) {
            tally.problems << QStringLiteral("round %1: %2").arg(tally.kills + 1).arg(stopped);
            break;
        }
        ::usleep(useconds_t(aim.next()));
        packer.kill();
        writer.kill();
        ++tally.kills;
        while (const std::optional<qint64> n = writer.hear(0)) heard = int(*n);
        // Killed, not ended by a statement or a pack refused.
        for (auto [who, child] : {std::pair{"writer", &writer}, std::pair{"packer", &packer}})
            if (child->finish() != -SIGKILL)
                tally.problems << QStringLiteral("kill %1: the %2 had stopped").arg(tally.kills).arg(who);

        if (mayNeedRecovery(folder)) ++tally.recovered;
        rows = checkAppendedRows(path, heard, plan, tally);
        if (rows < 0) break;
    }
    return tally;
}

// ---- transactions over two tables ----

// What the two tables hold: conti's balances by account, movim's live rows in order.
struct Books {
    QList<std::pair<QString, double>> conti = {{"Cassa", 1000.0}, {"Banca", 5000.0}, {"Carta", 0.0}};
    QList<int> movim;          // ids
    QMap<int, QString> notes;  // ids whose memo was rewritten

    QString movimRow(int id) const {
        const QVariant note = notes.contains(id) ? QVariant(notes.value(id)) : memoOf(id);
        return QStringLiteral("%1|mov %1|%2|%3").arg(id).arg(shownValue(id * 1.25), shownValue(note));
    }
    QStringList contiRows() const {
        QStringList rows;
        for (const auto& [name, balance] : conti) rows << name + u'|' + shownValue(balance);
        return rows;
    }
    QStringList movimRows() const {
        QStringList rows;
        for (int id : movim) rows << movimRow(id);
        return rows;
    }
    // Transaction j: three entries (one through a dynaset), a balance lowered by their sum, the
    // oldest entry deleted once there are ten, the next one's memo rewritten.
    void apply(int j) {
        double sum = 0;
        for (int id = 3 * j + 1; id <= 3 * j + 3; ++id) {
            movim << id;
            sum += id * 1.25;
        }
        conti[j % 3].second -= sum;
        if (movim.size() > 10) movim.removeFirst();
        notes.insert(movim[0], QStringLiteral("rivista %1").arg(j));
    }
};

inline void runTransaction(const QString& folder, int j, const Books& books) {
    auto connection = Connection::open(folder);
    Transaction transaction;
    for (int id = 3 * j + 1; id <= 3 * j + 2; ++id)
        connection->execute(
            QStringLiteral("INSERT INTO movim (id, descr, importo, note) VALUES (?, ?, ?, ?)"),
            {double(id), QStringLiteral("mov %1").arg(id), id * 1.25, memoOf(id)});
    {
        const int id = 3 * j + 3;
        auto rows = Dynaset::open(connection, QStringLiteral("movim"));
        rows->addNew();
        rows->setValue(QStringLiteral("ID"), double(id));
        rows->setValue(QStringLiteral("DESCR"), QStringLiteral("mov %1").arg(id));
        rows->setValue(QStringLiteral("IMPORTO"), id * 1.25);
        rows->setValue(QStringLiteral("NOTE"), memoOf(id));
        rows->update();
    }
    const double sum = (9 * j + 6) * 1.25;
    connection->execute(QStringLiteral("UPDATE conti SET saldo = saldo - ? WHERE nome = ?"),
                        {sum, books.conti[j % 3].first});
    Books after = books;
    after.apply(j);
    if (books.movim.size() + 3 > 10)
        connection->execute(QStringLiteral("DELETE FROM movim WHERE id = ?"), {double(books.movim.first())});
    connection->execute(QStringLiteral("UPDATE movim SET note = ? WHERE id = ?"),
                        {QStringLiteral("rivista %1").arg(j), double(after.movim.first())});
    transaction.commit();
}

// Child: runs transaction j for each j the parent sends, telling it when committed.
inline int transactOnRequest(const QString& folder, Child& self, Books books) {
    for (;;) {
        const qint64 j = self.wait();
        if (j < 0) return 0;
        runTransaction(folder, int(j), books);
        books.apply(int(j));
        self.tell(j);
    }
}

inline QStringList statementRows(const QString& folder, const QString& table) {
    auto connection = Connection::open(folder);
    auto rows = Dynaset::open(connection, QStringLiteral("select * from ") + table);
    QStringList found;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
        QStringList cells;
        for (int f = 0; f < rows->fieldCount(); ++f) cells << shownValue(rows->value(f));
        found << cells.join(u'|');
    }
    return found;
}

inline Tally transactionRounds(const QString& folder, const Plan& plan) {
    Tally tally;
    const QDir dir(folder);
    DbfTable::create(dir.filePath(QStringLiteral("conti.dbf")),
                     {{"NOME", FieldType::Character, 20, 0}, {"SALDO", FieldType::Numeric, 14, 2}});
    DbfTable::create(dir.filePath(QStringLiteral("movim.dbf")), {{"ID", FieldType::Numeric, 8, 0},
                                                                 {"DESCR", FieldType::Character, 30, 0},
                                                                 {"IMPORTO", FieldType::Numeric, 12, 2},
                                                                 {"NOTE", FieldType::Memo, 10, 0}});
    Books books;
    {
        auto conti = DbfTable::open(dir.filePath(QStringLiteral("conti.dbf")));
        for (const auto& [name, balance] : books.conti) conti->append({name, balance});
        conti->flush();
    }
    const auto bytes = [&] {
        Files now = filesOf(folder);
        for (auto it = now.begin(); it != now.end();)
            it = it.key().endsWith(QLatin1String(".dbf")) || it.key().endsWith(QLatin1String(".dbt"))
                     ? std::next(it)
                     : now.erase(it);
        return now;
    };
    Aim aim(plan.seed);
    std::unique_ptr<Child> child;
    QElapsedTimer budget;
    budget.start();
    for (int j = 0; tally.kills < plan.kills && tally.problems.size() < 10 && !plan.overTime(budget); ++j) {
        if (!child)
            child =
                std::make_unique<Child>([&](Child& self) { return transactOnRequest(folder, self, books); });
        const Files before = bytes();
        QElapsedTimer clock;
        clock.start();
        child->say(j);
        ::usleep(useconds_t(aim.next()));
        Books after = books;
        after.apply(j);
        if (child->hear(aim.learning() ? 10000 : 0) == j) {
            aim.took(clock.nsecsElapsed() / 1000);
            books = after;
            continue;
        }
        child->kill();
        const bool heard = child->hear(0) == j;
        child.reset();
        ++tally.kills;

        const QString where = QStringLiteral("kill %1 of transaction %2: ").arg(tally.kills).arg(j);
        if (mayNeedRecovery(folder)) ++tally.recovered;
        QStringList conti, movim;
        try {
            conti = statementRows(folder, QStringLiteral("conti"));
            movim = statementRows(folder, QStringLiteral("movim"));
        } catch (const DbError& error) {
            tally.problems << where + error.message();
            break;
        }
        const bool old = bytes() == before;
        if (old) {
            ++tally.undone;
            if (heard) tally.problems << where + QStringLiteral("a transaction that committed was undone");
        } else {
            ++tally.whole;
            if (!heard) ++tally.unheard;
            if (conti != after.contiRows() || movim != after.movimRows())
                tally.problems << where + QStringLiteral("neither as before nor as after");
            books = after;
        }
        if (const QStringList left = operationFilesOf(folder); !left.isEmpty())
            tally.problems << where + QStringLiteral("left behind: ") + left.join(u' ');
        if (plan.dbfreadEvery > 0 && tally.kills % plan.dbfreadEvery == 0) {
            ++tally.dbfread;
            if (const QString differs =
                    firstDifference(dbfreadRows(plan.dbfreadScript, dir.filePath(QStringLiteral("movim.dbf")),
                                                &tally.problems),
                                    movim);
                !differs.isEmpty())
                tally.problems << where + QStringLiteral("dbfread reads ") + differs;
        }
    }
    if (child) child->say(-1);
    return tally;
}

}  // namespace vestaro::dbase::crash
