#!/usr/bin/env bash
# Starts Veltara on a private X server, closes it as a window manager does,
# and reports the leaks that LeakSanitizer finds at exit. Uses the program of
# the sanitizer build (make asan-build). Exit status 0 when nothing leaked.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build-asan/app/veltara}
[ -x "$exe" ] || { echo "no $exe: run 'make asan-build' first" >&2; exit 2; }

work=$(mktemp -d)
state=$work/xserver.env
trap 'tests/e2e/xserver.sh stop "$state"; rm -rf "$work"' EXIT
tests/e2e/xserver.sh start "$state" >/dev/null
# shellcheck disable=SC1090
. "$state"
export DISPLAY XDG_RUNTIME_DIR=$work

ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=1 "$exe" >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^Veltara \(' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "${window:-}" ] || { echo "no window" >&2; cat "$work/log" >&2; exit 1; }
sleep 1
wmctrl -i -c "$window"
set +e; wait "$pid"; status=$?; set -e

if grep -q 'LeakSanitizer' "$work/log"; then
  grep -E 'LeakSanitizer|leak of|SUMMARY|#[0-9]+ ' "$work/log" | head -n 60
  echo "leaks found (exit code $status)"
  exit 1
fi
echo "start and close: exit code $status, no leaks reported by LeakSanitizer"
[ "$status" -eq 0 ]
