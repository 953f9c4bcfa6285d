#!/usr/bin/env bash
# The real program keeps playing while JACK's buffer size changes under it (jack_bufsize), larger
# and smaller than the size it started with, up to JACK's largest: at each size a recording of its
# outputs (jack_rec) carries the arpeggiated synthesiser, with no device restart by anyone.
#
# Usage: buffer-size.sh <Velorin-Arp program> <settings helper> <screenshot folder>
program=${1:?program}
make_settings=${2:?settings helper}
shots=${3:?screenshot folder}
source "$(dirname "$0")/session.sh"

start_x
start_jack
start_playing_program

# The size JACK runs at, as jack_bufsize reports it without an argument.
current_size() {
    jack_bufsize 2> /dev/null | grep -o '^[0-9]*' | head -n 1
}

set_size() {
    jack_bufsize "$1" > "$work/jack_bufsize.log" 2>&1 || fail "jack_bufsize $1 failed"
    local end=$((SECONDS + wait_limit))
    until [ "$(current_size)" = "$1" ]; do
        [ "$SECONDS" -lt "$end" ] || fail "JACK did not change to $1 frames"
        sleep 0.1
    done
}

[ "$(current_size)" = 256 ] || fail "JACK does not start at 256 frames"
results=$(record_outputs 2 "256 frames" 0.05) || fail "silent before any change: $results"
# Larger than prepared (the blocks the program cannot process whole), JACK's largest, then smaller.
for size in 512 1024 8192 128 64 256; do
    set_size "$size"
    # The change reaches the program at its next cycle; what was recorded before it is not asked of it.
    sleep 0.5
    result=$(record_outputs 2 "$size frames" 0.05) || fail "silent after jack_bufsize $size: $result"
    results+=$'\n'"$result"
done

end_program kill -TERM "$app_pid"
[ "$exit_status" = 0 ] || fail "SIGTERM ended with status $exit_status"
echo "PASS:"
echo "$results"
