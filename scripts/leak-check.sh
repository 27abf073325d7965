#!/usr/bin/env bash
# Starts Veltara on a private X server, closes it as a window manager does,
# and reports the leaks that LeakSanitizer finds at exit. Uses the program of
# the sanitizer build (make asan-build). Exit status 0 when nothing leaked.
set -euo pipefail
cd "$(dirname "$0")/.."
VELTARA_EXE=$(realpath -m "${1:-build-asan/app/veltara}")
export VELTARA_EXE
[ -x "$VELTARA_EXE" ] || { echo "no $VELTARA_EXE: run 'make asan-build' first" >&2; exit 2; }
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=1

work=$(mktemp -d)
export VELTARA_STATE=$work/xserver.env VELTARA_WORK=$work
tests/e2e/xserver.sh start "$VELTARA_STATE" >/dev/null
trap 'tests/e2e/xserver.sh stop "$VELTARA_STATE"; rm -rf "$work"' EXIT
if ( . tests/e2e/lib.sh; start_app; sleep 0.5; close_app ) && ! grep -q LeakSanitizer "$work/app.log"; then
  echo "start and close: exit code 0, no leaks reported by LeakSanitizer"
  exit 0
fi
grep -E 'LeakSanitizer|leak of|SUMMARY|#[0-9]+ ' "$work/app.log" | head -n 60
echo "leaks found, or the program did not end cleanly"
exit 1
