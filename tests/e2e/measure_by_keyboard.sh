#!/usr/bin/env bash
# "Measure" by keyboard: Ctrl+M opens it; Alt+W writes the reading (0.775 V
# where 0 dBFS is +20 dBu: -20.00 dBFS) as a tone file through its save
# dialog, and Alt+O opens that file through its open dialog, both typed as
# paths; the tone is measured and its figures copied by Ctrl+C; Escape
# closes the window.
. "$(dirname "$0")/lib.sh"
copied() { xclip -selection clipboard -o 2>/dev/null || true; }
anything_copied() { [ -n "$(copied)" ]; }
rms_copied() {
  printf '' | xclip -selection clipboard
  xdotool key ctrl+c
  wait_for 2 anything_copied || return 1
  copied | grep -qP '^R\.m\.s\. \(AES17\)\tdBFS\t-20\.00\t-20\.00\t-20\.00$'
}
measure_open() { xdotool search --onlyvisible --name '^Measure$' >/dev/null 2>&1; }

tone="$VELTARA_WORK/tone.wav"
rm -f "$tone"
start_app
click_client 200 300
xdotool key ctrl+m
wait_for 5 active_named 'Measure' || fail "\"Measure\" is not the active window after Ctrl+M"

xdotool key alt+w
wait_for 5 active_named 'Write tone file' || fail "no save dialog after Alt+W, \"$(active_name)\" is active"
xdotool key ctrl+a
xdotool type --delay 10 "$tone"
xdotool key Return
wait_for 5 active_named 'Measure' || fail "after the save dialog, \"$(active_name)\" is the active window"
wait_for 5 test -s "$tone" || fail "no tone file written as $tone"

xdotool key alt+o
wait_for 5 active_named 'Open recording' || fail "no open dialog after Alt+O, \"$(active_name)\" is active"
xdotool key ctrl+a
xdotool type --delay 10 "$tone"
xdotool key Return
wait_for 5 active_named 'Measure' || fail "after the open dialog, \"$(active_name)\" is the active window"
wait_for 10 rms_copied || fail "the tone's r.m.s. was not copied: '$(copied | grep -P '^R\.m\.s\.' || true)'"

xdotool key Escape
wait_for 5 eval '! measure_open' || fail "\"Measure\" is still open after Escape"
close_app
echo "a tone written and measured from the keyboard, and Escape closes \"Measure\""
