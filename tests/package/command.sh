# shellcheck shell=bash
# check_command <veltara-level> <its man page .gz>: the command converts a
# level with no display at hand, and the man page is a compressed page of
# section 1 that names its options. Sourced by check_install.sh and check_deb.sh.
check_command() {
  local exe=$1 man=$2 out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$exe" 1.228V --to dBu --digits 1) ||
    { echo "FAIL: $exe 1.228V --to dBu exited with $?" >&2; exit 1; }
  [ "$out" = "4.0" ] || { echo "FAIL: $exe 1.228V --to dBu printed '$out'" >&2; exit 1; }
  gzip -t "$man" || { echo "FAIL: $man is no gzip file" >&2; exit 1; }
  zcat "$man" | grep -q '^\.TH VELTARA-LEVEL "1"' || { echo "FAIL: $man is no man page of section 1" >&2; exit 1; }
  zcat "$man" | grep -q -- 'table' || { echo "FAIL: $man does not describe --table" >&2; exit 1; }
}
