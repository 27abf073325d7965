#!/usr/bin/env bash
# Fails if a Google Test binary holds two tests of one name: the second
# would be run, and reported, as the first.
set -euo pipefail
status=0
for binary in "$@"; do
  repeated=$("$binary" --gtest_list_tests |
    awk '/^[^ ]/ { suite = $1; next } { print suite $1 }' | sort | uniq -d)
  if [ -n "$repeated" ]; then
    echo "$(basename "$binary"): more than one test named:" >&2
    echo "$repeated" >&2
    status=1
  fi
done
exit "$status"
