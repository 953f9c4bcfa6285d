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

# Records 2 s of the outputs and checks them: the loudest 100 ms well above silence, and hardly a
# sample where both channels are exactly 0 (the synthesiser plays on without rests, so a block or a
# part of one left silent shows as zeros; a missed cycle of a busy machine is a few hundred).
check_playing() {
    local label=$1
    rm -f "$work/out.wav"
    "$recorder" -f "$work/out.wav" -d 2 -b 16 Velorin-Arp:out_1 Velorin-Arp:out_2 > "$work/jack_rec.log" 2>&1 \
        || fail "jack_rec failed at $label"
    python3 - "$work/out.wav" "$label" << 'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1]) as w:
    channels, frames = w.getnchannels(), w.getnframes()
    data = w.readframes(frames)
samples = struct.unpack("<%dh" % (len(data) // 2), data)
window = 4800 * channels
rms = [math.sqrt(sum(s * s for s in samples[i:i + window]) / window) / 32768.0
       for i in range(0, len(samples) - window + 1, window)]
db = lambda v: 20 * math.log10(v) if v > 0 else -999
loud = max(rms) if rms else 0.0
zeros = sum(1 for i in range(0, len(samples) - channels + 1, channels) if not any(samples[i:i + channels]))
zero_share = zeros / frames if frames else 1.0
print("%s: frames=%d loudest-100ms-rms=%.1f dBFS silent-frames=%.1f%%" % (sys.argv[2], frames, db(loud), 100 * zero_share))
sys.exit(0 if frames > 48000 and db(loud) > -60 and zero_share < 0.05 else 1)
PY
}

[ "$(current_size)" = 256 ] || fail "JACK does not start at 256 frames"
results=$(check_playing "256 frames") || fail "silent before any change: $results"
# Larger than prepared (the blocks the program cannot process whole), JACK's largest, then smaller.
for size in 512 1024 8192 128 64 256; do
    set_size "$size"
    # The change reaches the program at its next cycle; what was recorded before it is not asked of it.
    sleep 0.5
    result=$(check_playing "$size frames") || fail "silent after jack_bufsize $size: $result"
    results+=$'\n'"$result"
done

end_program kill -TERM "$app_pid"
[ "$exit_status" = 0 ] || fail "SIGTERM ended with status $exit_status"
echo "PASS:"
echo "$results"
