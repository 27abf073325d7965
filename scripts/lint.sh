#!/usr/bin/env bash
# make lint: clang-tidy (the checks in .clang-tidy) over the project's own C++
# sources with the compile database of a build, and shellcheck over the
# scripts. Exit status 0 when neither finds anything.
#   lint.sh [build folder]   default build/, which `make build` configures
#   lint.sh --scripts        shellcheck alone: make test's test `lint`, as
#                            build/ runs clang-tidy on each source it compiles
set -euo pipefail
cd "$(dirname "$0")/.."
scripts_only=false
if [ "${1:-}" = --scripts ]; then
  scripts_only=true
  shift
fi
build=${1:-build}
if ! "$scripts_only" && [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure the build first (make build)" >&2
  exit 2
fi

status=0
mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
echo "== shellcheck: ${#scripts[@]} scripts"
shellcheck "${scripts[@]}" || status=1
if "$scripts_only"; then
  [ "$status" -eq 0 ] && echo "shellcheck: clean"
  exit "$status"
fi

# The sources of the project's folders in the database; the build's generated
# files (moc, resources) are left out. Headers are checked through them.
echo "== clang-tidy"
output=$(mktemp)
trap 'rm -f "$output"' EXIT
run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$build" -quiet -j "$(nproc)" -extra-arg=-fno-color-diagnostics \
  "^$PWD/(app|audio|bench|chart|cli|dsp|file|level|measure|tests|ui)/" >"$output" 2>&1 || status=1
# Without the command line of each file and clang's counts of what it left out.
grep -vE '^(clang-tidy-14 |[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$)' "$output" || true

[ "$status" -eq 0 ] && echo "lint: clean" || echo "lint: findings above"
exit "$status"
