#pragma once

// What the window benchmarks share: their own two options, the native SQLite statements of their
// data, the run, and the ratio of each timed work to the one beside it.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dbase/db_error.h"

namespace vestaro::bench {

// Runs a statement on a native SQLite database; a failure ends the program with its message.
inline void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), error);
        std::exit(1);
    }
}

// "label  1.23x  (target <= 1.5x: met)": a figure beside its target, met when it is no greater.
inline void printFigure(const char* label, double figure, double target, const char* unit = "x") {
    std::printf("%-24s %7.2f%s  (target <= %g%s: %s)\n", label, figure, unit, target, unit,
                figure <= target ? "met" : "MISSED");
}

// Keeps each benchmark's time and counters by its function's name. With --benchmark_repetitions
// the median stands for the benchmark; mean, deviation and variation are left out.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            if (median || !medians_.count(name)) {
                times_[name] = run.GetAdjustedRealTime();
                for (const auto& [counter, value] : run.counters) counters_[counter] = value;
            }
            if (median) medians_.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of one benchmark over another's beside its target; nothing when either did not run.
    void printRatio(const char* label, const char* timed, const char* beside, double target) const {
        const auto a = times_.find(timed);
        const auto b = times_.find(beside);
        if (a == times_.end() || b == times_.end() || b->second <= 0) return;
        printFigure(label, a->second / b->second, target);
    }

    // A counter of the benchmarks beside its target; nothing when no benchmark kept it.
    void printCounter(const char* label, const char* counter, double target, const char* unit) const {
        const auto found = counters_.find(counter);
        if (found != counters_.end()) printFigure(label, found->second, target, unit);
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> counters_;
    std::set<std::string> medians_;
};

// The whole run: --rows=N and --data=FOLDER taken into rows and data, the other arguments handed to
// Google Benchmark; the data generated (a DbError ends the run with its message); the benchmarks
// run; then ratios prints what the reporter kept.
inline int run(int argc, char** argv, int& rows, QString& data, const std::function<void()>& generate,
               const std::function<void(const RatioReporter&)>& ratios) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QStringLiteral("--rows=")))
            rows = argument.mid(7).toInt();
        else if (argument.startsWith(QStringLiteral("--data=")))
            data = argument.mid(7);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    try {
        generate();
    } catch (const dbase::DbError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    ratios(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace vestaro::bench
