#!/usr/bin/env bash
# The window appears with its title at the stored size (96 dpi: 1161 x 693
# design pixels are 774 x 462), and closing it ends the program cleanly.
. "$(dirname "$0")/lib.sh"
start_app
title=$(xdotool getwindowname "$WINDOW")
[[ "$title" == "Veltara ("*")" ]] || fail "title '$title'"
read -r _ _ w h < <(client_geometry)
[ "$w" -eq 774 ] && [ "$h" -eq 462 ] || fail "client size ${w}x${h}, expected 774x462"
close_app
echo "window '$title' ${w}x${h}, closed with exit code 0"
