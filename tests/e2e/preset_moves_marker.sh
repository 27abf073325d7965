#!/usr/bin/env bash
# A click on the "0,1 V" preset changes the chart and moves the lime voltage
# marker down.
. "$(dirname "$0")/lib.sh"
start_app
column=150 # left of the middle of the plot, where only the voltage marker is lime
lime_row() { shot "$VELTARA_WORK/$1.png"; row=$(first_row "$VELTARA_WORK/$1.png" $column '#00FF00'); [ -n "$row" ]; }
wait_for 5 lime_row before || fail "no lime marker at start"
before=$row

# The preset stands at 83, 306 (84 x 30) design pixels in the panel: 55, 204 (56 x 20).
click_client $(($(chart_width) + 55 + 28)) $((204 + 10))
moved_down() { lime_row after && [ "$row" -gt "$before" ]; }
wait_for 5 moved_down || fail "lime marker at row ${row:-none}, was $before: it did not move down"
after=$row
changed=$(compare -metric AE "$VELTARA_WORK/before.png" "$VELTARA_WORK/after.png" null: 2>&1 || true)
[ "${changed%%.*}" -gt 0 ] || fail "the chart did not change"
close_app
echo "lime marker moved from row $before to row $after; $changed pixels changed"
