#!/usr/bin/env bash
# Plays the plug-in in a headless Ardour 7 session and checks the MIDI that Ardour's own synthesiser
# receives from it (the checks are in ardour-session.lua). ardour7-lua runs Ardour's session on its
# "None (Dummy)" backend: no display, sound card or JACK server is needed.
#
# Usage: ardour-session.sh <ardour7-lua> <ardour-vst3-scanner> <.lv2 or .vst3 bundle> <LV2 URI or VST3 name> <case>
#   case "arpeggio <bpm> <beats per bar>": the arpeggio over a held chord, in step with Ardour
#   case "state": a parameter changed through Ardour, the session saved, then reopened by a new
#                 Ardour process, which must still play with the change
# Exits 0 when every check passed, non-zero otherwise.
set -u

lua=${1:?ardour7-lua}
scanner=${2:?ardour-vst3-scanner}
bundle=${3:?bundle folder}
id=${4:?plug-in URI or name}
shift 4
here=$(cd "$(dirname "$0")" && pwd)

command -v "$lua" > /dev/null || { echo "FAIL: $lua is not installed" >&2; exit 2; }
[ -d "$bundle" ] || { echo "FAIL: no bundle at $bundle" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/velorin-ardour.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 3' INT TERM

# A home of this run's own, so that Ardour finds this build's plug-in and no other, reads no user's
# configuration and leaves nothing behind.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME/ardour7/scripts" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
cp "$here/ardour-recorder.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"
# The plug-in's framework opens a connection to the X server even without a window; without a
# display of its own it takes ":0.0", which may be another test's private server, and Xlib ends the
# whole process when that server goes. An address no server answers keeps the run headless.
export DISPLAY=":no-display"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

case "$bundle" in
    *.lv2) format=LV2 folder="$HOME/.lv2" ;;
    *.vst3) format=VST3 folder="$HOME/.vst3" ;;
    *) echo "FAIL: $bundle is neither an LV2 nor a VST3 bundle" >&2; exit 2 ;;
esac
mkdir -p "$folder"
cp -r "$bundle" "$folder/"
installed="$folder/$(basename "$bundle")"
# Ardour takes a plug-in cache written in the same second as the bundle for stale.
find "$installed" -exec touch -d '1 minute ago' {} +
# Ardour's own plug-ins (the synthesiser) stay in the system's folders.
export LV2_PATH="$HOME/.lv2:/usr/local/lib/lv2:/usr/lib/lv2"
export VST3_PATH="$HOME/.vst3"

# Ardour's Lua session loads a VST3 plug-in only from its plug-in cache, which the scanner writes.
if [ "$format" = VST3 ]; then
    [ -x "$scanner" ] || fail "no ardour-vst3-scanner at $scanner"
    LD_LIBRARY_PATH="$(dirname "$scanner")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
        timeout -k 5s 60s "$scanner" "$installed" > "$work/scanner.log" 2>&1 \
        || { cat "$work/scanner.log" >&2; fail "ardour-vst3-scanner failed on $installed"; }
fi

# One Ardour process. Its checks print PASS or FAIL lines; anything else it says (without the dummy
# backend's notes about events on its own ports) is shown only when it ends without a verdict.
run_ardour() {
    local log="$work/ardour-$1.log" status
    timeout -k 5s 60s "$lua" "$here/ardour-session.lua" "$1" "$format" "$id" "$work/session" "${@:2}" \
        < /dev/null > "$log" 2>&1
    status=$?
    grep -e '^PASS' -e '^FAIL' -e "^$format:" "$log"
    [ "$status" -eq 0 ] && grep -q '^PASS' "$log" && return 0
    if ! grep -q '^FAIL' "$log"; then
        echo "FAIL: ardour7-lua $1 exited with $status without a verdict; the end of its output:" >&2
        grep -v '^DummyMidiBuffer' "$log" | tail -n 20 >&2
    fi
    return 1
}

case "${1:-}" in
    arpeggio)
        [ $# -eq 3 ] || { echo "FAIL: arpeggio takes <bpm> <beats per bar>" >&2; exit 2; }
        run_ardour arpeggio "$2" "$3" || exit 1
        ;;
    state)
        run_ardour save || exit 1
        [ -f "$work/session/arpeggio.ardour" ] || fail "no saved session file"
        run_ardour reopen || exit 1
        ;;
    *)
        echo "FAIL: unknown case ${1:-(none)}" >&2
        exit 2
        ;;
esac
