// agenda_bench [--rows=N] [--data=FOLDER] [benchmark options]
//
// Builds (once, kept in FOLDER, default "agenda_bench_data" in the working folder) an agesca3 table of
// N deadlines (default 100,000) over 30 years, those of the first fifteen years happened and the later
// ones expected (1 in 10 with a note), and a native SQLite copy of the same rows, then times the
// agenda's opening of its deadline list on the day between the two halves beside the same work done
// natively, and prints each ratio:
//   engine  the list's query opened as a dynaset and read as the window reads it (each record asking
//           to go on, the skip rule, the 1000 listed rows' cells and the first row's note), the rows
//           shown in the grid's model
//   native  the same query over the native table, stepped, with the same skip rule, cells, note and
//           model
// Two lists: filter 1 (the expected deadlines, newest first, as the window opens) and filter 0 in
// ascending order, where the skip rule reads the ~N/2 happened deadlines before the day first.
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

#include "agenda/elenchi_agenda.h"
#include "bench/bench_support.h"
#include "data/agenda_tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/sql_session.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

int gRows = 100000;
QString gData = QStringLiteral("agenda_bench_data");

const QDate kFirstDay(1997, 1, 1);
constexpr int kDays = 30 * 365;
// The selected day: every deadline before it happened, every later one is expected.
const QDate kDay = kFirstDay.addDays(kDays / 2);

QString dataFile(const QString& name) { return QDir(gData).filePath(name); }

void generate() {
    if (QFileInfo::exists(dataFile("native.sqlite"))) return;
    QDir().mkpath(gData);
    QFile::remove(dataFile(data::kAgesca3File));
    QFile::remove(dataFile(data::kAgesca3Memo));
    std::fprintf(stderr, "generating %d deadlines in %s ...\n", gRows, qPrintable(gData));
    DbfTable::create(dataFile(data::kAgesca3File), data::agesca3Fields());
    {
        auto table = DbfTable::open(dataFile(data::kAgesca3File));
        QRandomGenerator random(2026);
        for (int i = 0; i < gRows; ++i) {
            const QDate day = kFirstDay.addDays(random.bounded(kDays));
            table->append({day, QStringLiteral("Scadenza numero %1 del giorno").arg(i),
                           random.bounded(10) == 0 ? QVariant(QStringLiteral("nota della scadenza %1").arg(i))
                                                   : QVariant(),
                           day < kDay ? QStringLiteral("1") : QStringLiteral("0")});
        }
        table->flush();
    }
    SqlSession session(gData);
    session.translate(QStringLiteral("select * from agesca3"));
    bench::exec(session.handle(), QStringLiteral("ATTACH '%1' AS native").arg(dataFile("native.sqlite.tmp")));
    bench::exec(session.handle(),
                QStringLiteral("CREATE TABLE native.agesca3 (scadenza DATE, argom TEXT COLLATE VNOCASE, "
                               "note TEXT COLLATE VNOCASE, spunta TEXT COLLATE VNOCASE)"));
    bench::exec(session.handle(), QStringLiteral("INSERT INTO native.agesca3 SELECT * FROM agesca3"));
    bench::exec(session.handle(), QStringLiteral("DETACH native"));
    QFile::rename(dataFile("native.sqlite.tmp"), dataFile("native.sqlite"));
}

ParametriElenco list(int filter) { return {filter, filter == kTuttiGliEventi, kDay, 0}; }

const Prosegui kGoOn = [] { return true; };

// What the window does: the list read into its rows, the rows into the grid's model.
void engine(benchmark::State& state, int filter) {
    auto connection = Connection::open(gData);
    ModelloAgenda model;
    for (auto _ : state) {
        std::optional<ElencoAgenda> rows = leggi_scadenze(connection, list(filter), kGoOn);
        model.mostra(std::move(*rows));
    }
    state.counters["rows"] = model.elencate();
}

// The same natively: the query stepped, the same skip rule, cells, note and model.
void native(benchmark::State& state, int filter) {
    SqlSession session(gData);
    session.translate(QStringLiteral("select * from agesca3"));
    bench::exec(session.handle(), QStringLiteral("ATTACH '%1' AS native").arg(dataFile("native.sqlite")));
    const QueryAgenda query = query_scadenze(list(filter));
    QString sql = session.translate(query.testo).sql;
    sql.replace(QStringLiteral("\"agesca3\""), QStringLiteral("native.agesca3"), Qt::CaseInsensitive);
    sql.replace(QStringLiteral("select *"), QStringLiteral("select rowid, *"), Qt::CaseInsensitive);
    ModelloAgenda model;
    int read = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = session.prepare(sql, query.parametri);
        ElencoAgenda rows;
        read = 0;
        while (rows.righe.size() < kRigheScadenze && sqlite3_step(statement) == SQLITE_ROW) {
            ++rows.conteggio;
            ++read;
            if (!kGoOn()) break;
            data::Deadline d;
            d.day = SqlSession::columnValue(statement, 1).toDate();
            d.happened = data::isHappened(SqlSession::columnValue(statement, 4));
            if (!scadenza_in_elenco(filter, d.happened, d.day, kDay)) continue;
            d.text = SqlSession::columnValue(statement, 2).toString();
            if (rows.righe.isEmpty()) rows.nota = SqlSession::columnValue(statement, 3).toString();
            rows.righe.append({data::AgendaRecord(sqlite3_column_int64(statement, 0)), celle_scadenza(d)});
        }
        sqlite3_finalize(statement);
        model.mostra(std::move(rows));
    }
    state.counters["rows"] = model.elencate();
    state.counters["read"] = read;
}

void BM_ExpectedEngine(benchmark::State& state) { engine(state, kEventiAttesi); }
void BM_ExpectedNative(benchmark::State& state) { native(state, kEventiAttesi); }
void BM_AllAscendingEngine(benchmark::State& state) { engine(state, kTuttiGliEventi); }
void BM_AllAscendingNative(benchmark::State& state) { native(state, kTuttiGliEventi); }

BENCHMARK(BM_ExpectedEngine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExpectedNative)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllAscendingEngine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllAscendingNative)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::run(argc, argv, gRows, gData, generate, [](const bench::RatioReporter& reporter) {
        std::printf("\nratio to the native work:\n");
        reporter.printRatio("filter 1, newest first", "BM_ExpectedEngine", "BM_ExpectedNative", 1.5);
        reporter.printRatio("filter 0, oldest first", "BM_AllAscendingEngine", "BM_AllAscendingNative", 1.5);
    });
}
