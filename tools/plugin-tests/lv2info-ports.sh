#!/usr/bin/env bash
# Checks what a musician's LV2 host sees of the bundle: lv2info finds the plug-in by its URI with its
# name, its class (a MIDI plug-in), its maker's e-mail and its MIDI input and output, and the binary
# exports only the LV2 entry points.
#
# Usage: lv2info-ports.sh <path of the .lv2 bundle> <plug-in URI>
set -u

bundle=${1:?bundle folder}
uri=${2:?plug-in URI}
export LV2_PATH
# The system's folders too, as a host reads them: the plug-in classes are defined in LV2's own
# core bundle there.
LV2_PATH=$(cd "$(dirname "$bundle")" && pwd):/usr/local/lib/lv2:/usr/lib/lv2

info=$(timeout 60s lv2info "$uri" 2>&1) || { echo "FAIL: lv2info does not find $uri" >&2; echo "$info" >&2; exit 1; }

status=0
expect() {
    if ! grep -qE "$1" <<< "$info"; then
        echo "FAIL: lv2info shows no $2" >&2
        status=1
    fi
}
expect 'Name:[[:space:]]+Velorin-Arp MIDI$' "plug-in name"
expect '^[[:space:]]Class:[[:space:]]+MIDI' "MIDI plug-in class"
expect 'Author Email:[[:space:]]+mailto:[^@ ]+@[^@ ]+$' "author e-mail"
expect 'Symbol:[[:space:]]+in$' "MIDI input port"
expect 'Symbol:[[:space:]]+out$' "MIDI output port"
expect 'atom#AtomPort' "atom port"
expect 'ext/state#interface' "state interface"

exports=$(nm -D --defined-only "$bundle"/*.so | awk '{ print $3 }' | sort | tr '\n' ' ')
if [ "$exports" != "lv2_descriptor lv2ui_descriptor " ]; then
    echo "FAIL: the binary exports more than its entry points: $exports" >&2
    status=1
fi

[ "$status" -eq 0 ] && echo "PASS: $(grep -c 'Port [0-9]*:' <<< "$info") ports"
exit "$status"
