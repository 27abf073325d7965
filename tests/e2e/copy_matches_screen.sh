#!/usr/bin/env bash
# Right-click on the chart, "Copy to clipboard": another process reads a PNG
# of the chart's exact size showing what the screen shows.
. "$(dirname "$0")/lib.sh"
start_app
printf '' | xclip -selection clipboard
click_client 200 300 3
menu_open() { xdotool search --onlyvisible --class veltara 2>/dev/null | grep -vqx "$WINDOW"; }
wait_for 5 menu_open || fail "no menu after the right-click"
xdotool key Down Return # the menu's one entry
wait_for 5 clipboard_has_png || fail "no image/png on the clipboard"
wait_for 5 bash -c '! xdotool search --onlyvisible --class veltara | grep -vqx '"$WINDOW"
shot "$VELTARA_WORK/screen.png"
xclip -selection clipboard -t image/png -o >"$VELTARA_WORK/clip.png"
size=$(identify -format '%wx%h' "$VELTARA_WORK/clip.png")
expected=$(identify -format '%wx%h' "$VELTARA_WORK/screen.png")
[ "$size" = "$expected" ] || fail "clipboard image $size, chart $expected"
# Only antialiased edges may differ, and only slightly.
total=$(identify -format '%[fx:w*h]' "$VELTARA_WORK/clip.png")
differing=$(compare -metric AE -fuzz 6% "$VELTARA_WORK/clip.png" "$VELTARA_WORK/screen.png" null: 2>&1 || true)
[ "${differing%%.*}" -le $((total / 500)) ] || fail "$differing of $total pixels differ"
close_app
echo "clipboard PNG $size, $differing of $total pixels differ beyond 6%"
