#!/usr/bin/env bash
# Ctrl+L while "All levels" is the active window: "Set voltage or level"
# opens active with the focus in its line, also when it was open before, so
# that "+4 dBu" and Return set the fader and Escape closes it again.
. "$(dirname "$0")/lib.sh"
start_app
click_client 200 300 # the window has the focus
printf '' | xclip -selection clipboard
dialog_open() { xdotool search --onlyvisible --name '^Set voltage or level$' >/dev/null 2>&1; }
dialog_active() { active_named 'Set voltage or level'; }
levels_active() { active_named 'All levels'; }

# Once from the main window, closed with Escape.
xdotool key ctrl+l
wait_for 5 dialog_active || fail "the dialog is not the active window after Ctrl+L in the main window"
xdotool key Escape
wait_for 5 eval '! dialog_open' || fail "the dialog stayed open after Escape"

# Then from "All levels": the typed level goes to the dialog, Return sets it.
xdotool key ctrl+t
wait_for 5 levels_active || fail "\"All levels\" is not the active window after Ctrl+T"
xdotool key ctrl+l
wait_for 5 dialog_active || fail "the dialog is not the active window after Ctrl+L in \"All levels\""
xdotool type --delay 20 '+4 dBu'
xdotool key Return
wait_for 5 eval '! dialog_open' || fail "the dialog stayed open after +4 dBu and Return"
xdotool windowactivate --sync "$WINDOW"
xdotool key ctrl+shift+c
clipboard_text() { xclip -selection clipboard -o 2>/dev/null | grep -q '1\.228 V'; }
wait_for 5 clipboard_text || fail "clipboard holds '$(xclip -selection clipboard -o 2>/dev/null)', expected 1.228 V"

# And again, in turns from the main window and from "All levels": each time
# the dialog is active and Escape closes it. Whether a focus handed on to the
# wrong window arrives before or after the window manager's own depends on
# the timing of the events, so many turns.
for turn in $(seq 12); do
  xdotool key ctrl+l
  wait_for 5 dialog_active || fail "turn $turn: the dialog is not the active window after Ctrl+L in the main window"
  xdotool key Escape
  wait_for 5 eval '! dialog_open' || fail "turn $turn: the dialog stayed open after Escape"
  xdotool key ctrl+t
  wait_for 5 levels_active || fail "turn $turn: \"All levels\" is not the active window after Ctrl+T"
  xdotool key ctrl+l
  wait_for 5 dialog_active || fail "turn $turn: the dialog is not the active window after Ctrl+L in \"All levels\""
  xdotool key Escape
  wait_for 5 eval '! dialog_open' || fail "turn $turn: the dialog stayed open after Escape in it"
  xdotool windowactivate --sync "$WINDOW"
done
close_app
echo "Ctrl+L in \"All levels\": the dialog is active, +4 dBu and Return set 1.228 V, Escape closes it"
