#!/usr/bin/env bash
# "Level chain" by keyboard: a chain typed on its line is put in force by
# Return and copied as cells; saved where no file can be written, it says
# why, writes nothing, and the window has the focus again once the message
# is closed, so that Ctrl+C copies the points.
. "$(dirname "$0")/lib.sh"
copied() { xclip -selection clipboard -o 2>/dev/null || true; }
points_copied() { copied | head -n 1 | grep -qP '^Name\tLevel\tUnit\tVoltage \(V\)\tPeak \(V\)'; }
mic_copied() { copied | grep -qP '^mic\t30\.00\tdBu\t'; }

start_app
click_client 200 300
xdotool key ctrl+k
wait_for 5 active_named 'Level chain' || fail "\"Level chain\" is not the active window after Ctrl+K"
xdotool key ctrl+a
xdotool type --delay 10 'mic: gain 30, max +20dBu; load 8'
xdotool key Return
printf '' | xclip -selection clipboard
xdotool key ctrl+c
wait_for 5 mic_copied || fail "the typed chain's points were not copied: '$(copied | head -n 3)'"

blocker="$VELTARA_WORK/not-a-folder"
: >"$blocker"
xdotool key alt+s
wait_for 5 active_named 'Save chain' || fail "no save dialog after Alt+S"
xdotool key ctrl+a
xdotool type --delay 10 "$blocker/chain.json"
xdotool key Return
wait_for 5 eval "xdotool search --onlyvisible --name '^Save chain\$' >/dev/null" || fail "no message"
shot "$VELTARA_WORK/message.png"
xdotool key Return
wait_for 5 active_named 'Level chain' || fail "after the message, \"$(active_name)\" is the active window"
[ -s "$blocker" ] && fail "something was written into $blocker"
printf '' | xclip -selection clipboard
xdotool key ctrl+c
wait_for 5 points_copied || fail "Ctrl+C after the message copied '$(copied | head -n 1)'"
# A focus handed on late by the window manager would have come while the window answered Ctrl+C.
active_named 'Level chain' || fail "\"Level chain\" lost the focus to \"$(active_name)\""
close_app
echo "a typed chain is put in force, and a failed save gives the focus back to \"Level chain\""
