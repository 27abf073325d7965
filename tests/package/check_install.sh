#!/usr/bin/env bash
# cmake --install into an empty folder puts the program, its desktop entry,
# icon and metainfo where a desktop finds them, and the command veltara-level
# with its two helpers, the window's sound host, its man page and its bash, zsh and fish completions;
# the installed command runs without a display.
set -euo pipefail
build=${1:?build folder}
work=${2:?scratch folder}
rm -rf "$work" && mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/veltara bin/veltara-level libexec/veltara/veltara-level-recordings libexec/veltara/veltara-level-play \
         libexec/veltara/veltara-audio \
         share/man/man1/veltara-level.1.gz share/applications/org.veltara.Veltara.desktop \
         share/icons/hicolor/scalable/apps/org.veltara.Veltara.svg share/metainfo/org.veltara.Veltara.metainfo.xml \
         share/bash-completion/completions/veltara-level share/zsh/vendor-completions/_veltara-level \
         share/fish/vendor_completions.d/veltara-level.fish; do
  [ -f "$work/prefix/$f" ] || { echo "FAIL: $f is missing" >&2; exit 1; }
done
[ -x "$work/prefix/bin/veltara" ] || { echo "FAIL: bin/veltara is not executable" >&2; exit 1; }
. "$(dirname "$0")/command.sh"
check_command "$work/prefix/bin/veltara-level" "$work/prefix/share/man/man1/veltara-level.1.gz"
echo "installed: $(cd "$work/prefix" && find . -type f | sort | tr '\n' ' ')"
