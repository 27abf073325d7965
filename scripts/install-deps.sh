#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that Veltara needs, and only those
# that are missing. A second run with everything present does nothing and
# returns at once.
#   install-deps.sh run    what building and running the program need (make run)
#   install-deps.sh test   that, and the test, lint and benchmark tools (make test, make lint, make bench)
#   install-deps.sh bench  that of test, and ffmpeg and sox, which make bench measures recordings beside
#   install-deps.sh fuzz   that of test, and clang with its libFuzzer runtime
# Without root, apt-get runs through sudo; a user who may not use sudo is told
# which packages are missing and the one command to hand to an administrator.
set -euo pipefail

run_packages=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libqt6svg6 qt6-svg-dev
  libcli11-dev nlohmann-json3-dev help2man   # veltara-level, built with the program
  libsndfile1-dev libebur128-dev   # recordings read and measured
  qt6-multimedia-dev libqt6multimedia6   # tones played (veltara-level --play)
  fonts-dejavu-core fonts-liberation
)
test_packages=(
  libgtest-dev libbenchmark-dev
  locales   # the cli tests make a decimal-comma locale from its sources
  pulseaudio pulseaudio-utils   # a private sound server the tests play on, and pactl and parec
  espeak-ng sox   # speech and noise the measure tests meter against libebur128 itself
  units     # make bench times veltara-level against GNU units converting the same value
  xvfb xauth xdotool xclip x11-utils x11-xserver-utils imagemagick openbox wmctrl
  desktop-file-utils appstream dpkg-dev
  mandoc    # its lint checks the man page of veltara-level
  clang-format-14   # the format check; the version is part of the style
  clang-tidy-14 shellcheck   # the lint, a test of its own (ctest -L lint)
)

packages=("${run_packages[@]}")
case "${1:-test}" in
  run) ;;
  test) packages+=("${test_packages[@]}") ;;
  bench) packages+=("${test_packages[@]}" ffmpeg) ;;
  fuzz) packages+=("${test_packages[@]}" clang libclang-rt-14-dev) ;;
  *) echo "usage: install-deps.sh [run|test|bench|fuzz]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -v 2>/dev/null; then
  sudo=(sudo)
else
  cat >&2 <<MSG
These Debian packages are missing: ${missing[*]}
Installing them needs root, and this user may not use sudo. Ask an administrator to run:

  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}

and then run this command again.
MSG
  exit 1
fi

echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
