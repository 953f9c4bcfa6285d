#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb) without a window manager, for tests that open real
# JUCE windows. JUCE uses a few window-manager atoms (WM_PROTOCOLS, WM_STATE, ...) without checking
# that they exist, and on a bare server they do not: the first window then dies of a BadAtom error.
# The atoms are interned first (as properties of the root window, on a server that does not reset
# when that client leaves).
#
# Usage: bare-x.sh <command> [arguments...]
set -u

for tool in xvfb-run xprop; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed" >&2; exit 2; }
done

prepared() {
    for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE _NET_WM_PING \
                _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_STATE _NET_WM_STATE_HIDDEN \
                _NET_FRAME_EXTENTS _NET_WORKAREA _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS; do
        xprop -root -f "$atom" 32c -set "$atom" 0 || { echo "FAIL: cannot intern $atom" >&2; exit 2; }
    done
    exec "$@"
}

if [ "${1:-}" = "--prepared" ]; then
    shift
    prepared "$@"
fi

exec timeout -k 5s 280s xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" --prepared "$@"
