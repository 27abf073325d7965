#!/usr/bin/env bash
# The four tool windows on a 1366 x 768 screen under openbox, a server of
# this test's own: each opens wholly on the screen and none where another
# stands; activating the main window brings it in front of all four; "All
# levels" reopens where it was left, after a close and after a restart.
set -euo pipefail
here=$(dirname "$0")
mkdir -p "$VELTARA_WORK"
VELTARA_STATE=$VELTARA_WORK/xserver-1366.env
XVFB_SCREEN=1366x768x24 "$here/xserver.sh" start "$VELTARA_STATE" >/dev/null
. "$here/lib.sh"
trap 'cleanup; "$here/xserver.sh" stop "$VELTARA_STATE"' EXIT

tool_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
shown() { [ -n "$(tool_window "$1")" ]; }
closed() { [ -z "$(tool_window "$1")" ]; }
framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '='; }
# frame <window>: X Y WIDTH HEIGHT of its frame on the screen.
frame() {
  local x y w h l r t b
  read -r x y w h < <(xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//; s/,//gp')
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# on_top <window>: of the program's windows, the window manager stacks it highest.
on_top() {
  local top="" id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | grep -qx "$((id))" && top=$((id))
  done
  [ "$top" = "$1" ]
}
# framed_at <window> <X Y WIDTH HEIGHT>: its frame stands there.
framed_at() { [ "$(frame "$1")" = "$2" ]; }
# on_screen <window>: its whole frame inside the 1366x768 screen.
on_screen() {
  local x y w h
  read -r x y w h < <(frame "$1")
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1366 ] && [ $((y + h)) -le 768 ]
}

start_app
declare -A key=([All levels]=ctrl+t [Level chain]=ctrl+k [Measure]=ctrl+m [Signal]=ctrl+g)
frames=()
for name in 'All levels' 'Level chain' 'Measure' 'Signal'; do
  xdotool windowactivate --sync "$WINDOW"
  wait_for 5 on_top "$WINDOW" || fail "activated before opening \"$name\", the main window is not in front"
  xdotool key "${key[$name]}"
  wait_for 5 active_named "$name" || fail "\"$name\" is not the active window after ${key[$name]}"
  id=$(tool_window "$name")
  wait_for 5 framed "$id" || fail "\"$name\" has no frame"
  # "Signal" grows once its sound host has listed the devices; a title bar the
  # window manager then puts above the screen is brought back down.
  if ! wait_for 5 on_screen "$id"; then
    read -r x y w h < <(frame "$id")
    fail "\"$name\" opened at $x,$y ${w}x$h, partly off the 1366x768 screen"
  fi
  read -r x y w h < <(frame "$id")
  for other in "${frames[@]}"; do
    [ "${other%% *}" != "$x" ] || [ "$(cut -d' ' -f2 <<<"$other")" != "$y" ] ||
      fail "\"$name\" opened at $x,$y, where another tool window stands"
  done
  frames+=("$x $y")
  echo "\"$name\" at $x,$y ${w}x$h"
done
xdotool windowactivate --sync "$WINDOW"
wait_for 5 on_top "$WINDOW" || fail "activated, the main window is not in front of the four tool windows"

# Closed and opened again, where it was left.
levels=$(tool_window 'All levels')
xdotool windowmove --sync "$levels" 150 10
left=$(frame "$levels")
xdotool windowactivate --sync "$levels"
xdotool key Escape
wait_for 5 closed 'All levels' || fail "Escape left \"All levels\" open"
xdotool windowactivate --sync "$WINDOW"
xdotool key ctrl+t
wait_for 5 active_named 'All levels' || fail "\"All levels\" is not the active window after Ctrl+T"
levels=$(tool_window 'All levels')
wait_for 5 framed_at "$levels" "$left" || fail "\"All levels\" reopened at $(frame "$levels"), left at $left"

# After a restart, where it was left.
xdotool key ctrl+q
expect_exit "Ctrl+Q"
start_app
wait_for 5 shown 'All levels' || fail "\"All levels\", open at the end, did not come back"
levels=$(tool_window 'All levels')
wait_for 5 framed_at "$levels" "$left" || fail "\"All levels\" came back at $(frame "$levels"), left at $left"
close_app
echo "four tool windows on 1366x768, the main window in front when activated, \"All levels\" back where it was left"
