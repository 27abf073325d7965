#!/usr/bin/env bash
# Runs every benchmark executable in the given folder, then prints one short
# table of their medians.
set -euo pipefail
dir=${1:?usage: run-benchmarks.sh <folder of bench_* executables>}
csv=$(mktemp)
table=$(mktemp)
trap 'rm -f "$csv" "$table"' EXIT

for bench in "$dir"/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
           --benchmark_out="$csv" --benchmark_out_format=csv
  # name,iterations,real_time,cpu_time,time_unit,...
  awk -F, '$1 ~ /_median"$/ { gsub(/"/, "", $1); sub(/_median$/, "", $1);
           printf "%-44s %12.1f %s\n", $1, $3, $5 }' "$csv" >>"$table"
done

echo
echo "Medians of 5 repetitions (wall clock):"
cat "$table"
