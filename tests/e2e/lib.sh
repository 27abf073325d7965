# shellcheck shell=bash
# Helpers of the end-to-end tests: start Veltara on the test X server, find
# its window, look at the screen, close it as a window manager does.
# Sourced with the state file of xserver.sh and the program's path set:
#   VELTARA_STATE, VELTARA_EXE, VELTARA_WORK (a scratch folder)
set -euo pipefail
# shellcheck disable=SC1090
. "$VELTARA_STATE"
export DISPLAY
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$VELTARA_WORK/runtime}
mkdir -p "$VELTARA_WORK" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Each test starts from no settings, in a folder of its own.
export XDG_CONFIG_HOME=$VELTARA_WORK/config
rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$XDG_CONFIG_HOME"
# Nothing plays on the machine's own sound server; a test that plays starts
# a private one (start_pulse).
export PULSE_SERVER=unix:/nonexistent/veltara-e2e-plays-nothing

APP_PID=""
WINDOW=""

fail() { echo "FAIL: $*" >&2; exit 1; }

PULSE_STATE=""
cleanup() {
  if [ -n "$APP_PID" ]; then kill "$APP_PID" 2>/dev/null || true; fi
  if [ -n "$PULSE_STATE" ]; then "$(dirname "${BASH_SOURCE[0]}")/../support/pulse-server.sh" stop "$PULSE_STATE"; fi
}
trap cleanup EXIT

# A private PulseAudio server (a null sink and a source remapped from its
# monitor) for the program started after it; stopped as the test ends.
start_pulse() {
  PULSE_STATE=$VELTARA_WORK/pulse.env
  "$(dirname "${BASH_SOURCE[0]}")/../support/pulse-server.sh" start "$PULSE_STATE" || fail "no private PulseAudio server"
  # shellcheck disable=SC1090
  . "$PULSE_STATE"
  export PULSE_SERVER
}

start_app() {
  "$VELTARA_EXE" >"$VELTARA_WORK/app.log" 2>&1 &
  APP_PID=$!
  local deadline=$((SECONDS + 5))
  while [ $SECONDS -lt $deadline ]; do
    WINDOW=$(xdotool search --onlyvisible --name '^Veltara \(' 2>/dev/null | head -n 1 || true)
    [ -n "$WINDOW" ] && break
    sleep 0.1
  done
  [ -n "$WINDOW" ] || fail "no window within 5 seconds"
  wait_for 5 painted || fail "the chart shows no voltage marker within 5 seconds"
}

# painted: the chart on the screen shows the lime of the voltage marker.
painted() {
  local f="$VELTARA_WORK/painted.png"
  shot "$f" 2>/dev/null || return 1
  [ "$(convert "$f" -fill black +opaque '#00FF00' -format '%[fx:maxima.g>0]' info: 2>/dev/null)" = 1 ]
}

# menu_open: a second window of the program (its popup menu) is on the screen.
menu_open() { [ "$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)" -ge 2 ]; }

# The client area: X Y WIDTH HEIGHT on the screen.
client_geometry() {
  xwininfo -id "$WINDOW" | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

# The chart's width: the client width less the panel (487 design pixels = 325).
chart_width() { read -r _ _ w _ < <(client_geometry); echo $((w - 325)); }

# wait_for <seconds> <command...>: retries the command until it succeeds.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# clipboard_has_png: the CLIPBOARD selection offers image/png.
clipboard_has_png() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx 'image/png'; }

# shot <file>: the chart region of the screen.
shot() {
  local x y w h
  read -r x y w h < <(client_geometry)
  import -window root -crop "$(chart_width)x${h}+${x}+${y}" +repage "$1"
}

# click_client <x> <y> [button]: a click at a point of the client area.
click_client() {
  local x y w h
  read -r x y w h < <(client_geometry)
  xdotool mousemove $((x + $1)) $((y + $2)) click "${3:-1}"
}

# first_row <file> <column> <colour>: the first row of a column in a colour, or nothing.
first_row() {
  convert "$1" -crop "1x+$2+0" +repage txt:- |
    awk -v c="$3" '!found && index($0, c) { split($1, a, /[,:]/); print a[2]; found = 1 }'
}

# expect_exit <what>: the process ends within 2 seconds of <what>, with exit code 0.
expect_exit() {
  local deadline=$((SECONDS + 2)) status
  while kill -0 "$APP_PID" 2>/dev/null && [ $SECONDS -le $deadline ]; do sleep 0.05; done
  kill -0 "$APP_PID" 2>/dev/null && fail "still running 2 seconds after $1"
  set +e; wait "$APP_PID"; status=$?; set -e
  APP_PID=""
  [ "$status" -eq 0 ] || fail "exit code $status after $1"
}

# close_app: closes the window through the window manager and expects the
# process to end within 2 seconds with exit code 0.
close_app() {
  wmctrl -i -c "$WINDOW"
  expect_exit "the close"
}

# The title of the active window, and whether it is the one given.
active_name() { xdotool getactivewindow getwindowname 2>/dev/null || true; }
active_named() { [ "$(active_name)" = "$1" ]; }
