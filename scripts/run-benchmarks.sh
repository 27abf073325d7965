#!/usr/bin/env bash
# Runs every benchmark in the given folder (Google Benchmark executables
# bench_*, and the start-up probe beside a bare Qt window 20 times each, from
# the start of the process to the end of the first frame), then prints one short table of
# medians and the ratio of veltara-level's time to GNU units' for one conversion. Everything runs on one core (the first this process may use), so
# that figures from run to run are comparable, but for the whole processes of
# bench_cli: veltara-level makes its long outputs on two threads. A median
# past its budget in bench/budgets.txt fails the run, after everything has run.
set -euo pipefail
dir=${1:?usage: run-benchmarks.sh <folder of the benchmarks>}
csv=$(mktemp)
table=$(mktemp)
# The windows' settings go to a folder of this run's own, never the user's.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'rm -rf "$csv" "$table" "$XDG_CONFIG_HOME"' EXIT

core=$(taskset -pc $$ 2>/dev/null | sed 's/.*: *//; s/[,-].*//' || true)
pin=()
[ -n "$core" ] && command -v taskset >/dev/null && pin=(taskset -c "$core")
export QT_QPA_PLATFORM=offscreen
# The "Signal" window plays and meters on a private PulseAudio server (a null
# sink and a source remapped from its monitor), never the user's.
pulse_state=$(mktemp -u)
"$(dirname "$0")/../tests/support/pulse-server.sh" start "$pulse_state"
# shellcheck disable=SC1090
. "$pulse_state"
export PULSE_SERVER
trap 'rm -rf "$csv" "$table" "$XDG_CONFIG_HOME"; "$(dirname "$0")/../tests/support/pulse-server.sh" stop "$pulse_state"' EXIT

for bench in "$dir"/bench_*; do
  if [ ! -f "$bench" ] || [ ! -x "$bench" ]; then continue; fi
  echo "== $(basename "$bench")"
  pinned=("${pin[@]}")
  [ "$(basename "$bench")" = bench_cli ] && pinned=()
  "${pinned[@]}" "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
           --benchmark_out="$csv" --benchmark_out_format=csv
  # name,iterations,real_time,cpu_time,time_unit,...
  awk -F, '$1 ~ /_median"$/ { gsub(/"/, "", $1); sub(/_median$/, "", $1);
           printf "%-28s %12.1f %s\n", $1, $3, $5 }' "$csv" >>"$table"
done

# The program's start beside a bare Qt window with a label and a button, run
# in turns so that both meet the same machine; startup_launch starts each, so
# that both count from the start of the process to the end of the first frame.
if [ -x "$dir/startup_probe" ] && [ -x "$dir/startup_bare" ] && [ -x "$dir/startup_launch" ]; then
  echo "== startup_probe and startup_bare, 20 fresh processes each, in turns"
  probe=$(mktemp) bare=$(mktemp)
  for _ in $(seq 20); do
    "${pin[@]}" "$dir/startup_launch" "$dir/startup_probe" 2>/dev/null >>"$probe"
    "${pin[@]}" "$dir/startup_launch" "$dir/startup_bare" 2>/dev/null >>"$bare"
  done
  median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  # The middle half of the runs, as "first quartile-third quartile".
  quartiles() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f-%.1f", v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }'; }
  ms=$(awk '{ print $1 }' "$probe" | median)
  kb=$(awk '{ print $2 }' "$probe" | median)
  bare_ms=$(awk '{ print $1 }' "$bare" | median)
  spread=$(awk '{ print $1 }' "$probe" | quartiles)
  bare_spread=$(awk '{ print $1 }' "$bare" | quartiles)
  rm -f "$probe" "$bare"
  {
    printf '%-28s %12.1f ms  (middle half %s)\n' "startup/first_frame" "$ms" "$spread"
    printf '%-28s %12.1f ms  (middle half %s)\n' "startup/bare_window" "$bare_ms" "$bare_spread"
    printf '%-28s %12.2f x\n' "startup/ratio_to_bare_window" "$(awk -v a="$ms" -v b="$bare_ms" 'BEGIN { print a / b }')"
    printf '%-28s %12.1f MB\n' "startup/peak_resident" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')"
  } >>"$table"
fi

# One conversion by veltara-level as a share of the time GNU units takes for it.
awk '$1 ~ /^process\/veltara-level/ { v = $2 } $1 ~ /^process\/units/ { u = $2 }
     END { if (v > 0 && u > 0) printf "%-28s %12.2f x\n", "process/ratio_to_units", v / u }' "$table" >>"$table.units"
cat "$table.units" >>"$table" && rm -f "$table.units"

echo
echo "Medians (wall clock${core:+, core $core}):"
cat "$table"

# Each median against its budget (bench/budgets.txt); one past it fails the run.
over=0
awk 'NR == FNR { if ($1 !~ /^#/ && NF >= 3) { most[$1] = $2; unit[$1] = $3 } next }
     ($1 in most) { seen[$1] = 1
                    if ($3 != unit[$1]) { printf "%s: in %s, its budget in %s\n", $1, $3, unit[$1]; bad = 1; next }
                    ok = $2 <= most[$1]; if (!ok) bad = 1
                    printf "%-28s %12.1f %s  budget %s %s: %s\n", $1, $2, $3, most[$1], unit[$1], ok ? "ok" : "OVER" }
     END { for (name in most) if (!(name in seen)) { printf "%s: not run, its budget unchecked\n", name; bad = 1 }
           exit bad }' "$(dirname "$0")/../bench/budgets.txt" "$table" || over=1


# The "Signal" window's sound: its CPU, and how soon its meter follows a step.
if [ -x "$dir/signal_measured" ]; then
  echo
  echo "== signal_measured: the tone and the input meter on the private sound server"
  "${pin[@]}" "$dir/signal_measured"
fi

# Recordings measured beside ffmpeg and sox, as whole processes on both cores.
level_exe="$dir/../cli/veltara-level"
if [ -x "$level_exe" ] && [ -x "$dir/run_measured" ]; then
  echo
  echo "== veltara-level --measure beside ffmpeg and sox"
  "$(dirname "$0")/../bench/measure_vs_tools.sh" "$level_exe" "$dir/run_measured"
fi

exit "$over"
