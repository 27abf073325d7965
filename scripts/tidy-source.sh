#!/usr/bin/env bash
# The clang-tidy of build/ (CMAKE_CXX_CLANG_TIDY): CMake runs it on each
# translation unit before ninja compiles it, so only what changed is linted
# again. The project's own sources get clang-tidy with .clang-tidy, findings
# as errors; what the build generates (moc, autogen, resources) passes through.
#   tidy-source.sh <source root> <settings hash> <clang-tidy> <options...> <source> -- <compile command>
# The hash of .clang-tidy and of this script is part of the command line, so
# ninja lints everything again when either changes.
set -euo pipefail
root=$1
clang_tidy=$3
shift 3
args=("$@")
source=
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[i]}" = -- ]; then
    [ "$i" -gt 0 ] && source=${args[i - 1]}
    break
  fi
done
case "$source" in
  "$root"/app/* | "$root"/audio/* | "$root"/bench/* | "$root"/chart/* | "$root"/cli/* | "$root"/dsp/* | "$root"/file/* | \
    "$root"/level/* | "$root"/measure/* | "$root"/tests/* | "$root"/ui/*)
    exec "$clang_tidy" "$@"
    ;;
  *) exit 0 ;;
esac
