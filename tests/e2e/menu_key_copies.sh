#!/usr/bin/env bash
# The copy from the keyboard: with the chart focused, the menu key opens its
# menu, and Down, Return copy it.
. "$(dirname "$0")/lib.sh"
start_app
click_client 200 300 # focus the chart
xdotool mousemove 1 1
printf '' | xclip -selection clipboard
xdotool key Menu
wait_for 5 menu_open || fail "no menu after the menu key"
xdotool key Down Return
wait_for 5 clipboard_has_png || fail "no image/png on the clipboard"
size=$(xclip -selection clipboard -t image/png -o 2>/dev/null | identify -format '%wx%h' - 2>/dev/null || true)
[ "$size" = "$(chart_width)x462" ] || fail "clipboard holds '${size:-no image}', expected the chart's $(chart_width)x462"
close_app
echo "menu key, Down, Return: the clipboard holds the chart, $size"
