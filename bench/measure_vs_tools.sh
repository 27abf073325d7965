#!/usr/bin/env bash
# A recording measured in full by veltara-level --measure (loudness, range,
# true peak, peaks, r.m.s.) beside ffmpeg's ebur128 filter with true and
# sample peaks and sox's stats, on one 10-minute stereo 48 kHz 24-bit file of
# pink noise, in turns, three runs each; then the resident memory while a
# 1-hour file is measured. The files are made here by sox and removed after.
#   measure_vs_tools.sh <veltara-level> <run_measured>
set -euo pipefail
level=${1:?usage: measure_vs_tools.sh <veltara-level> <run_measured>}
run=${2:?usage: measure_vs_tools.sh <veltara-level> <run_measured>}
for tool in ffmpeg sox; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: make bench installs it" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -q -n -r 48000 -b 24 -c 2 "$work/pink.wav" synth 600 pinknoise vol 0.25

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
declare -A wall cpu median
for _ in 1 2 3; do
  for tool in veltara ffmpeg sox; do
    case $tool in
      veltara) figures=$("$run" "$level" --measure "$work/pink.wav") ;;
      ffmpeg) figures=$("$run" ffmpeg -nostats -i "$work/pink.wav" -af ebur128=peak=true+sample -f null -) ;;
      sox) figures=$("$run" sox "$work/pink.wav" -n stats) ;;
    esac
    wall[$tool]+="${figures%% *} "
    cpu[$tool]+="$(echo "$figures" | cut -d' ' -f2) "
  done
done
echo "10-minute stereo 48 kHz 24-bit pink noise, median of 3 runs:"
printf '  %-44s %8s %8s\n' "" "wall s" "CPU s"
for tool in veltara ffmpeg sox; do
  w=$(tr ' ' '\n' <<<"${wall[$tool]}" | grep . | median)
  c=$(tr ' ' '\n' <<<"${cpu[$tool]}" | grep . | median)
  median[$tool]=$w
  case $tool in
    veltara) name="veltara-level --measure" ;;
    ffmpeg) name="ffmpeg ebur128=peak=true+sample" ;;
    sox) name="sox stats (no loudness, no true peak)" ;;
  esac
  printf '  %-44s %8.2f %8.2f\n' "$name" "$w" "$c"
done
awk -v v="${median[veltara]}" -v f="${median[ffmpeg]}" -v s="${median[sox]}" 'BEGIN {
  printf "  veltara / ffmpeg, wall: %.2f (budget 0.4)\n", v / f
  printf "  veltara / sox, wall:    %.2f (budget 2.5)\n", v / s }'
# One meter over every sample takes the loudness of a file on one thread,
# beside the other figures on the reading thread: these are its budgets.
over=$(awk -v v="${median[veltara]}" -v f="${median[ffmpeg]}" -v s="${median[sox]}" \
  'BEGIN { print (v > 0.4 * f || v > 2.5 * s) ? 1 : 0 }')

sox -q -n -r 48000 -b 16 -c 2 "$work/hour.wav" synth 3600 pinknoise vol 0.25
rm -f "$work/pink.wav"
read -r hour_wall _ hour_kb < <("$run" "$level" --measure "$work/hour.wav")
awk -v k="$hour_kb" -v w="$hour_wall" 'BEGIN {
  printf "1-hour stereo 48 kHz 16-bit file: peak resident %.1f MB (budget 64), %.1f s\n", k / 1024, w }'
if [ "$over" = 1 ]; then
  echo "veltara-level --measure is over its budget beside ffmpeg or sox" >&2
  exit 1
fi
