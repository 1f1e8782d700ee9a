// engine_bench [--rows=N] [--data=FOLDER] [benchmark options]
//
// Builds (once, kept in FOLDER, default "engine_bench_data" in the working folder) a homebil table of
// N entries (default 1,000,000) and a native SQLite copy of the same rows, then times each kind of
// engine work beside the same work done natively and prints the ratios:
//   journal  the journal query as a dynaset, walked to its end reading every field
//   totals   the chapter totals, a grouping query
//   pack     the engine's pack (an empty copy, every live record copied in, both files put in place),
//            beside copying the files
// and the memory a dynaset of the journal keeps per row beyond SQLite's own.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "bench/bench_support.h"
#include "data/ledger_tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/sql_session.h"

using namespace vestaro::dbase;

namespace {

const QString kJournal = QStringLiteral(
    "select * from homebil where tit = 1 and datevalue([datareg]) >= datevalue(\"01-gen-1990\") and "
    "datevalue([datareg]) <= datevalue(\"31-dic-2030\") order by datareg desc, capitolo");
const QString kTotals = QStringLiteral(
    "select capitolo, sum([importo]) as somma from homebil where tit <> 9999 group by capitolo "
    "order by sum([importo]) desc");

int gRows = 1000000;
QString gData = QStringLiteral("engine_bench_data");

QString dataFile(const QString& name) { return QDir(gData).filePath(name); }

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

using vestaro::bench::exec;

// Writes homebil (1 in 100 entries deleted, 1 in 50 with a note) and native.sqlite with the same live rows.
void generate() {
    if (QFileInfo::exists(dataFile("native.sqlite"))) return;
    QDir().mkpath(gData);
    QFile::remove(dataFile("homebil.dbf"));
    QFile::remove(dataFile("homebil.dbt"));
    std::fprintf(stderr, "generating %d entries in %s ...\n", gRows, qPrintable(gData));
    DbfTable::create(dataFile("homebil.dbf"), vestaro::data::homebilFields());
    {
        auto table = DbfTable::open(dataFile("homebil.dbf"));
        QRandomGenerator random(1997);
        QStringList chapters, items;
        for (int i = 0; i < 40; ++i) chapters << QStringLiteral("Capitolo %1").arg(i, 2, 10, QChar(u'0'));
        for (int i = 0; i < 200; ++i) items << QStringLiteral("Voce di spesa %1").arg(i);
        const QDate first(1985, 1, 1);
        for (int i = 0; i < gRows; ++i) {
            const bool pending = random.bounded(10) == 0;
            QList<QVariant> values{
                first.addDays(random.bounded(50 * 365)),
                double(1000 * (1 + random.bounded(5000))),
                random.bounded(3) == 0 ? QStringLiteral("A") : QStringLiteral("D"),
                chapters[random.bounded(chapters.size())],
                items[random.bounded(items.size())],
                pending ? QStringLiteral("0") : QStringLiteral("1"),
                double(1 + random.bounded(5)),
                random.bounded(50) == 0 ? QVariant(QStringLiteral("nota dell'entrata %1").arg(i))
                                        : QVariant(),
                pending && random.bounded(2) == 0 ? QVariant(double(1000 * random.bounded(100))) : QVariant(),
                QVariant()};
            const quint32 recno = table->append(values);
            if (random.bounded(100) == 0) table->markDeleted(recno);
        }
        table->flush();
    }
    SqlSession session(gData);
    session.translate(QStringLiteral("select * from homebil"));
    exec(session.handle(), QStringLiteral("ATTACH '%1' AS native").arg(dataFile("native.sqlite.tmp")));
    // Declared as the virtual table declares its columns, so that texts compare with the same collation.
    QStringList columns;
    for (const FieldDef& field : vestaro::data::homebilFields()) {
        switch (field.type) {
            case FieldType::Character:
            case FieldType::Memo:
                columns << field.name + QStringLiteral(" TEXT COLLATE VNOCASE");
                break;
            case FieldType::Numeric:
                columns << field.name + QStringLiteral(" REAL");
                break;
            case FieldType::Date:
                columns << field.name + QStringLiteral(" DATE");
                break;
            case FieldType::Logical:
                columns << field.name + QStringLiteral(" BOOLEAN");
                break;
        }
    }
    exec(session.handle(),
         QStringLiteral("CREATE TABLE native.homebil (%1)").arg(columns.join(QStringLiteral(", "))));
    exec(session.handle(), QStringLiteral("INSERT INTO native.homebil SELECT * FROM homebil"));
    exec(session.handle(), QStringLiteral("DETACH native"));
    QFile::rename(dataFile("native.sqlite.tmp"), dataFile("native.sqlite"));
}

// Writes plain.sqlite: the same live rows in a table of plain column types without the text
// collation, for the whole-process comparison of dbfsql with the sqlite3 shell
// (bench/totals_vs_sqlite3.sh).
void generatePlain() {
    if (QFileInfo::exists(dataFile("plain.sqlite"))) return;
    SqlSession session(gData);
    session.translate(QStringLiteral("select * from homebil"));
    QFile::remove(dataFile("plain.sqlite.tmp"));
    exec(session.handle(), QStringLiteral("ATTACH '%1' AS plain").arg(dataFile("plain.sqlite.tmp")));
    QStringList columns;
    for (const FieldDef& field : vestaro::data::homebilFields())
        columns << field.name +
                       (field.type == FieldType::Numeric ? QStringLiteral(" REAL") : QStringLiteral(" TEXT"));
    exec(session.handle(),
         QStringLiteral("CREATE TABLE plain.homebil (%1)").arg(columns.join(QStringLiteral(", "))));
    exec(session.handle(), QStringLiteral("INSERT INTO plain.homebil SELECT * FROM homebil"));
    exec(session.handle(), QStringLiteral("DETACH plain"));
    QFile::rename(dataFile("plain.sqlite.tmp"), dataFile("plain.sqlite"));
}

// A session over the data folder with the native copy attached as "native"; native(sql) turns a translated
// statement over homebil into the same statement over the native table.
struct NativeSession {
    SqlSession session{gData};
    NativeSession() {
        session.translate(QStringLiteral("select * from homebil"));
        exec(session.handle(), QStringLiteral("ATTACH '%1' AS native").arg(dataFile("native.sqlite")));
    }
    QString native(const QString& statement) {
        QString sql = session.translate(statement).sql;
        sql.replace(QStringLiteral("\"homebil\""), QStringLiteral("native.homebil"), Qt::CaseInsensitive);
        return sql;
    }
};

// Steps a statement to its end reading every column as the engine hands values out.
qint64 walkNative(SqlSession& session, const QString& sql) {
    sqlite3_stmt* statement = session.prepare(sql);
    const int columns = sqlite3_column_count(statement);
    qint64 rows = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) benchmark::DoNotOptimize(SqlSession::columnValue(statement, i));
        ++rows;
    }
    check(rc, session.handle(), "native walk");
    sqlite3_finalize(statement);
    return rows;
}

qint64 walkDynaset(const std::shared_ptr<Connection>& connection, const QString& source) {
    auto rows = Dynaset::open(connection, source);
    const int fields = rows->fieldCount();
    qint64 count = 0;
    for (; !rows->eof(); rows->moveNext()) {
        for (int i = 0; i < fields; ++i) benchmark::DoNotOptimize(rows->value(i));
        ++count;
    }
    return count;
}

// A statement of the dialect opened as a dynaset and walked to its end, every field read.
void BM_Engine(benchmark::State& state, const QString* statement) {
    auto connection = Connection::open(gData);
    qint64 rows = 0;
    for (auto _ : state) rows = walkDynaset(connection, *statement);
    state.counters["rows"] = double(rows);
}

// The same statement over the native table, stepped reading every column.
void BM_Native(benchmark::State& state, const QString* statement) {
    NativeSession native;
    const QString sql = native.native(*statement);
    qint64 rows = 0;
    for (auto _ : state) rows = walkNative(native.session, sql);
    state.counters["rows"] = double(rows);
}

// A work folder holding a fresh copy of the table files.
QString freshWorkFolder() {
    const QString work = dataFile("work");
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    for (const QString& file : {QStringLiteral("homebil.dbf"), QStringLiteral("homebil.dbt")}) {
        QFile::copy(dataFile(file), QDir(work).filePath(file));
    }
    return work;
}

void BM_PackEngine(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QDir work(freshWorkFolder());
        state.ResumeTiming();
        DbfTable::pack(work.filePath("homebil.dbf"), work.filePath("pack.dbf"), work.filePath("pack.DBT"));
    }
}

void BM_PackFileCopy(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QDir work(freshWorkFolder());
        state.ResumeTiming();
        for (const QString& extension : {QStringLiteral(".dbf"), QStringLiteral(".dbt")}) {
            QFile::copy(work.filePath("homebil" + extension), work.filePath("pack" + extension));
        }
    }
}

// Heap kept by a journal dynaset beyond what SQLite holds, per row.
void BM_JournalMemory(benchmark::State& state) {
    auto connection = Connection::open(gData);
    walkDynaset(connection, kJournal);  // every table attached and warm
    double perRow = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t heapBefore = mallinfo2().uordblks;
        const sqlite3_int64 sqliteBefore = sqlite3_memory_used();
        auto rows = Dynaset::open(connection, kJournal);
        const double heap = double(mallinfo2().uordblks) - double(heapBefore);
        const double sqlite = double(sqlite3_memory_used() - sqliteBefore);
        perRow = (heap - sqlite) / std::max(1, rows->recordCount());
        state.counters["rows"] = rows->recordCount();
    }
    state.counters["bytes_per_row"] = perRow;
}

BENCHMARK_CAPTURE(BM_Engine, Journal, &kJournal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Native, Journal, &kJournal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine, Totals, &kTotals)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Native, Totals, &kTotals)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PackEngine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(BM_PackFileCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(BM_JournalMemory)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return vestaro::bench::run(
        argc, argv, gRows, gData,
        [] {
            generate();
            generatePlain();
        },
        [](const vestaro::bench::RatioReporter& reporter) {
            std::printf("\nratios to the native work:\n");
            reporter.printRatio("journal", "BM_Engine/Journal", "BM_Native/Journal", 0.8);
            reporter.printRatio("totals", "BM_Engine/Totals", "BM_Native/Totals", 1.5);
            reporter.printRatio("pack", "BM_PackEngine", "BM_PackFileCopy", 3.0);
            reporter.printCounter("dynaset bytes per row", "bytes_per_row", 16, "");
        });
}
