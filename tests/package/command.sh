# shellcheck shell=bash
# check_command <veltara-level> <its man page .gz>: the command converts a
# level with no display at hand, writes a tone and measures it (through the
# shared libsndfile and libebur128 it is linked with), hands --play to its
# player, which loads Qt Multimedia and finds no sound server at an address
# where there is none, and the man page is a compressed page of section 1 that
# names its options. Sourced by check_install.sh and check_deb.sh.
check_command() {
  local exe=$1 man=$2 out folder status
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$exe" 1.228V --to dBu --digits 1) ||
    { echo "FAIL: $exe 1.228V --to dBu exited with $?" >&2; exit 1; }
  [ "$out" = "4.0" ] || { echo "FAIL: $exe 1.228V --to dBu printed '$out'" >&2; exit 1; }
  folder=$(mktemp -d)
  "$exe" --write-tone "$folder/tone.flac" --duration 1 --fs-ref ebu-r68 -- 0dBu >/dev/null ||
    { echo "FAIL: $exe --write-tone exited with $?" >&2; rm -rf "$folder"; exit 1; }
  out=$("$exe" --measure "$folder/tone.flac" --format csv --digits 1) ||
    { echo "FAIL: $exe --measure exited with $?" >&2; rm -rf "$folder"; exit 1; }
  rm -rf "$folder"
  [[ $(sed -n 2p <<<"$out") == "$folder/tone.flac,FLAC,24-bit,48000,2,48000,"* ]] ||
    { echo "FAIL: $exe --measure printed '$out'" >&2; exit 1; }
  status=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY PULSE_SERVER=unix:/nonexistent/veltara-no-pulse \
    "$exe" --play -- 0dBu 2>&1) || status=$?
  [[ $status == 2 && $out == "veltara-level: no audio output found" ]] ||
    { echo "FAIL: $exe --play with no sound server exited with $status: '$out'" >&2; exit 1; }
  gzip -t "$man" || { echo "FAIL: $man is no gzip file" >&2; exit 1; }
  zcat "$man" | grep -q '^\.TH VELTARA-LEVEL "1"' || { echo "FAIL: $man is no man page of section 1" >&2; exit 1; }
  zcat "$man" | grep -q -- 'table' || { echo "FAIL: $man does not describe --table" >&2; exit 1; }
  zcat "$man" | grep -q -- 'RECORDINGS' || { echo "FAIL: $man does not describe recordings" >&2; exit 1; }
}
