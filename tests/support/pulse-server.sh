#!/usr/bin/env bash
# Starts or stops a private PulseAudio server for the tests that play and
# listen: no sound card, a null sink ("Veltara test output") and a source
# remapped from its monitor ("Veltara test input"), so that what is played
# comes back on an input Qt lists. It runs in a folder of its own (its
# socket, runtime files and cookie), never touches the user's server, and is
# stopped by its process id.
#   pulse-server.sh start <state file> [folder]   writes PULSE_SERVER and PULSE_PID
#   pulse-server.sh stop <state file>
# Started again in the folder of one stopped, a server has that one's address.
set -euo pipefail
action=${1:?start or stop}
state=${2:?state file}

case "$action" in
start)
  command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed (scripts/install-deps.sh test)" >&2; exit 1; }
  mkdir -p "$(dirname "$state")"
  dir=${3:-}
  if [ -n "$dir" ]; then
    mkdir -p "$dir"
    chmod 700 "$dir"
  else
    dir=$(mktemp -d "${TMPDIR:-/tmp}/veltara-pulse.XXXXXX")
  fi
  mkdir -m 700 "$dir/runtime" "$dir/home"
  socket=$dir/runtime/native
  # -n: none of the system's modules (no sound card, no session bus); the
  # three below are the whole server. norewinds: with rewinds, a null sink's
  # monitor gives its first recording stream sound and every later one none.
  HOME=$dir/home XDG_RUNTIME_DIR=$dir/runtime XDG_CONFIG_HOME=$dir/home \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
      --log-target=file:"$dir/server.log" \
      -L "module-null-sink sink_name=veltara_test_output norewinds=1 format=float32le rate=48000 channels=2 sink_properties=device.description=Veltara-test-output" \
      -L "module-remap-source source_name=veltara_test_input master=veltara_test_output.monitor source_properties=device.description=Veltara-test-input" \
      -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
      </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    PULSE_SERVER=unix:$socket pactl info >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! PULSE_SERVER=unix:$socket pactl info >/dev/null 2>&1; then
    kill "$pid" 2>/dev/null || true
    echo "the private PulseAudio server did not start:" >&2
    cat "$dir/server.log" >&2 2>/dev/null || true
    rm -rf "$dir"
    exit 1
  fi
  printf 'PULSE_SERVER=unix:%s\nPULSE_PID=%s\nPULSE_DIR=%s\n' "$socket" "$pid" "$dir" >"$state"
  ;;
stop)
  [ -f "$state" ] || exit 0
  # shellcheck disable=SC1090
  . "$state"
  kill "$PULSE_PID" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$PULSE_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$PULSE_PID" 2>/dev/null || true
  rm -rf "$PULSE_DIR"
  rm -f "$state"
  ;;
esac
