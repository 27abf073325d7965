#!/usr/bin/env bash
# "Signal" by keyboard, on a private PulseAudio server: Ctrl+G opens it;
# Space plays the reading (0.775 V where 0 dBFS is +20 dBu: -20 dBFS), which
# is recorded back from the server at that level; Alt+L listens to the
# input; Space again stops the tone and Escape closes the window, which
# leaves nothing playing or recording.
. "$(dirname "$0")/lib.sh"
signal_open() { xdotool search --onlyvisible --name '^Signal$' >/dev/null 2>&1; }
streams() { pactl list short "$1" 2>/dev/null | grep -vc 'module-remap-source' || true; }
playing() { [ "$(streams sink-inputs)" -ge 1 ]; }
recording() { [ "$(streams source-outputs)" -ge 1 ]; }

# The AES17 r.m.s. in dBFS of a second recorded from the server's input, to a hundredth of a dB.
recorded_dbfs() {
  timeout 1.5 parec --latency-msec=20 -d veltara_test_input --format=s16le --channels=1 --rate=48000 --raw \
    >"$VELTARA_WORK/recorded.raw" || true
  od -An -v -td2 -w2 "$VELTARA_WORK/recorded.raw" |
    awk 'NR > 12000 { s += $1 * $1; n++ } END { if (n) printf "%.2f\n", 10 * log(2 * s / n / 32768 / 32768) / log(10) }'
}

start_pulse
start_app
click_client 200 300
xdotool key ctrl+g
wait_for 5 active_named 'Signal' || fail "\"Signal\" is not the active window after Ctrl+G, \"$(active_name)\" is"
# Ctrl+C answered: the window has started, and still nothing plays.
printf '' | xclip -selection clipboard
xdotool key ctrl+c
wait_for 5 eval 'xclip -selection clipboard -o 2>/dev/null | grep -q "^Not listening$"' ||
  fail "the window copied '$(xclip -selection clipboard -o 2>/dev/null)'"
playing && fail "something plays before it is asked to"

xdotool key space
wait_for 5 playing || fail "no tone plays after Space"
level=$(recorded_dbfs)
[ "$level" = "-20.00" ] || [ "$level" = "-19.99" ] || [ "$level" = "-20.01" ] ||
  fail "the tone was recorded at '$level' dBFS, not -20.00"

xdotool key alt+l
wait_for 5 recording || fail "the input is not metered after Alt+L"
shot "$VELTARA_WORK/signal.png"

xdotool key space
wait_for 5 eval '! playing' || fail "the tone still plays after Space"
xdotool key Escape
wait_for 5 eval '! signal_open' || fail "\"Signal\" is still open after Escape"
wait_for 5 eval '! recording' || fail "the input is still metered after the window closed"
close_app
echo "a tone played at -20.00 dBFS and an input metered from the keyboard; Escape stops both"
