#!/usr/bin/env bash
# The built man page of veltara-level: mandoc's lint finds nothing in it (no
# warning, no error), it has its sections, its examples stand one per line, and
# its OPTIONS name every long option that --help names.
#   man_page_test.sh <veltara-level.1.gz> <veltara-level>
set -euo pipefail
mandoc=${MANDOC:-mandoc}
page=${1:?man page}
exe=${2:?veltara-level}
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

lint=$("$mandoc" -T lint -W warning "$page" 2>&1) || true
[ -z "$lint" ] || fail "mandoc -T lint -W warning $page:"$'\n'"$lint"

headings=$(zcat "$page" | sed -nE 's/^\.SH +"?([^"]*)"?$/\1/p')
for section in NAME SYNOPSIS DESCRIPTION OPTIONS UNITS ALIGNMENTS WAVEFORMS EXAMPLES "EXIT STATUS"; do
  grep -qx "$section" <<<"$headings" || fail "no section $section (the sections: $(tr '\n' ',' <<<"$headings"))"
done

# The page as a reader sees it, bold and underline taken out; section_text
# <NAME> prints the lines of that section.
text=$("$mandoc" -T utf8 -O width=200 "$page" | LC_ALL=C.UTF-8 sed 's/.\x08//g')
section_text() { awk -v name="$1" '/^[A-Z]/ { inside = ($0 == name); next } inside' <<<"$text"; }

examples=$(section_text EXAMPLES)
commands=$(grep -cE '^ +(veltara-level|printf) ' <<<"$examples" || true)
[ "$commands" -ge 5 ] || fail "EXAMPLES holds $commands command lines:"$'\n'"$examples"
joined=$(grep -E 'veltara-level .*veltara-level ' <<<"$examples" || true)
[ -z "$joined" ] || fail "examples run together on one line:"$'\n'"$joined"

options=$(section_text OPTIONS)
for option in $("$exe" --help | sed -nE 's/^ +(-[A-Za-z], ?)?(--[a-z][a-z-]*).*/\2/p'); do
  grep -qE -- "(^|[ ,])$option([ ,=]|$)" <<<"$options" || fail "OPTIONS does not name $option"
done

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$page"): lint clean, every section, $commands example commands one per line, every option of --help"
