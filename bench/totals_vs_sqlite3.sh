#!/usr/bin/env bash
# The chapter totals as whole processes: dbfsql over the generated homebil table beside the sqlite3
# shell over the same rows in a native table of plain column types (plain.sqlite, no text collation).
# Usage: bench/totals_vs_sqlite3.sh BUILD-BENCH-FOLDER DATA-FOLDER [RUNS]
# The data folder is the one engine_bench writes (it also writes plain.sqlite); the sqlite3 shell is
# Debian's package "sqlite3", hyperfine (package "hyperfine") times the runs when it is installed.
set -euo pipefail
build=${1:?build folder (cmake -DVESTARO_BENCH=ON)}
data=${2:?data folder}
runs=${3:-10}
[ -f "$data/plain.sqlite" ] || "$build/bench/engine_bench" --data="$data" --benchmark_filter=none >/dev/null
dbfsql=(env QT_QPA_PLATFORM=offscreen "$build/tools/dbfsql/dbfsql" "$data"
        "select capitolo, sum([importo]) as somma from homebil where tit <> 9999 group by capitolo order by sum([importo]) desc")
shell=(sqlite3 "$data/plain.sqlite"
       "select capitolo, sum(importo) as somma from homebil where tit <> 9999 group by capitolo order by sum(importo) desc")
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 1 --runs "$runs" --command-name dbfsql "${dbfsql[*]@Q}" --command-name sqlite3 "${shell[*]@Q}"
  exit
fi
# Without hyperfine: the median wall time of each, in seconds.
median() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N)
    times+=("$(awk "BEGIN { print $end - $start }")")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}
"${dbfsql[@]}" >/dev/null; "${shell[@]}" >/dev/null  # warm-up
a=$(median "${dbfsql[@]}"); b=$(median "${shell[@]}")
awk -v a="$a" -v b="$b" 'BEGIN { printf "dbfsql   %.3f s\nsqlite3  %.3f s\nratio    %.2fx\n", a, b, a / b }'
