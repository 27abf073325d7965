#!/usr/bin/env bash
# The tracked C++ files in the style of .clang-format, with clang-format 14,
# the version Debian 12 ships (another version may wrap a few lines otherwise).
#   format.sh check   lists every place that differs; exit status 1 when one does
#   format.sh fix     rewrites the files in that style (make format)
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format-14}

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find app audio bench chart cli dsp level measure tests ui \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ files found" >&2
  exit 2
fi

case "${1:-check}" in
  check)
    "$clang_format" --dry-run -Werror "${files[@]}"
    echo "${#files[@]} C++ files in the style of .clang-format"
    ;;
  fix) "$clang_format" -i "${files[@]}" ;;
  *) echo "usage: format.sh [check|fix]" >&2; exit 2 ;;
esac
