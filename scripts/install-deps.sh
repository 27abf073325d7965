#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building, running and testing
# Veltara need, and only those that are missing. A second run with everything
# present does nothing and returns at once.
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev help2man
  xvfb xauth xdotool xclip x11-utils x11-xserver-utils imagemagick openbox wmctrl
  fonts-dejavu-core fonts-liberation
  libqt6svg6 desktop-file-utils appstream dpkg-dev
  locales   # the cli tests make a decimal-comma locale from its sources
)

# make bench times veltara-level against GNU units converting the same value.
packages+=(units)

# `install-deps.sh fuzz` adds clang and its libFuzzer runtime.
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
