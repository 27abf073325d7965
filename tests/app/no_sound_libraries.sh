#!/bin/sh
# The window's program loads no sound library at its start: the "Signal"
# window's sound runs in its own process (veltara-audio), so neither Qt
# Multimedia nor PulseAudio's client nor the Kerberos libraries Qt Network
# brings with it are loaded by the window. ldd lists what the loader would load.
# Usage: no_sound_libraries.sh <program>
set -eu
program=$1
libraries=$(ldd "$program")
printf '%s\n' "$libraries" | grep -q 'libQt6Widgets\.so' || {
    echo "ldd listed no Qt Widgets for $program:" >&2
    printf '%s\n' "$libraries" >&2
    exit 1
}
status=0
for library in libQt6Multimedia libpulse libkrb5 libgssapi_krb5; do
    if printf '%s\n' "$libraries" | grep -q "^[[:space:]]*$library\.so"; then
        echo "$program loads $library at its start" >&2
        status=1
    fi
done
exit $status
