// flows_bench [--rows=N] [--data=FOLDER] [benchmark options]
//
// Builds (once, kept in FOLDER, default "flows_bench_data" in the working folder) a t96mov table of
// N movements (default 1,000,000) of 50 accounts over 10 years, an open2 table of value-day
// conditions, and a native SQLite copy of both, then times the money-flows window's opening of one
// account's journal over its default period with both balance frames beside the same queries done
// natively, and prints the ratio:
//   engine  the conditions of the account (two open2 queries) read; the account's movements up to
//           the period's end opened as a dynaset and walked: the 499 newest of the period filled into
//           the grid's model, the period's and the to-date deposits and withdrawals summed
//   native  the same queries over the native tables, stepped: the conditions read, the first 499
//           period rows' columns read and the same four sums over every row
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "bench/bench_support.h"
#include "data/flows_tables.h"
#include "flows/giornale.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/sql_session.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

int gRows = 1000000;
QString gData = QStringLiteral("flows_bench_data");

constexpr int kAccounts = 50;
const QDate kFirstDay(2017, 1, 1);  // 10 years up to the end of the default period below
constexpr int kDays = 3642;
// The default period of a window opened on 21 December 2026.
const Periodo kPeriod = periodo_predefinito(QDate(2026, 12, 21));
const QString kAccount = QStringLiteral("000000000000017");

QString account(int i) { return QStringLiteral("%1").arg(i, 15, 10, QChar(u'0')); }

QString dataFile(const QString& name) { return QDir(gData).filePath(name); }

const QStringList& reasons() {
    static const QStringList list{"Versamento", "Prelevamento", "Assegno", "Bonifico",    "Utenze",
                                  "BANCOMAT",   "Stipendio",    "Mutuo",   "Commissioni", "Interessi"};
    return list;
}

// The native copy of a table: the same columns, texts compared with the engine's collation.
void copyNative(SqlSession& session, const char* table, const FieldList& fields) {
    QStringList columns;
    for (const FieldDef& field : fields) {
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
    session.translate(QStringLiteral("select * from %1").arg(QLatin1String(table)));
    bench::exec(session.handle(), QStringLiteral("CREATE TABLE native.%1 (%2)")
                                      .arg(QLatin1String(table), columns.join(QStringLiteral(", "))));
    bench::exec(session.handle(),
                QStringLiteral("INSERT INTO native.%1 SELECT * FROM %1").arg(QLatin1String(table)));
}

// Writes t96mov (1 in 3 deposits, 1 in 20 with a note, 1 in 10 posted, 1 in 500 with a Null
// direction) and open2 (four conditions of each kind for every reason of every account), and
// native.sqlite with the same rows.
void generate() {
    if (QFileInfo::exists(dataFile("native.sqlite"))) return;
    QDir().mkpath(gData);
    for (const char* file : {data::kT96movFile, data::kT96movMemo, data::kOpen2File})
        QFile::remove(dataFile(QLatin1String(file)));
    std::fprintf(stderr, "generating %d movements in %s ...\n", gRows, qPrintable(gData));
    DbfTable::create(dataFile(QLatin1String(data::kT96movFile)), data::t96movFields());
    DbfTable::create(dataFile(QLatin1String(data::kOpen2File)), data::open2Fields());
    QRandomGenerator random(2026);
    {
        auto table = DbfTable::open(dataFile(QLatin1String(data::kT96movFile)));
        for (int i = 0; i < gRows; ++i) {
            const QDate day = kFirstDay.addDays(random.bounded(kDays));
            const int direction = random.bounded(500);
            table->append({account(random.bounded(kAccounts)), day, day.addDays(random.bounded(7) - 3),
                           reasons()[random.bounded(reasons().size())],
                           double(1000 * (1 + random.bounded(5000))),
                           direction == 0  ? QVariant()
                           : direction % 3 ? QVariant(QStringLiteral("D"))
                                           : QVariant(QStringLiteral("A")),
                           QStringLiteral("Ass. %1").arg(random.bounded(100000)), QVariant(),
                           random.bounded(20) == 0 ? QVariant(QStringLiteral("nota %1").arg(i)) : QVariant(),
                           random.bounded(10) == 0 ? QVariant(QStringLiteral("B")) : QVariant()});
        }
        table->flush();
    }
    {
        auto table = DbfTable::open(dataFile(QLatin1String(data::kOpen2File)));
        for (int a = 0; a < kAccounts; ++a)
            for (const QString& reason : reasons())
                for (const char* kind : {"v", "p"})
                    for (int year = 0; year < 4; ++year)
                        table->append({account(a), QLatin1String(kind), kFirstDay.addYears(3 * year), reason,
                                       double(random.bounded(5))});
        table->flush();
    }
    SqlSession session(gData);
    bench::exec(session.handle(), QStringLiteral("ATTACH '%1' AS native").arg(dataFile("native.sqlite.tmp")));
    copyNative(session, data::kT96movTable, data::t96movFields());
    copyNative(session, data::kOpen2Table, data::open2Fields());
    bench::exec(session.handle(), QStringLiteral("DETACH native"));
    QFile::rename(dataFile("native.sqlite.tmp"), dataFile("native.sqlite"));
}

// What the window does: the conditions, the movements walked into the grid's model and the sums.
void BM_FlowsEngine(benchmark::State& state) {
    auto connection = Connection::open(gData);
    const QueryFlussi query = query_movimenti_conto(kAccount, false, kPeriod.adata);
    ModelloGiornale model;
    int movements = 0;
    for (auto _ : state) {
        const CondizioniValuta conditions = leggi_condizioni(connection, kAccount, kPeriod.adata);
        auto rs = Dynaset::open(connection, query.testo, query.parametri);
        LetturaGiornale read = leggi_movimenti_conto(*rs, kPeriod, false, false, conditions);
        movements = read.movimenti;
        benchmark::DoNotOptimize(read.periodo.saldo() + read.alla_data.saldo());
        model.mostra(LayoutGiornale::Conto, false, std::move(read.righe));
    }
    state.counters["period"] = movements;
    state.counters["rows"] = model.movimenti();
}

QString native(SqlSession& session, const QString& statement, const char* table) {
    QString sql = session.translate(statement).sql;
    sql.replace(QStringLiteral("\"%1\"").arg(QLatin1String(table)),
                QStringLiteral("native.%1").arg(QLatin1String(table)), Qt::CaseInsensitive);
    return sql;
}

// The same queries natively: the conditions read whole, the movements stepped with the first
// period rows read whole and the sums over every row.
void BM_FlowsNative(benchmark::State& state) {
    SqlSession session(gData);
    bench::exec(session.handle(), QStringLiteral("ATTACH '%1' AS native").arg(dataFile("native.sqlite")));
    const QueryFlussi movements = query_movimenti_conto(kAccount, false, kPeriod.adata);
    const QString movementsSql = native(session, movements.testo, data::kT96movTable);
    QList<QueryFlussi> conditions;
    QStringList conditionsSql;
    for (const char* kind : {"v", "p"}) {
        conditions << query_condizioni(kAccount, QLatin1String(kind), kPeriod.adata);
        conditionsSql << native(session, conditions.last().testo, data::kOpen2Table);
    }
    const QByteArray from = kPeriod.dadata.toString(Qt::ISODate).toLatin1();
    int period = 0;
    for (auto _ : state) {
        for (int i = 0; i < conditions.size(); ++i) {
            sqlite3_stmt* statement = session.prepare(conditionsSql[i], conditions[i].parametri);
            while (sqlite3_step(statement) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(statement); ++c)
                    benchmark::DoNotOptimize(SqlSession::columnValue(statement, c));
            sqlite3_finalize(statement);
        }
        sqlite3_stmt* statement = session.prepare(movementsSql, movements.parametri);
        const int columns = sqlite3_column_count(statement);
        double sums[4] = {};
        int rows = 0;
        period = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const bool counted = sqlite3_column_type(statement, 4) != SQLITE_NULL &&
                                 sqlite3_column_type(statement, 5) != SQLITE_NULL;
            const char* daravere = reinterpret_cast<const char*>(sqlite3_column_text(statement, 5));
            const bool deposit = daravere && daravere[0] == 'A' && daravere[1] == 0;
            const double amount = sqlite3_column_double(statement, 4);
            if (counted) sums[deposit ? 0 : 1] += amount;
            const char* day = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            if (!day || std::strcmp(day, from.constData()) < 0) continue;
            ++period;
            if (counted) sums[deposit ? 2 : 3] += amount;
            if (rows < kRigheGiornale) {
                for (int i = 0; i < columns; ++i)
                    benchmark::DoNotOptimize(SqlSession::columnValue(statement, i));
                ++rows;
            }
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(sums);
    }
    state.counters["period"] = period;
}

BENCHMARK(BM_FlowsEngine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlowsNative)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::run(argc, argv, gRows, gData, generate, [](const bench::RatioReporter& reporter) {
        std::printf("\nratio to the native work:\n");
        reporter.printRatio("journal", "BM_FlowsEngine", "BM_FlowsNative", 1.0);
    });
}
