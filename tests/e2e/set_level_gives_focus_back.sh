#!/usr/bin/env bash
# "Set voltage or level" opened with Ctrl+L from a window beside the main
# window gives the focus back to that window as it closes, with Escape and
# with Return, and the window keeps it: "All levels" and "Level chain" are
# active again, and in "All levels" the table has the focus, so that Ctrl+C
# copies its rows.
. "$(dirname "$0")/lib.sh"
dialog_open() { xdotool search --onlyvisible --name '^Set voltage or level$' >/dev/null 2>&1; }
clipboard_filled() { [ -n "$(xclip -selection clipboard -o 2>/dev/null)" ]; }
clipboard_header() { xclip -selection clipboard -o 2>/dev/null | head -n 1 | grep -qP '^Quantity\tValue\tUnit$'; }

start_app
click_client 200 300 # the window has the focus
for window in 'All levels' 'Level chain'; do
  if [ "$window" = 'All levels' ]; then opener=ctrl+t; else opener=ctrl+k; fi
  xdotool windowactivate --sync "$WINDOW"
  xdotool key "$opener"
  wait_for 5 active_named "$window" || fail "\"$window\" is not the active window after $opener"
  for close in Escape Return; do
    xdotool key ctrl+l
    wait_for 5 active_named 'Set voltage or level' ||
      fail "the dialog is not the active window after Ctrl+L in \"$window\""
    [ "$close" = Return ] && xdotool type --delay 20 '0.5 V'
    xdotool key "$close"
    wait_for 5 eval '! dialog_open' || fail "the dialog stayed open after $close"
    wait_for 5 active_named "$window" ||
      fail "after $close in the dialog opened from \"$window\", \"$(active_name)\" is the active window"
    # A focus handed on by the window manager comes a moment later: Ctrl+C
    # answered by the window shows that it kept the keyboard meanwhile.
    printf '' | xclip -selection clipboard
    xdotool key ctrl+c
    wait_for 5 clipboard_filled || fail "after $close, Ctrl+C in \"$window\" copied nothing"
    active_named "$window" || fail "after $close, \"$window\" lost the focus to \"$(active_name)\""
    if [ "$window" = 'All levels' ]; then
      clipboard_header ||
        fail "after $close, Ctrl+C in \"All levels\" copied '$(xclip -selection clipboard -o 2>/dev/null | head -n 1)'"
    fi
  done
done
close_app
echo "Escape and Return in the dialog give the focus back to \"All levels\" and \"Level chain\""
