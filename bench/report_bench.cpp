// report_bench [--rows=N] [--data=FOLDER] [benchmark options]
//
// Builds (once, kept in FOLDER, default "report_bench_data" in the working folder) a homebil table of
// N entries (default 100,000) of one holder, all inside the trial balance's default period of a
// window opened on 19 December 2026, and times the trial balance by chapter beside the engine's
// query for the same rows alone, then prints the ratio:
//   pages  the trial balance's query opened as a dynaset and built into the pages of a paged viewer,
//          letting events run as the window does
//   query  the same query opened as a dynaset and walked to its end, reading every field the report
//          reads
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "app/families/visore_pagine.h"
#include "bench/bench_support.h"
#include "data/ledger_tables.h"
#include "ledger/prtbook1.h"
#include "ledger/registrazioni_report.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

int gRows = 100000;
QString gData = QStringLiteral("report_bench_data");

constexpr double kHolder = 3;
// The default period of a window opened on 19 December 2026.
const QDate kFrom(2026, 11, 1);
const QDate kTo(2027, 3, 1);

QString dataFile(const QString& name) { return QDir(gData).filePath(name); }

// Writes homebil: 40 chapters, 200 items, 1 in 3 income, 1 in 10 pending (half of them partly
// settled), 1 in 200 marked "X", every date inside the period.
void generate() {
    if (QFileInfo::exists(dataFile("homebil.dbf"))) return;
    QDir().mkpath(gData);
    std::fprintf(stderr, "generating %d entries in %s ...\n", gRows, qPrintable(gData));
    const QString temporary = dataFile("homebil.tmp.dbf");
    DbfTable::create(temporary, data::homebilFields());
    {
        auto table = DbfTable::open(temporary);
        QRandomGenerator random(2026);
        QStringList chapters, items;
        for (int i = 0; i < 40; ++i) chapters << QStringLiteral("Capitolo %1").arg(i, 2, 10, QChar(u'0'));
        for (int i = 0; i < 200; ++i) items << QStringLiteral("Voce di spesa %1").arg(i);
        const int days = int(kFrom.daysTo(kTo)) + 1;
        for (int i = 0; i < gRows; ++i) {
            const bool pending = random.bounded(10) == 0;
            table->append({kFrom.addDays(random.bounded(days)), double(1000 * (1 + random.bounded(5000))),
                           random.bounded(3) == 0 ? QStringLiteral("A") : QStringLiteral("D"),
                           chapters[random.bounded(chapters.size())], items[random.bounded(items.size())],
                           pending ? QStringLiteral("0") : QStringLiteral("1"), kHolder, QVariant(),
                           pending && random.bounded(2) == 0 ? QVariant(double(1000 * random.bounded(100)))
                                                             : QVariant(),
                           random.bounded(200) == 0 ? QVariant(QStringLiteral("X")) : QVariant()});
        }
        table->flush();
    }
    QFile::rename(temporary, dataFile("homebil.dbf"));
    QFile::rename(dataFile("homebil.tmp.dbt"), dataFile("homebil.dbt"));
}

FiltroBilancino filtro() {
    FiltroBilancino f;
    f.tit = kHolder;
    f.dadata = kFrom;
    f.adata = kTo;
    return f;
}

// The query alone: every row read, every field the report reads.
void BM_TrialBalanceQuery(benchmark::State& state) {
    auto connection = Connection::open(gData);
    const QString sql = query_bilancino(filtro());
    int entries = 0;
    for (auto _ : state) {
        auto rs = Dynaset::open(connection, sql);
        RegistrazioniDynaset registrazioni(*rs);
        entries = 0;
        while (const auto r = registrazioni.prossima()) {
            benchmark::DoNotOptimize(r->importo);
            ++entries;
        }
    }
    state.counters["entries"] = entries;
}

// The report built into its pages, as the window builds it.
void BM_TrialBalancePages(benchmark::State& state) {
    auto connection = Connection::open(gData);
    const QString sql = query_bilancino(filtro());
    visore_pagine visore;
    visore.setAltezzaPagina(4080);
    for (auto _ : state) {
        auto rs = Dynaset::open(connection, sql);
        RegistrazioniDynaset registrazioni(*rs);
        scheda_bilancino(visore, registrazioni, true, lascia_eventi([] { return true; }));
    }
    state.counters["pages"] = visore.num_pagine;
}

BENCHMARK(BM_TrialBalanceQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrialBalancePages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return bench::run(argc, argv, gRows, gData, generate, [](const bench::RatioReporter& reporter) {
        std::printf("\nratio to the query alone:\n");
        reporter.printRatio("trial balance", "BM_TrialBalancePages", "BM_TrialBalanceQuery", 1.25);
    });
}
