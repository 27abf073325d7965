#!/usr/bin/env bash
# Takes a screenshot of the real program on a private X server, for the README.
#   scripts/screenshot.sh [output.png] [scale factor]
# The scale factor (QT_SCALE_FACTOR) shows the window at a higher pixel density.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
scale=${2:-1}
exe=build/app/veltara
[ -x "$exe" ] || { echo "no $exe: run 'make' first" >&2; exit 2; }

work=$(mktemp -d)
state=$work/xserver.env
trap 'tests/e2e/xserver.sh stop "$state"; rm -rf "$work"' EXIT
XVFB_SCREEN=2400x1500x24 tests/e2e/xserver.sh start "$state" >/dev/null
# shellcheck disable=SC1090
. "$state"
export DISPLAY XDG_RUNTIME_DIR=$work

QT_SCALE_FACTOR=$scale "$exe" >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^Veltara \(' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "${window:-}" ] || { echo "no window" >&2; exit 1; }
sleep 1
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
wmctrl -i -c "$window"
wait "$pid"
echo "$out: $(identify -format '%wx%h' "$out")"
