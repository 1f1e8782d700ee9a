// ledger_bench [--rows=N] [--data=FOLDER] [benchmark options]
//
// Builds (once, kept in FOLDER, default "ledger_bench_data" in the working folder) a homebil table of
// N entries (default 1,000,000) of 10 holders over 30 years and a native SQLite copy of the same rows,
// then times the ledger window's opening of one holder's journal over its default period beside the
// same query and sums done natively, and prints the ratio:
//   engine  the journal query as the window builds it, opened as a dynaset; the 499 newest rows
//           filled into the grid's model; the totals over every matching entry
//   native  the same query over the native table, stepped: the first 499 rows' columns read and the
//           same four totals summed over every row
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <map>
#include <string>

#include "bench/bench_support.h"
#include "data/ledger_tables.h"
#include "ledger/prima_nota.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/sql_session.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

int gRows = 1000000;
QString gData = QStringLiteral("ledger_bench_data");

constexpr int kHolders = 10;
const QDate kFirstDay(1997, 3, 1);  // 30 years up to the end of the default period below
constexpr int kDays = 30 * 365;
// The default period of a window opened on 19 December 2026.
const QDate kFrom(2026, 11, 1);
const QDate kTo(2027, 3, 1);
constexpr double kHolder = 3;

QString dataFile(const QString& name) { return QDir(gData).filePath(name); }

// Writes homebil (1 in 50 entries with a note, 1 in 10 pending, some partly settled, 1 in 200 marked
// "X") and native.sqlite with the same rows, its texts compared with the engine's collation.
void generate() {
    if (QFileInfo::exists(dataFile("native.sqlite"))) return;
    QDir().mkpath(gData);
    QFile::remove(dataFile("homebil.dbf"));
    QFile::remove(dataFile("homebil.dbt"));
    std::fprintf(stderr, "generating %d entries in %s ...\n", gRows, qPrintable(gData));
    DbfTable::create(dataFile("homebil.dbf"), data::homebilFields());
    {
        auto table = DbfTable::open(dataFile("homebil.dbf"));
        QRandomGenerator random(2026);
        QStringList chapters, items;
        for (int i = 0; i < 40; ++i) chapters << QStringLiteral("Capitolo %1").arg(i, 2, 10, QChar(u'0'));
        for (int i = 0; i < 200; ++i) items << QStringLiteral("Voce di spesa %1").arg(i);
        for (int i = 0; i < gRows; ++i) {
            const bool pending = random.bounded(10) == 0;
            table->append(
                {kFirstDay.addDays(random.bounded(kDays)), double(1000 * (1 + random.bounded(5000))),
                 random.bounded(3) == 0 ? QStringLiteral("A") : QStringLiteral("D"),
                 chapters[random.bounded(chapters.size())], items[random.bounded(items.size())],
                 pending ? QStringLiteral("0") : QStringLiteral("1"), double(1 + random.bounded(kHolders)),
                 random.bounded(50) == 0 ? QVariant(QStringLiteral("nota %1").arg(i)) : QVariant(),
                 pending && random.bounded(2) == 0 ? QVariant(double(1000 * random.bounded(100)))
                                                   : QVariant(),
                 random.bounded(200) == 0 ? QVariant(QStringLiteral("X")) : QVariant()});
        }
        table->flush();
    }
    SqlSession session(gData);
    session.translate(QStringLiteral("select * from homebil"));
    bench::exec(session.handle(), QStringLiteral("ATTACH '%1' AS native").arg(dataFile("native.sqlite.tmp")));
    QStringList columns;
    for (const FieldDef& field : data::homebilFields()) {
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
    bench::exec(session.handle(),
                QStringLiteral("CREATE TABLE native.homebil (%1)").arg(columns.join(QStringLiteral(", "))));
    bench::exec(session.handle(), QStringLiteral("INSERT INTO native.homebil SELECT * FROM homebil"));
    bench::exec(session.handle(), QStringLiteral("DETACH native"));
    QFile::rename(dataFile("native.sqlite.tmp"), dataFile("native.sqlite"));
}

QueryPrimaNota journal() { return query_prima_nota(kHolder, {}, kFrom, kTo); }

// What the window does: the query, the grid's model filled, the totals over every matching entry.
void BM_LedgerEngine(benchmark::State& state) {
    auto connection = Connection::open(gData);
    const QueryPrimaNota query = journal();
    ModelloPrimaNota model;
    int entries = 0;
    for (auto _ : state) {
        auto rs = Dynaset::open(connection, query.testo(), query.parametri);
        LetturaPrimaNota read = leggi_prima_nota(*rs);
        entries = read.registrazioni;
        benchmark::DoNotOptimize(read.totali.saldo_prima_nota());
        model.mostra(std::move(read.righe));
    }
    state.counters["entries"] = entries;
    state.counters["rows"] = model.registrazioni();
}

// The same query natively: the first rows read whole, the totals summed over every row.
void BM_LedgerNative(benchmark::State& state) {
    SqlSession session(gData);
    session.translate(QStringLiteral("select * from homebil"));
    bench::exec(session.handle(), QStringLiteral("ATTACH '%1' AS native").arg(dataFile("native.sqlite")));
    QString sql = session.translate(journal().testo()).sql;
    sql.replace(QStringLiteral("\"homebil\""), QStringLiteral("native.homebil"), Qt::CaseInsensitive);
    int entries = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = session.prepare(sql);
        const int columns = sqlite3_column_count(statement);
        double totals[4] = {};
        int rows = 0;
        entries = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const char* saldacc = reinterpret_cast<const char*>(sqlite3_column_text(statement, 9));
            if (saldacc && (saldacc[0] == 'X' || saldacc[0] == 'x') && saldacc[1] == 0) continue;
            ++entries;
            if (rows < kRighePrimaNota) {
                for (int i = 0; i < columns; ++i)
                    benchmark::DoNotOptimize(SqlSession::columnValue(statement, i));
                ++rows;
            }
            if (sqlite3_column_type(statement, 1) == SQLITE_NULL) continue;
            const char* daravere = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
            const char* fatto = reinterpret_cast<const char*>(sqlite3_column_text(statement, 5));
            const bool income = daravere && daravere[0] == 'A' && daravere[1] == 0;
            const bool settled = fatto && fatto[0] == '1' && fatto[1] == 0;
            totals[(settled ? 0 : 2) + (income ? 0 : 1)] += sqlite3_column_double(statement, 1);
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(totals);
    }
    state.counters["entries"] = entries;
}

BENCHMARK(BM_LedgerEngine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LedgerNative)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::run(argc, argv, gRows, gData, generate, [](const bench::RatioReporter& reporter) {
        std::printf("\nratio to the native work:\n");
        reporter.printRatio("journal", "BM_LedgerEngine", "BM_LedgerNative", 1.5);
    });
}
