// crash_bench [--kills=N] [--seed=S] [append|pack|packwriter|transaction ...]
//
// Runs the rounds of the engine's crash test (platform/dbase/tests/crash_rounds.h) with many more
// kills: a child appending rows with memos one statement at a time, one packing a table as the
// program packs it, one packing beside another appending, and one running transactions over two
// tables, each killed at random points and checked after every kill (dbfread reads the files every
// hundredth). Prints what each found; exits with 1 when a round found something wrong.
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/dbase/tests/crash_rounds.h"

using namespace vestaro::dbase;

int main(int argc, char** argv) {
    crash::Plan plan;
    plan.kills = 2000;
    plan.dbfreadEvery = 100;
    plan.seed = std::random_device()();
    plan.dbfreadScript = QStringLiteral(VESTARO_SOURCE_DIR "/platform/dbase/tests/dbf_read_with_dbfread.py");
    QStringList kinds;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--kills=", 8) == 0)
            plan.kills = std::atoi(argv[i] + 8);
        else if (std::strncmp(argv[i], "--seed=", 7) == 0)
            plan.seed = quint32(std::strtoul(argv[i] + 7, nullptr, 10));
        else
            kinds << QString::fromLocal8Bit(argv[i]);
    }
    if (kinds.isEmpty())
        kinds = {QStringLiteral("append"), QStringLiteral("pack"), QStringLiteral("packwriter"),
                 QStringLiteral("transaction")};

    bool ok = true;
    for (const QString& kind : kinds) {
        QTemporaryDir folder;
        QElapsedTimer clock;
        clock.start();
        crash::Tally tally;
        if (kind == QLatin1String("append"))
            tally = crash::appendRounds(folder.path(), plan);
        else if (kind == QLatin1String("pack"))
            tally = crash::packRounds(folder.path(), plan);
        else if (kind == QLatin1String("packwriter"))
            tally = crash::packBesideWriterRounds(folder.path(), plan);
        else if (kind == QLatin1String("transaction"))
            tally = crash::transactionRounds(folder.path(), plan);
        else {
            std::fprintf(stderr, "unknown round: %s\n", qPrintable(kind));
            return 2;
        }
        std::printf(
            "%-12s seed %u: %d kills in %.1f s, %d cut short, %d unheard, %d whole, %d undone, %d recovered, "
            "%d read by dbfread (%d with the row cut short), %lld problems\n",
            qPrintable(kind), plan.seed, tally.kills, clock.elapsed() / 1000.0, tally.cutShort, tally.unheard,
            tally.whole, tally.undone, tally.recovered, tally.dbfread, tally.dbfreadAhead,
            qlonglong(tally.problems.size()));
        for (const QString& problem : tally.problems) std::printf("  %s\n", qPrintable(problem));
        std::fflush(stdout);
        ok = ok && tally.problems.isEmpty() && tally.kills == plan.kills;
    }
    return ok ? 0 : 1;
}
