#!/usr/bin/env bash
# The Debian package: built with CPack from the build folder, unpacked with
# dpkg-deb into a scratch folder; its files stand where they belong, its
# version is the build's (app/Version.h in the build tree), the version its
# command veltara-level prints; it depends on the shared libraries its
# programs load; the command runs without a display and has
# its man page and shell completions, and its program starts and ends cleanly
# when its window is closed (on the test X server, see tests/e2e).
set -euo pipefail
build=${1:?build folder}
export VELTARA_WORK=${2:?scratch folder}
rm -rf "$VELTARA_WORK" && mkdir -p "$VELTARA_WORK"
cpack --config "$build/CPackConfig.cmake" -B "$VELTARA_WORK/out" >/dev/null
deb=$(ls "$VELTARA_WORK"/out/veltara_*.deb)
version=$(dpkg-deb -f "$deb" Version)
built=$(sed -n 's/.*kVersion\[\] = "\(.*\)";/\1/p' "$build/generated/app/Version.h")
if [ -z "$built" ] || [ "$version" != "$built" ]; then
  echo "FAIL: version $version, built $built" >&2
  exit 1
fi
depends=$(dpkg-deb -f "$deb" Depends)
# The window's Qt, the command's audio libraries, which are shared libraries
# only, and Qt Multimedia, on which it plays tones.
for library in libqt6widgets6 libsndfile1 libebur128 libqt6multimedia6; do
  [[ "$depends" == *"$library"* ]] || { echo "FAIL: depends on '$depends', without $library" >&2; exit 1; }
done
dpkg-deb -x "$deb" "$VELTARA_WORK/root"
for f in usr/bin/veltara usr/bin/veltara-level usr/libexec/veltara/veltara-level-recordings \
         usr/libexec/veltara/veltara-level-play usr/libexec/veltara/veltara-audio \
         usr/share/man/man1/veltara-level.1.gz \
         usr/share/applications/org.veltara.Veltara.desktop \
         usr/share/icons/hicolor/scalable/apps/org.veltara.Veltara.svg usr/share/metainfo/org.veltara.Veltara.metainfo.xml \
         usr/share/bash-completion/completions/veltara-level usr/share/zsh/vendor-completions/_veltara-level \
         usr/share/fish/vendor_completions.d/veltara-level.fish; do
  [ -f "$VELTARA_WORK/root/$f" ] || { echo "FAIL: $f is missing from the package" >&2; exit 1; }
done
. "$(dirname "$0")/command.sh"
check_command "$VELTARA_WORK/root/usr/bin/veltara-level" "$VELTARA_WORK/root/usr/share/man/man1/veltara-level.1.gz"
said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$VELTARA_WORK/root/usr/bin/veltara-level" --version)
[ "$said" = "veltara-level $version" ] || { echo "FAIL: veltara-level --version printed '$said'" >&2; exit 1; }

export VELTARA_EXE=$VELTARA_WORK/root/usr/bin/veltara
. "$(dirname "$0")/../e2e/lib.sh"
start_app
close_app
echo "$(basename "$deb"): version $version, depends on $depends; the unpacked program started and closed cleanly"
