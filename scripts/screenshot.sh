#!/usr/bin/env bash
# Takes a screenshot of the real program on a private X server, for the README.
#   scripts/screenshot.sh [output.png] [scale factor]
# The scale factor (QT_SCALE_FACTOR) shows the window at a higher pixel density.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshot.png}")
export QT_SCALE_FACTOR=${2:-1}
export VELTARA_EXE=$PWD/build/app/veltara
[ -x "$VELTARA_EXE" ] || { echo "no $VELTARA_EXE: run 'make' first" >&2; exit 2; }

work=$(mktemp -d)
export VELTARA_STATE=$work/xserver.env VELTARA_WORK=$work
XVFB_SCREEN=2400x1500x24 tests/e2e/xserver.sh start "$VELTARA_STATE" >/dev/null
trap 'tests/e2e/xserver.sh stop "$VELTARA_STATE"; rm -rf "$work"' EXIT
(
  . tests/e2e/lib.sh
  start_app
  mkdir -p "$(dirname "$out")"
  import -window "$WINDOW" "$out"
  close_app
)
echo "$out: $(identify -format '%wx%h' "$out")"
