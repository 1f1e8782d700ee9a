// maintenance_bench [--rows=N] [--data=FOLDER] [benchmark options]
//
// Builds (once, kept in FOLDER, default "maintenance_bench_data" in the working folder) a working
// database of every table with N homebil entries and N t96mov movements over 100 accounts (default
// 1,000,000 each), half of each dated up to the limit, and the backup folder a reorganisation of it
// leaves (its t96mov the N/2 movements removed). Then times, each on fresh copies of those files:
//   ledger phase  the reorganisation's ledger phase (the printer dialog cancelled), beside the same
//                 statements run bare through the engine: the delete in a transaction, the pack, the cut
//                 of the backup copy in a transaction
//   bank phase    the bank phase, with its balances and carried-forward rows, beside the same three
//                 bare statements
//   merge         the history merge's appends of the N/2 removed movements, beside a bare dynaset loop
//                 appending the same rows in one transaction
// and prints each ratio. The phases are timed from the progress lines the run gives.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>

#include "app/db_utils.h"
#include "app/ripristino.h"
#include "app/shared_state.h"
#include "bench/bench_database.h"
#include "bench/bench_support.h"
#include "data/tables.h"
#include "maintenance/cartelle_lavoro.h"
#include "maintenance/riorganizzazione.h"
#include "maintenance/storico.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"

using namespace vestaro;
using namespace vestaro::dbase;
using Clock = std::chrono::steady_clock;

using bench::copyFolder;
using bench::createAll;
using bench::installAt;

namespace {

int gRows = 1000000;
QString gData = QStringLiteral("maintenance_bench_data");

const QDate kFirstDay(2000, 1, 1);
const QDate kLastDay(2021, 12, 31);
const QDate kLimit = kFirstDay.addDays(kFirstDay.daysTo(kLastDay) / 2);
constexpr int kAccounts = 100;

QString folder(const QString& name) { return QDir(gData).filePath(name); }

// Every dialog cancelled, every message answered without a window.
class Cancelling : public DialogService {
public:
    PrinterChoice printer(const QStringList&, const QString&) override { return {}; }
    FileChoice openDialog(const QString&, const QString&, const QString&) override { return {}; }
    FileChoice saveDialog(const QString&, const QString&, const QString&) override { return {}; }
};
void generate() {
    if (QFileInfo::exists(folder("ready"))) return;
    QDir(gData).removeRecursively();
    std::fprintf(stderr, "generating %d entries and %d movements in %s ...\n", gRows, gRows,
                 qPrintable(gData));
    createAll(folder("base"));
    createAll(folder("empty"));
    createAll(folder("removed"));
    const int days = int(kFirstDay.daysTo(kLastDay));
    {
        auto homebil = DbfTable::open(QDir(folder("base")).filePath(data::kHomebilFile));
        for (int i = 0; i < gRows; ++i) {
            const QDate day = kFirstDay.addDays(qint64(i) * days / gRows);
            homebil->append({day, double(1000 * (1 + i % 500)),
                             i % 3 ? QStringLiteral("D") : QStringLiteral("A"), QStringLiteral("Casa"),
                             QStringLiteral("Luce"), QStringLiteral("1"), double(1 + i % 5), QVariant(),
                             QVariant(), QVariant()});
        }
        homebil->flush();
    }
    {
        auto t96mov = DbfTable::open(QDir(folder("base")).filePath(data::kT96movFile));
        auto removed = DbfTable::open(QDir(folder("removed")).filePath(data::kT96movFile));
        for (int i = 0; i < gRows; ++i) {
            const QDate day = kFirstDay.addDays(qint64(i) * days / gRows);
            const QList<QVariant> row{QStringLiteral("IT%1").arg(i % kAccounts, 8, 10, QLatin1Char('0')),
                                      day,
                                      day,
                                      i % 3 ? QStringLiteral("Assegno") : QStringLiteral("Versamento"),
                                      double(1000 * (1 + i % 700)),
                                      i % 3 ? QStringLiteral("D") : QStringLiteral("A"),
                                      QStringLiteral("rif %1").arg(i),
                                      QVariant(),
                                      QVariant(),
                                      QVariant()};
            t96mov->append(row);
            if (day <= kLimit) removed->append(row);
        }
        t96mov->flush();
        removed->flush();
    }
    QFile(folder("ready")).open(QIODevice::WriteOnly);
}

// The run's installation: the working folder from base with the other big table emptied (so that a
// run is the one phase), and its work copies; stato() points at it.
void prepareRun(const char* empty) {
    installAt(folder("run"));
    const SharedState& s = stato();
    copyFolder(folder("base"), s.dir_dbase);
    QFile::remove(QDir(s.dir_dbase).filePath(QLatin1String(empty)));
    QFile::copy(QDir(folder("empty")).filePath(QLatin1String(empty)),
                QDir(s.dir_dbase).filePath(QLatin1String(empty)));
    back_park();
}

// Times one phase of a whole run: from its progress line to the next one, or to the end.
double timedPhase(const QString& line) {
    Clock::time_point start;
    Clock::time_point end;
    bool inPhase = false;
    Avanzamento avanzamento;
    const auto mark = [&](const QString& riga) {
        const Clock::time_point now = Clock::now();
        if (inPhase) end = now;
        inPhase = riga == line;
        if (inPhase) start = now;
    };
    avanzamento.riga = mark;
    avanzamento.fine = [&] { mark(QString()); };
    avanzamento.avviso = [](const Avviso&) {};
    const EsitoRiorganizzazione esito = rio_start(kLimit, avanzamento);
    if (!esito.completa) {
        std::fprintf(stderr, "%s\n", qPrintable(esito.avviso.righe.join(QLatin1Char(' '))));
        std::exit(1);
    }
    return std::chrono::duration<double>(end - start).count();
}

void phase(benchmark::State& state, Fase fase, const char* empty) {
    for (auto _ : state) {
        prepareRun(empty);
        state.SetIterationTime(timedPhase(descrizione(fase).riga));
    }
}

// The same statements bare: the delete in a transaction, the pack, the cut in a transaction.
void bare(benchmark::State& state, Fase fase, const char* empty) {
    const QString table = QLatin1String(descrizione(fase).tabella);
    const QString where = condizione_fase(fase);
    for (auto _ : state) {
        prepareRun(empty);
        const Clock::time_point start = Clock::now();
        {
            auto db = Connection::open(stato().dir_dbase);
            Transaction tx;
            db->execute(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + where, {kLimit});
            tx.commit();
            db->close();
        }
        compatta_dbf(stato().dir_dbase, table, stato().dir_root);
        {
            auto db = Connection::open(stato().dir_backup);
            Transaction tx;
            db->execute(QStringLiteral("delete from ") + table + QStringLiteral(" where not ") + where,
                        {kLimit});
            tx.commit();
            db->close();
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// The merge's installation: the backup folder a reorganisation left, an empty history folder.
QString prepareMerge() {
    installAt(folder("run"));
    copyFolder(folder("removed"), stato().dir_backup);
    copyFolder(folder("empty"), cartella_storico());
    return cartella_storico();
}

void BM_LedgerPhase(benchmark::State& state) { phase(state, Fase::Registrazioni, data::kT96movFile); }
void BM_LedgerBare(benchmark::State& state) { bare(state, Fase::Registrazioni, data::kT96movFile); }
void BM_BankPhase(benchmark::State& state) { phase(state, Fase::Movimenti, data::kHomebilFile); }
void BM_BankBare(benchmark::State& state) { bare(state, Fase::Movimenti, data::kHomebilFile); }

void BM_MergeMovements(benchmark::State& state) {
    const QString line = QStringLiteral("CONTI CORRENTI : implementazione MOVIMENTI in corso ...");
    for (auto _ : state) {
        const QString history = prepareMerge();
        Clock::time_point start;
        Clock::time_point end;
        Avanzamento avanzamento;
        avanzamento.riga = [&](const QString& riga) {
            if (riga == line)
                start = Clock::now();
            else if (start != Clock::time_point() && end == Clock::time_point())
                end = Clock::now();
        };
        avanzamento.avviso = [](const Avviso&) {};
        if (!storico(history, avanzamento).unito) std::exit(1);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void BM_MergeBare(benchmark::State& state) {
    for (auto _ : state) {
        const QString history = prepareMerge();
        const Clock::time_point start = Clock::now();
        auto from = Connection::open(stato().dir_backup);
        auto to = Connection::open(history);
        {
            auto source = Dynaset::open(from, QLatin1String(data::kT96movTable));
            auto target = Dynaset::open(to, QLatin1String(data::kT96movTable));
            Transaction tx;
            for (source->moveFirst(); !source->eof(); source->moveNext()) {
                target->addNew();
                for (int i = 0; i < source->fieldCount(); ++i) target->setValue(i, source->value(i));
                target->update();
            }
            tx.commit();
        }
        from->close();
        to->close();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

BENCHMARK(BM_LedgerPhase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_LedgerBare)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_BankPhase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_BankBare)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_MergeMovements)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_MergeBare)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Cancelling dialogs;
    bench::Silent messages;
    setDialogService(&dialogs);
    setMessageService(&messages);
    const int result =
        bench::run(argc, argv, gRows, gData, generate, [](const bench::RatioReporter& reporter) {
            std::printf("\nratio to the bare statements:\n");
            reporter.printRatio("ledger phase", "BM_LedgerPhase", "BM_LedgerBare", 1.5);
            reporter.printRatio("bank phase  ", "BM_BankPhase", "BM_BankBare", 1.5);
            reporter.printRatio("merge       ", "BM_MergeMovements", "BM_MergeBare", 1.5);
        });
    QDir(folder("run")).removeRecursively();
    setDialogService(nullptr);
    setMessageService(nullptr);
    return result;
}
