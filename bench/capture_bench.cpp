// capture_bench [--rows=N] [--data=FOLDER] [benchmark options]
//
// Builds (once, kept in FOLDER, default "capture_bench_data" in the working folder) an earlier
// edition's database holding N homebil entries and N t96mov movements (default 200,000 each) and an
// empty working database. Then times, each on fresh copies of those files:
//   capture   the capture's whole run over that earlier database (its other tables missing)
//   bare      the same rows appended in one run by a column-list INSERT ... SELECT per table, the
//             earlier tables copied beside the working ones in one folder
// and prints the ratio (target: at most 2x).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>

#include "app/shared_state.h"
#include "bench/bench_database.h"
#include "bench/bench_support.h"
#include "data/tables.h"
#include "maintenance/cattura.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/transaction.h"
#include "platform/ui/messages.h"

using namespace vestaro;
using namespace vestaro::dbase;
using Clock = std::chrono::steady_clock;

using bench::copyFolder;
using bench::createAll;
using bench::installAt;

namespace {

// Both are defaults that bench::run overwrites by reference when --rows or --data is given, before
// generate and the benchmarks read them.
int gRows = 200000;
QString gData = QStringLiteral("capture_bench_data");

const QDate kFirstDay(1990, 1, 1);
constexpr int kAccounts = 100;

// Joins the name to gData at each call, so a folder given with --data is honoured everywhere.
QString folder(const QString& name) { return QDir(gData).filePath(name); }

void generate() {
    // A finished folder is used as it stands, whatever --rows says: N counts only when the data is
    // built, so another size needs another folder or this one deleted.
    if (QFileInfo::exists(folder("ready"))) return;
    // Without the ready file the whole folder is dropped, so leftovers of an interrupted
    // generation never mix with new rows.
    QDir(gData).removeRecursively();
    std::fprintf(stderr, "generating %d entries and %d movements in %s ...\n", gRows, gRows,
                 qPrintable(gData));
    createAll(folder("empty"));
    const QString earlier = folder("earlier/dbase");
    QDir().mkpath(earlier);
    const QString homebil = QDir(earlier).filePath(QStringLiteral("homebil.dbf"));
    const QString t96mov = QDir(earlier).filePath(QStringLiteral("t96mov.dbf"));
    DbfTable::create(homebil, data::homebilFields());
    DbfTable::create(t96mov, data::t96movFields());
    {
        auto table = DbfTable::open(homebil);
        for (int i = 0; i < gRows; ++i) {
            // Days repeat after 3650 entries, from 1 January 1990 to 29 December 1999. Entry 3650
            // falls on the first day again, with amount 1000 * (1 + 150) = 151000, direction D
            // (3650 % 3 is 2) and, being a multiple of 10, the note "nota 3650". Values are given
            // by position, so they must follow the order of homebilFields.
            const QDate day = kFirstDay.addDays(i % 3650);
            table->append(
                {day, double(1000 * (1 + i % 500)), i % 3 ? QStringLiteral("D") : QStringLiteral("A"),
                 QStringLiteral("Casa"), QStringLiteral("Luce"), QStringLiteral("1"), QVariant(),
                 i % 10 ? QVariant() : QVariant(QStringLiteral("nota %1").arg(i)), QVariant(), QVariant()});
        }
        table->flush();
    }
    {
        auto table = DbfTable::open(t96mov);
        for (int i = 0; i < gRows; ++i) {
            const QDate day = kFirstDay.addDays(i % 3650);
            // The account is the remainder padded to eight digits: movement 142 belongs to
            // IT00000042. Reason and direction use the same test on i, so an Assegno is D and a
            // Versamento is A.
            table->append({QStringLiteral("IT%1").arg(i % kAccounts, 8, 10, QLatin1Char('0')), day,
                           day.addDays(2), i % 3 ? QStringLiteral("Assegno") : QStringLiteral("Versamento"),
                           double(1000 * (1 + i % 700)), i % 3 ? QStringLiteral("D") : QStringLiteral("A"),
                           QStringLiteral("rif %1").arg(i), QVariant(), QVariant(), QVariant()});
        }
        table->flush();
    }
    // Written last, once both tables are flushed: its presence means the data is whole.
    QFile(folder("ready")).open(QIODevice::WriteOnly);
}

// A fresh installation with the empty working database and its settings row.
void prepareRun() {
    // Must come first: it sets the dir_dbase read below and empties the folders of the run before.
    installAt(folder("run"));
    const SharedState& s = stato();
    copyFolder(folder("empty"), s.dir_dbase);
    auto db = Connection::open(s.dir_dbase);
    db->execute(QStringLiteral("insert into tr9fig (tit, riten) values (0, 0)"));
    // Closed here so that each timed part opens its own connection.
    db->close();
}

void BM_Capture(benchmark::State& state) {
    for (auto _ : state) {
        // Preparation stays outside the clock; only the span handed to SetIterationTime counts.
        prepareRun();
        Avanzamento avanzamento;
        avanzamento.avviso = [](const Avviso&) {};
        const Clock::time_point start = Clock::now();
        const EsitoCattura esito =
            start_capture(folder("earlier/dbase"), QStringLiteral("Mario"), avanzamento);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // A capture cut short or leaving tables behind would time less work than the bare
        // statements, so it ends the program instead of giving a ratio.
        if (!esito.completa || !esito.non_trasferiti.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(esito.avviso_interrotta.righe.join(QLatin1Char(' '))));
            std::exit(1);
        }
    }
}

void BM_InsertSelect(benchmark::State& state) {
    for (auto _ : state) {
        prepareRun();
        const QString dbase = stato().dir_dbase;
        // The memo file travels with its table under the same prefix, so prec_homebil and
        // prec_t96mov can be queried from the one folder.
        for (const char* f : {"homebil.dbf", "homebil.dbt", "t96mov.dbf", "t96mov.dbt"})
            QFile::copy(QDir(folder("earlier/dbase")).filePath(QLatin1String(f)),
                        QDir(dbase).filePath(QStringLiteral("prec_") + QLatin1String(f)));
        const Clock::time_point start = Clock::now();
        auto db = Connection::open(dbase);
        {
            // One transaction per table, its block ending it before the next begins; the rows of a
            // table are committed together.
            Transaction tx;
            // tit gets the constant 1, since the generated entries leave it Null.
            db->execute(QStringLiteral(
                "insert into homebil (datareg, importo, daravere, capitolo, voce, note, fatto, saldacc, tit) "
                "select datareg, importo, daravere, capitolo, voce, note, fatto, saldacc, 1 from "
                "prec_homebil"));
            tx.commit();
        }
        {
            Transaction tx;
            db->execute(
                QStringLiteral("insert into t96mov (conto, datareg, dataval, causale, importo, daravere, "
                               "assegni, estremi, note, "
                               "saldacc) select conto, datareg, dataval, causale, importo, daravere, "
                               "assegni, estremi, note, "
                               "saldacc from prec_t96mov"));
            tx.commit();
        }
        // Opening and closing the connection are part of the measured time.
        db->close();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// Manual time makes the reported figure the one set in the loop. printRatio finds both by function
// name, so renaming either needs the same change in main.
BENCHMARK(BM_Capture)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_InsertSelect)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, which reads it; a platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Silent messages;
    setMessageService(&messages);
    const int result =
        bench::run(argc, argv, gRows, gData, generate, [](const bench::RatioReporter& reporter) {
            std::printf("\nratio to the bare statements:\n");
            reporter.printRatio("capture", "BM_Capture", "BM_InsertSelect", 2.0);
        });
    // Only the last run's files go; the generated data stays for the next start.
    QDir(folder("run")).removeRecursively();
    // Unset before messages goes out of scope, so no pointer to it remains.
    setMessageService(nullptr);
    return result;
}
