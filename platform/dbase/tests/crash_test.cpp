// A child process killed at random points while it appends rows with memos, packs a table (alone, or
// beside another appending to it), or runs transactions over two tables: after each kill the tables
// open and hold exactly what was done.
// bench/crash_bench runs the same rounds by the thousand.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <random>

#include "platform/dbase/tests/crash_rounds.h"
#include "tests/support/temp_folder.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

// kills within at most 20 seconds (a few on an idle machine), dbfread reading the files every
// dbfreadEvery kills. A busy machine, or a sanitizer build, gets through fewer in that time: a third
// of them is enough for a round to count (bench/crash_bench runs thousands).
crash::Plan plan(int kills, int dbfreadEvery) {
    crash::Plan plan;
    plan.kills = kills;
    plan.dbfreadEvery = dbfreadEvery;
    plan.seconds = 20;
    plan.seed = std::random_device()();
    plan.dbfreadScript = QStringLiteral(VESTARO_SOURCE_DIR "/platform/dbase/tests/dbf_read_with_dbfread.py");
    return plan;
}

std::string report(const crash::Plan& plan, const crash::Tally& tally) {
    const QString counts =
        QStringLiteral(
            "seed %1: %2 kills, %3 cut short, %4 unheard, %5 whole, %6 undone, %7 recovered, "
            "%8 read by dbfread (%9 with the row cut short)")
            .arg(plan.seed)
            .arg(tally.kills)
            .arg(tally.cutShort)
            .arg(tally.unheard)
            .arg(tally.whole)
            .arg(tally.undone)
            .arg(tally.recovered)
            .arg(tally.dbfread)
            .arg(tally.dbfreadAhead);
    return QStringList(QStringList{counts} + tally.problems).join(u'\n').toStdString();
}

// Runs a round and checks what it found: no problem, and enough kills to count.
void expectSound(const crash::Plan& rounds,
                 const std::function<crash::Tally(const QString&, const crash::Plan&)>& round) {
    vestaro::test::TempFolder folder;
    const crash::Tally tally = round(folder.path(), rounds);
    EXPECT_TRUE(tally.problems.isEmpty()) << report(rounds, tally);
    EXPECT_GE(tally.kills, rounds.kills / 3) << report(rounds, tally);
    if (rounds.dbfreadEvery > 0 && tally.kills >= rounds.dbfreadEvery) {
        EXPECT_GT(tally.dbfread, 0);
    }
    std::cout << report(rounds, tally) << std::endl;
}

}  // namespace

TEST(Crash, RowsAppendedOneStatementAtATimeSurviveAKillAtAnyPoint) {
    expectSound(plan(150, 10), crash::appendRounds);
}

TEST(Crash, APackKilledAtAnyPointLeavesTheOldTableOrThePackedOne) {
    // The empty copy's files, written beside the targets before the replacement began, stayed
    // behind after a kill.
    expectSound(plan(120, 20), crash::packRounds);
}

// Regression: a row another process appended between the copy and the renames was lost.
TEST(Crash, APackBesideAWriterLosesNoRowAtAKillAtAnyPoint) {
    expectSound(plan(60, 20), crash::packBesideWriterRounds);
}

TEST(Crash, ATransactionKilledAtAnyPointLeavesTheTablesAsBeforeOrHoldsAllOfIt) {
    expectSound(plan(120, 20), crash::transactionRounds);
}
