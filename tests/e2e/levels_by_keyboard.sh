#!/usr/bin/env bash
# "All levels" by keyboard on a real window manager: Ctrl+T opens it active,
# Tab leaves the table for "Copy all", Space copies the cells, Escape and
# Ctrl+W close it, and it reopens where it was left. Left open when the
# program ends, it comes back at the next start; closed, it stays closed.
. "$(dirname "$0")/lib.sh"
levels_open() { xdotool search --onlyvisible --name '^All levels$' >/dev/null 2>&1; }
levels_active() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "All levels" ]; }
clipboard_header() { xclip -selection clipboard -o 2>/dev/null | head -n 1 | grep -qP '^Quantity\tValue\tUnit$'; }
# A window's left and right edges on the screen.
right_edge() { xdotool getwindowgeometry "$1" | awk '/Position/ { split($2, p, ","); x = p[1] } /Geometry/ { split($2, g, "x"); print x + g[1] }'; }
at_left_edge() { [ "$(left_edge "$WINDOW")" -le 10 ]; }
left_edge() { xdotool getwindowgeometry "$1" | awk '/Position/ { split($2, p, ","); print p[1] }'; }

start_app
click_client 200 300
xdotool key ctrl+t
wait_for 10 levels_open || fail "no levels window after Ctrl+T"
wait_for 10 levels_active || fail "the levels window is not active after Ctrl+T"

printf '' | xclip -selection clipboard
xdotool key Tab space
wait_for 10 clipboard_header || fail "Tab, Space copied '$(xclip -selection clipboard -o 2>/dev/null | head -n 1)'"
levels=$(xdotool search --onlyvisible --name '^All levels$' | head -n 1)
left=$(left_edge "$levels")
xdotool key Escape
wait_for 10 eval '! levels_open' || fail "Escape left the levels window open"
# Opened again after the main window moved to the screen's left edge, it
# stands where it was left.
xdotool windowmove "$WINDOW" 0 0
wait_for 5 at_left_edge || fail "the main window did not move"
xdotool key ctrl+t
wait_for 10 levels_active || fail "Ctrl+T did not open the levels window again"
levels=$(xdotool search --onlyvisible --name '^All levels$' | head -n 1)
[ "$(left_edge "$levels")" -eq "$left" ] ||
  fail "the levels window reopened at x $(left_edge "$levels"), left at x $left"
xdotool key ctrl+w
wait_for 10 eval '! levels_open' || fail "Ctrl+W left the levels window open"

# Closed by the user: the next start shows the main window alone.
close_app
start_app
# The main window answers Ctrl+Shift+C once it has started: by then a window
# it brings back would be open.
click_client 200 300
printf '' | xclip -selection clipboard
xdotool key ctrl+shift+c
wait_for 5 eval 'xclip -selection clipboard -o 2>/dev/null | grep -q "<=>"' || fail "the main window copied no title"
levels_open && fail "the levels window came back after it was closed"
# Left open at the end: it comes back.
xdotool key ctrl+t
wait_for 10 levels_open || fail "no levels window after Ctrl+T"
close_app
start_app
wait_for 10 levels_open || fail "the levels window left open did not come back"
close_app
echo "Ctrl+T, Tab, Space, Escape, Ctrl+W: the levels window by keyboard; its open state kept between runs"
