#!/usr/bin/env bash
# A typed level from the keyboard: Ctrl+L opens "Set voltage or level",
# "+4 dBu" and Return set the fader, and Ctrl+Shift+C puts the reading on the
# clipboard as text.
. "$(dirname "$0")/lib.sh"
start_app
click_client 200 300 # the window has the focus
printf '' | xclip -selection clipboard
xdotool key ctrl+l
dialog_open() { xdotool search --onlyvisible --name '^Set voltage or level$' >/dev/null 2>&1; }
wait_for 5 dialog_open || fail "no dialog after Ctrl+L"
xdotool type --delay 20 '+4 dBu'
xdotool key Return
wait_for 5 eval '! dialog_open' || fail "the dialog stayed open after Return"
xdotool key ctrl+shift+c
clipboard_text() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "1.228 V <=> 4.0 dBu" ]; }
wait_for 5 clipboard_text || fail "clipboard holds '$(xclip -selection clipboard -o 2>/dev/null)', expected '1.228 V <=> 4.0 dBu'"
close_app
echo "Ctrl+L, +4 dBu, Return, Ctrl+Shift+C: the clipboard reads 1.228 V <=> 4.0 dBu"
