#!/usr/bin/env bash
# The real program with a saved state whose MIDI-file player supplies the chords: its JACK outputs
# carry the arpeggiated synthesiser, recorded by a JACK client of this script (jack_rec).
#
# Usage: audio.sh <Velorin-Arp program> <settings helper> <screenshot folder>
program=${1:?program}
make_settings=${2:?settings helper}
shots=${3:?screenshot folder}
source "$(dirname "$0")/session.sh"

start_x
start_jack
start_playing_program
"$recorder" -f "$work/out.wav" -d 3 -b 16 Velorin-Arp:out_1 Velorin-Arp:out_2 > "$work/jack_rec.log" 2>&1 || fail "jack_rec failed"

end_program kill -TERM "$app_pid"
[ "$exit_status" = 0 ] || fail "SIGTERM ended with status $exit_status"

verdict=$(python3 - "$work/out.wav" << 'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1]) as w:
    channels, width, frames = w.getnchannels(), w.getsampwidth(), w.getnframes()
    data = w.readframes(frames)
samples = struct.unpack("<%dh" % (len(data) // 2), data)
peak = max(abs(s) for s in samples) / 32768.0 if samples else 0.0
# RMS over the loudest second, in 100 ms windows.
window = 4800 * channels
rms = [math.sqrt(sum(s * s for s in samples[i:i + window]) / window) / 32768.0
       for i in range(0, len(samples) - window, window)]
loud = max(rms) if rms else 0.0
db = lambda v: 20 * math.log10(v) if v > 0 else -999
print("frames=%d channels=%d peak=%.1f dBFS loudest-100ms-rms=%.1f dBFS" % (frames, channels, db(peak), db(loud)))
sys.exit(0 if frames > 48000 and db(loud) > -60 else 1)
PY
) || fail "the outputs are silent: $verdict"
echo "PASS: $verdict"
