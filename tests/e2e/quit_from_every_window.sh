#!/usr/bin/env bash
# Ctrl+Q ends the program from each of its windows (the main window, "All
# levels", "Level chain", "Signal" and "Set voltage or level") as closing the main
# window does: within 2 seconds, with exit code 0, and keeping what a close
# keeps, so "All levels", open at the end, comes back at the next start.
. "$(dirname "$0")/lib.sh"
levels_open() { xdotool search --onlyvisible --name '^All levels$' >/dev/null 2>&1; }

# quit_from <what>: Ctrl+Q, and the process ends as close_app expects.
quit_from() {
  xdotool key ctrl+q
  expect_exit "Ctrl+Q in $1"
}

start_app
click_client 200 300 # the window has the focus
xdotool key ctrl+t
wait_for 5 active_named 'All levels' || fail "\"All levels\" is not the active window after Ctrl+T"
before='"All levels"'
quit_from "$before"
for from in 'the main window' '"All levels"' '"Level chain"' '"Signal"' '"Set voltage or level"'; do
  start_app
  wait_for 5 levels_open || fail "\"All levels\", open at the end, did not come back after Ctrl+Q in $before"
  xdotool windowactivate --sync "$WINDOW"
  case $from in
  '"All levels"')
    xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^All levels$' | head -n 1)"
    wait_for 5 active_named 'All levels' || fail "\"All levels\" is not the active window"
    ;;
  '"Level chain"')
    xdotool key ctrl+k
    wait_for 5 active_named 'Level chain' || fail "\"Level chain\" is not the active window after Ctrl+K"
    ;;
  '"Signal"')
    xdotool key ctrl+g
    wait_for 5 active_named 'Signal' || fail "\"Signal\" is not the active window after Ctrl+G"
    ;;
  '"Set voltage or level"')
    xdotool key ctrl+l
    wait_for 5 active_named 'Set voltage or level' || fail "the dialog is not the active window after Ctrl+L"
    ;;
  esac
  quit_from "$from"
  before=$from
done
start_app
wait_for 5 levels_open || fail "\"All levels\", open at the end, did not come back after Ctrl+Q in $before"
close_app
echo "Ctrl+Q in each window ends the program with exit code 0; \"All levels\" comes back as after a close"
