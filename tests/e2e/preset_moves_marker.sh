#!/usr/bin/env bash
# A click on the "0,1 V" preset changes the chart and moves the lime voltage
# marker down.
. "$(dirname "$0")/lib.sh"
start_app
column=150 # left of the middle of the plot, where only the voltage marker is lime
shot "$VELTARA_WORK/before.png"
before=$(first_row "$VELTARA_WORK/before.png" $column '#00FF00')
[ -n "$before" ] || fail "no lime marker at start"

# The preset stands at 83, 306 (84 x 30) design pixels in the panel: 55, 204 (56 x 20).
click_client $(($(chart_width) + 55 + 28)) $((204 + 10))
sleep 0.5
shot "$VELTARA_WORK/after.png"
after=$(first_row "$VELTARA_WORK/after.png" $column '#00FF00')
[ -n "$after" ] || fail "no lime marker after the click"
[ "$after" -gt "$before" ] || fail "lime marker at row $after, was $before: it did not move down"
changed=$(compare -metric AE "$VELTARA_WORK/before.png" "$VELTARA_WORK/after.png" null: 2>&1 || true)
[ "${changed%%.*}" -gt 0 ] || fail "the chart did not change"
close_app
echo "lime marker moved from row $before to row $after; $changed pixels changed"
