#!/usr/bin/env bash
# The whole window, frame included, stands centred on the screen (1280 x 800):
# left = (1280 - frame width) / 2, top = (800 - frame height) / 2.
. "$(dirname "$0")/lib.sh"

# The frame's edges as the window manager reports them: LEFT RIGHT TOP BOTTOM.
frame_extents() {
  xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//; s/,//gp'
}

# centred: the frame stands within a pixel of the centre; prints where it stands.
centred() {
  local x y w h l r t b
  read -r x y w h < <(client_geometry)
  read -r l r t b < <(frame_extents) || return 1
  [ "${t:-0}" -gt 0 ] || return 1 # no frame yet
  FRAME="$((x - l)),$((y - t)) $((w + l + r))x$((h + t + b))"
  local want_x=$(((1280 - (w + l + r)) / 2)) want_y=$(((800 - (h + t + b)) / 2))
  WANT="$want_x,$want_y"
  [ $((x - l - want_x)) -ge -1 ] && [ $((x - l - want_x)) -le 1 ] &&
    [ $((y - t - want_y)) -ge -1 ] && [ $((y - t - want_y)) -le 1 ]
}

start_app
FRAME="" WANT=""
wait_for 5 centred || fail "frame at ${FRAME:-unknown}, expected its corner at ${WANT:-?}"
close_app
echo "frame $FRAME, centred on the 1280x800 screen"
