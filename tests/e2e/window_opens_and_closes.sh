#!/usr/bin/env bash
# The window appears with its title at the stored size scaled to the server's
# dpi (1161 x 693 design pixels are 774 x 462 at 96 dpi and, within Qt's
# rounding of a pixel, themselves at 144 dpi), and closing it ends the
# program cleanly.
. "$(dirname "$0")/lib.sh"

# check_size <dpi> <width> <height>
check_size() {
  echo "Xft.dpi: $1" | xrdb -merge
  start_app
  local title w h
  title=$(xdotool getwindowname "$WINDOW")
  [[ "$title" == "Veltara ("*")" ]] || fail "title '$title'"
  read -r _ _ w h < <(client_geometry)
  if [ $((w - $2)) -gt 1 ] || [ $(($2 - w)) -gt 1 ] || [ $((h - $3)) -gt 1 ] || [ $(($3 - h)) -gt 1 ]; then
    fail "client size ${w}x${h} at $1 dpi, expected $2x$3"
  fi
  close_app
  echo "$1 dpi: window '$title' ${w}x${h}, closed with exit code 0"
}

trap 'echo "Xft.dpi: 96" | xrdb -merge; cleanup' EXIT
check_size 96 774 462
check_size 144 1161 693
