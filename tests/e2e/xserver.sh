#!/usr/bin/env bash
# Starts or stops the X server of the end-to-end tests: Xvfb on a free
# display at 96 dpi with the openbox window manager (XVFB_SCREEN sets the
# screen, 1280x800x24 by default).
#   xserver.sh start <state file>   writes DISPLAY and the two process ids
#   xserver.sh stop <state file>
set -euo pipefail
action=${1:?start or stop}
state=${2:?state file}

case "$action" in
start)
  mkdir -p "$(dirname "$state")"
  for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
  done
  [ -n "${display:-}" ] || { echo "no free display" >&2; exit 1; }
  Xvfb "$display" -screen 0 "${XVFB_SCREEN:-1280x800x24}" -dpi 96 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  DISPLAY=$display xdpyinfo >/dev/null 2>&1 || { kill "$xvfb"; echo "Xvfb did not start" >&2; exit 1; }
  DISPLAY=$display openbox >/dev/null 2>&1 &
  wm=$!
  trap 'kill "$wm" "$xvfb" 2>/dev/null' ERR
  # Up to 20 s: a loaded machine starts it slowly, and every test after
  # this one needs it. One that ends before it is up is started again.
  for _ in $(seq 200); do
    DISPLAY=$display wmctrl -m >/dev/null 2>&1 && break
    if ! kill -0 "$wm" 2>/dev/null; then
      DISPLAY=$display openbox >/dev/null 2>&1 &
      wm=$!
    fi
    sleep 0.1
  done
  DISPLAY=$display wmctrl -m >/dev/null 2>&1 || { kill "$wm" "$xvfb"; echo "the window manager did not start" >&2; exit 1; }
  printf 'DISPLAY=%s\nXVFB_PID=%s\nWM_PID=%s\n' "$display" "$xvfb" "$wm" >"$state"
  echo "X server $display (Xvfb $xvfb, openbox $wm)"
  ;;
stop)
  [ -f "$state" ] || exit 0
  # shellcheck disable=SC1090
  . "$state"
  kill "$WM_PID" "$XVFB_PID" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$WM_PID" "$XVFB_PID" 2>/dev/null || true
  rm -f "$state"
  ;;
esac
