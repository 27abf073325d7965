#!/usr/bin/env bash
# Takes a screenshot of the real program on a private X server, for the README
# and the pages in docs/.
#   scripts/screenshot.sh [output.png] [scale factor] [levels|chain|measure|signal]
#   scripts/screenshot.sh --all [scale factor]    every picture in docs/
# The scale factor (QT_SCALE_FACTOR) shows the window at a higher pixel density.
# With "levels", -18 dBFS is set with Ctrl+L and the "All levels" window opened
# with Ctrl+T; with "chain", -20 dBu is set, the "Level chain" window opened
# with Ctrl+K and the example chain typed into it and put in force with Return;
# with "measure", the "Measure" window (Ctrl+M) writes the reading as a tone
# file (Alt+W) and measures it (Alt+O); with "signal", a private PulseAudio
# server is started, the "Signal" window (Ctrl+G) plays the reading (Space) and
# meters it back from the server's input (Alt+L). The picture holds both windows.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --all ]; then
  scale=${2:-1}
  scripts/screenshot.sh docs/screenshot.png "$scale"
  for page in levels chain measure signal; do
    scripts/screenshot.sh "docs/$page.png" "$scale" "$page"
  done
  exit 0
fi
out=$(realpath -m "${1:-docs/screenshot.png}")
export QT_SCALE_FACTOR=${2:-1}
export VELTARA_EXE=${VELTARA_EXE:-$PWD/build/app/veltara}
[ -x "$VELTARA_EXE" ] || { echo "no $VELTARA_EXE: run 'make' first" >&2; exit 2; }

work=$(mktemp -d)
export VELTARA_STATE=$work/xserver.env VELTARA_WORK=$work
XVFB_SCREEN=2400x1500x24 tests/e2e/xserver.sh start "$VELTARA_STATE" >/dev/null
trap 'tests/e2e/xserver.sh stop "$VELTARA_STATE"; rm -rf "$work"' EXIT
(
  . tests/e2e/lib.sh
  # The sound host finds the private sound server only if it is there first.
  if [ "${3:-}" = signal ]; then start_pulse; fi
  start_app
  mkdir -p "$(dirname "$out")"
  # shellcheck disable=SC2317 # called by wait_for, by its name
  shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
  # set_level <text>: typed into the set-level dialog, opened with Ctrl+L.
  set_level() {
    click_client 200 300
    xdotool key ctrl+l
    wait_for 5 shown '^Set voltage or level$' || fail "no dialog after Ctrl+L"
    xdotool type --delay 20 -- "$1"
    xdotool key Return
  }
  # both_windows <title>: the smallest rectangle around the main window's and
  # the named window's frames.
  both_windows() {
    local other
    other=$(xdotool search --onlyvisible --name "$1" | head -n 1)
    sleep 0.5 # its first paint
    read -r x y w h < <(for id in "$WINDOW" "$other"; do
        xwininfo -id "$(xwininfo -id "$id" -children | awk '/Parent window id:/ { print $4 }')" |
          awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
               /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, x + w, y + h }'
      done | awk 'NR == 1 { l = $1; t = $2; r = $3; b = $4 }
                  { l = $1 < l ? $1 : l; t = $2 < t ? $2 : t; r = $3 > r ? $3 : r; b = $4 > b ? $4 : b }
                  END { print l, t, r - l, b - t }')
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out"
  }
  case "${3:-}" in
  levels)
    set_level '-18 dBFS'
    xdotool key ctrl+t
    wait_for 5 shown '^All levels$' || fail "no levels window after Ctrl+T"
    both_windows '^All levels$'
    ;;
  chain)
    set_level '-20 dBu'
    xdotool key ctrl+k
    wait_for 5 shown '^Level chain$' || fail "no level chain window after Ctrl+K"
    sleep 0.3 # its focus, in the chain's text
    xdotool key ctrl+a BackSpace
    xdotool type --delay 10 -- 'preamp: gain 40, max +24dBu; unbal; adc ebu-r68; gain 6; dac ebu-r68; amp: gain 26; load 8'
    xdotool key Return
    both_windows '^Level chain$'
    ;;
  measure)
    set_level '0 dBu'
    xdotool key ctrl+m
    wait_for 5 active_named 'Measure' || fail "no \"Measure\" window after Ctrl+M"
    tone=$VELTARA_WORK/tone.wav
    xdotool key alt+w
    wait_for 5 active_named 'Write tone file' || fail "no save dialog after Alt+W"
    xdotool key ctrl+a
    xdotool type --delay 10 "$tone"
    xdotool key Return
    wait_for 5 active_named 'Measure' || fail "no \"Measure\" window after the save dialog"
    wait_for 5 test -s "$tone" || fail "no tone file written"
    xdotool key alt+o
    wait_for 5 active_named 'Open recording' || fail "no open dialog after Alt+O"
    xdotool key ctrl+a
    xdotool type --delay 10 "$tone"
    xdotool key Return
    wait_for 5 active_named 'Measure' || fail "no \"Measure\" window after the open dialog"
    # shellcheck disable=SC2317 # called by wait_for, by its name
    measured() {
      printf '' | xclip -selection clipboard
      xdotool key ctrl+c
      xclip -selection clipboard -o 2>/dev/null | grep -q '^R\.m\.s\. (AES17)'
    }
    wait_for 10 measured || fail "the tone was not measured"
    both_windows '^Measure$'
    ;;
  signal)
    set_level '0 dBu'
    xdotool key ctrl+g
    wait_for 5 active_named 'Signal' || fail "no \"Signal\" window after Ctrl+G"
    # shellcheck disable=SC2317 # called by wait_for, by its name
    streams() { [ "$(pactl list short "$1" 2>/dev/null | grep -vc 'module-remap-source')" -ge 1 ]; }
    xdotool key space
    wait_for 5 streams sink-inputs || fail "no tone plays after Space"
    xdotool key alt+l
    wait_for 5 streams source-outputs || fail "the input is not metered after Alt+L"
    sleep 1.5 # the meter's ballistics settle on the tone
    both_windows '^Signal$'
    xdotool key space alt+l
    ;;
  *)
    import -window "$WINDOW" "$out"
    ;;
  esac
  close_app
)
echo "$out: $(identify -format '%wx%h' "$out")"
