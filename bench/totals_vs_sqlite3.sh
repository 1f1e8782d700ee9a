#!/usr/bin/env bash
# Whole processes: dbfsql over the generated homebil table beside the sqlite3 shell over the same rows
# in a native table of plain column types (plain.sqlite, no text collation), for three queries:
#   totals   the chapter totals (target: at most 1.0 times the shell)
#   journal  the journal of one holder, ordered by date and chapter, its 162,280 rows printed (1.2)
#   count    select count(*) from homebil (1.5)
# Usage: bench/totals_vs_sqlite3.sh BUILD-BENCH-FOLDER DATA-FOLDER [RUNS]
# The data folder is the one engine_bench writes (it also writes plain.sqlite); the sqlite3 shell is
# Debian's package "sqlite3", hyperfine (package "hyperfine") times the runs when it is installed,
# otherwise each figure is the median wall time of plain runs. Each line gives the ratio of the
# medians beside its target, "met" or "MISSED".
set -euo pipefail
build=${1:?build folder (cmake -DVESTARO_BENCH=ON)}
data=${2:?data folder}
runs=${3:-10}
[ -f "$data/plain.sqlite" ] || "$build/bench/engine_bench" --data="$data" --benchmark_filter=none >/dev/null
dbfsql="$build/tools/dbfsql/dbfsql"
export QT_QPA_PLATFORM=offscreen

# name, target, the dialect's query for dbfsql, the same for the shell over the plain table (dates
# are ISO texts there, without datevalue).
queries=(
  totals 1.0
  "select capitolo, sum([importo]) as somma from homebil where tit <> 9999 group by capitolo order by sum([importo]) desc"
  "select capitolo, sum(importo) as somma from homebil where tit <> 9999 group by capitolo order by sum(importo) desc"
  journal 1.2
  "select * from homebil where tit = 1 and datevalue([datareg]) >= datevalue(\"01-gen-1990\") and datevalue([datareg]) <= datevalue(\"31-dic-2030\") order by datareg desc, capitolo"
  "select * from homebil where tit = 1 and datareg >= '1990-01-01' and datareg <= '2030-12-31' order by datareg desc, capitolo"
  count 1.5
  "select count(*) from homebil"
  "select count(*) from homebil"
)

# The median wall time of a command, in seconds, its output thrown away.
median() {
  if command -v hyperfine >/dev/null; then
    local json command="${*@Q}"
    json=$(mktemp)
    hyperfine -N --warmup 1 --runs "$runs" --style none --export-json "$json" "$command" >/dev/null 2>&1
    sed -n 's/.*"median": *\([0-9.e+-]*\).*/\1/p' "$json" | head -1
    rm -f "$json"
    return
  fi
  "$@" >/dev/null  # warm-up
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N)
    times+=("$(awk "BEGIN { print $end - $start }")")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

for ((i = 0; i < ${#queries[@]}; i += 4)); do
  name=${queries[i]} target=${queries[i + 1]}
  a=$(median "$dbfsql" "$data" "${queries[i + 2]}")
  b=$(median sqlite3 "$data/plain.sqlite" "${queries[i + 3]}")
  awk -v n="$name" -v a="$a" -v b="$b" -v t="$target" 'BEGIN {
    r = a / b
    printf "%-8s dbfsql %7.3f s  sqlite3 %7.3f s  %5.2fx  (target <= %gx: %s)\n", n, a, b, r, t, r <= t ? "met" : "MISSED"
  }'
done
