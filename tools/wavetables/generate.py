#!/usr/bin/env python3
"""Generates the synthesiser's factory wavetables into resources/Wavetables.

Every table is one cycle of a waveform built from a finite sum of harmonics, so it is band-limited
by construction. The output is deterministic: the same run gives the same bytes.

    python3 tools/wavetables/generate.py [output-folder]

Each file is a 24-bit PCM WAV named "<group> - <name>.wav". Sample k of a table of N samples holds
phase k / (N - 1), so the first and the last sample are the same point of the cycle: the
oscillators map phase 0 to the first and phase 1 to the last sample.

Every table is rotated so that it starts at its gentlest upward zero crossing (the loader's
resampler starts from silence, so a table that starts at rest resamples cleanly) and scaled to a
peak of 0.5, which keeps its RMS well below 1 (the loader scales each table by 1 - RMS).
"""

import math
import os
import struct
import sys
import wave

PEAK = 0.5
FULL_SCALE = (1 << 23) - 1
DEFAULT_HARMONICS = 48

# --------------------------------------------------------------------------------------------------
# Harmonic recipes. Each returns a list of (harmonic number, amplitude, phase in radians) for
# a_k * sin(k * x + phase).


def lanczos(k, count):
    """Softens the truncation of a series (less ringing, lower peak)."""
    x = math.pi * k / (count + 1)
    return math.sin(x) / x


def series(amplitude, count=DEFAULT_HARMONICS, phase=lambda k: 0.0, smooth=True):
    result = []
    for k in range(1, count + 1):
        a = amplitude(k)
        if a == 0.0:
            continue
        if smooth:
            a *= lanczos(k, count)
        result.append((k, a, phase(k)))
    return result


def saw(count=DEFAULT_HARMONICS):
    return series(lambda k: 1.0 / k, count)


def square(count=DEFAULT_HARMONICS):
    return series(lambda k: 1.0 / k if k % 2 else 0.0, count)


def triangle(count=DEFAULT_HARMONICS):
    return series(lambda k: 1.0 / (k * k) if k % 2 else 0.0, count,
                  phase=lambda k: 0.0 if (k // 2) % 2 == 0 else math.pi)


def pulse(width, count=DEFAULT_HARMONICS):
    # Fourier series of a pulse of the given duty cycle (cosine terms, DC left out).
    return series(lambda k: abs(math.sin(math.pi * k * width)) / k, count,
                  phase=lambda k: math.pi / 2 if math.sin(math.pi * k * width) >= 0 else -math.pi / 2)


def sine():
    return [(1, 1.0, 0.0)]


def mix(*parts):
    """Sums recipes given as (weight, harmonics)."""
    total = {}
    for weight, harmonics in parts:
        for k, a, p in harmonics:
            re, im = total.get(k, (0.0, 0.0))
            total[k] = (re + weight * a * math.cos(p), im + weight * a * math.sin(p))
    result = []
    for k in sorted(total):
        re, im = total[k]
        a = math.hypot(re, im)
        if a > 1e-12:
            result.append((k, a, math.atan2(im, re)))
    return result


def shaped(amplitudes, phase=lambda k: 0.0):
    """Harmonics from an explicit list of amplitudes, harmonic 1 first."""
    return [(k, a, phase(k)) for k, a in enumerate(amplitudes, start=1) if a != 0.0]


def half_sine(count=DEFAULT_HARMONICS):
    # Half-wave rectified sine without its DC: 1/2 sin x - 2/pi * sum cos(2kx) / (4k^2 - 1).
    result = [(1, 0.5, 0.0)]
    for k in range(1, count // 2 + 1):
        result.append((2 * k, 2.0 / (math.pi * (4 * k * k - 1)), -math.pi / 2))
    return result


# Drawbars of a tonewheel organ above the sub-octave bars: 8', 4', 2 2/3', 2', 1 3/5', 1 1/3', 1'.
DRAWBAR_HARMONICS = [1, 2, 3, 4, 5, 6, 8]


def drawbars(registration):
    """A registration of seven drawbar levels 0-8 (8' first); each step is 3 dB."""
    assert len(registration) == 7 and registration[0] != "0"
    result = []
    for k, level in zip(DRAWBAR_HARMONICS, registration):
        level = int(level)
        if level > 0:
            result.append((k, 10.0 ** ((level - 8) * 3.0 / 20.0), 0.0))
    return result


def formants(peaks, pitch=130.0, count=DEFAULT_HARMONICS, tilt=1.0):
    """A glottal-like source (amplitude 1/k^tilt) through resonances (centre Hz, gain, width Hz)."""
    def amplitude(k):
        f = k * pitch
        weight = 0.08
        for centre, gain, width in peaks:
            weight += gain / (1.0 + ((f - centre) / width) ** 2)
        return weight / k ** tilt

    return series(amplitude, count, smooth=True)


def lowpassed(harmonics, corner, order=2):
    return [(k, a / math.sqrt(1.0 + (k / corner) ** (2 * order)), p) for k, a, p in harmonics]


class Random:
    """A small fixed linear congruential generator: the same numbers on every machine."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % (1 << 31)
        return self.state / float(1 << 31)


def chaos():
    rng = Random(20240611)
    amplitudes = [1.0] + [rng.next() ** 2 / (1 + 0.08 * k) for k in range(2, DEFAULT_HARMONICS + 1)]
    return shaped(amplitudes, phase=lambda k: 2 * math.pi * ((k * 0.618034) % 1.0))


def analysed(function, count=DEFAULT_HARMONICS, points=4096):
    """The first harmonics of any periodic function on [0, 1), found by a discrete Fourier sum."""
    samples = [function(n / points) for n in range(points)]
    result = []
    for k in range(1, count + 1):
        re = im = 0.0
        for n, v in enumerate(samples):
            angle = 2 * math.pi * k * n / points
            re += v * math.sin(angle)
            im += v * math.cos(angle)
        a = 2.0 * math.hypot(re, im) / points * lanczos(k, count)
        if a > 1e-9:
            result.append((k, a, math.atan2(im, re)))
    return result


def hard_sync(ratio):
    # A saw reset by a master cycle: the slave runs `ratio` times faster.
    return lambda t: 2.0 * ((t * ratio) % 1.0) - 1.0


def crushed(levels):
    # A sine held to a few levels: a staircase.
    return lambda t: round(math.sin(2 * math.pi * t) * levels) / levels


# --------------------------------------------------------------------------------------------------
# The factory set: (group, name, recipe, sample rate, channels, length). Names are unique across
# groups (an oscillator shows the part after " - "), carry no "." and never contain " - ".

S = 192000
TABLES = [
    # Basics
    ("Basics", "ARP", mix((1.0, saw()), (0.6, pulse(0.3))), S, 2, 2048),
    ("Basics", "Double Saw", mix((1.0, saw()), (0.5, [(2 * k, a, p) for k, a, p in saw(24)])), S, 2, 2048),
    ("Basics", "Half Sine", half_sine(), S, 2, 2048),
    ("Basics", "Octave Sine", [(1, 1.0, 0.0), (2, 0.5, 0.0)], S, 2, 2048),
    ("Basics", "Pulse 10", pulse(0.10), S, 2, 2048),
    ("Basics", "Pulse 25", pulse(0.25), S, 2, 2048),
    ("Basics", "Pulse 40", pulse(0.40), S, 2, 2048),
    ("Basics", "Ramp", series(lambda k: 1.0 / k, phase=lambda k: math.pi), S, 2, 2048),
    ("Basics", "Saw", saw(), S, 2, 2048),
    ("Basics", "Sine", sine(), S, 1, 2048),
    ("Basics", "Soft Square", lowpassed(square(), 5.0), S, 2, 2048),
    ("Basics", "Square", square(), S, 2, 2048),
    ("Basics", "Tri Saw", mix((1.0, triangle()), (0.35, saw())), S, 2, 2048),
    ("Basics", "Triangle", triangle(), S, 2, 2048),
    # Buzzy
    ("Buzzy", "Buzz", series(lambda k: 1.0, 40), S, 2, 2048),
    ("Buzzy", "Hornet", series(lambda k: (1.0 if k % 2 else 0.4) / math.sqrt(k), 48), S, 2, 2048),
    ("Buzzy", "Nasal", series(lambda k: (2.0 if 3 <= k <= 8 else 1.0) / k, 48), S, 2, 2048),
    ("Buzzy", "Rasp", series(lambda k: 1.0 / math.sqrt(k), 48), S, 2, 2048),
    ("Buzzy", "Reed", series(lambda k: (1.0 if k % 2 else 0.25) / k, 48), S, 2, 2048),
    ("Buzzy", "Zapper", series(lambda k: 1.0 / k ** 0.3, 48, phase=lambda k: (k * k) % 7), S, 2, 2048),
    # Classics
    ("Classics", "Bass", lowpassed(mix((1.0, saw()), (0.8, sine())), 6.0), S, 2, 2048),
    ("Classics", "Bell", shaped([1.0, 0.0, 0.6, 0.0, 0.45, 0.0, 0.3, 0.0, 0.2, 0.0, 0.25, 0.0, 0.0, 0.0, 0.12]), S, 2, 2048),
    ("Classics", "Brass", lowpassed(series(lambda k: 1.0 / k ** 0.8, 40), 9.0, 3), S, 2, 2048),
    ("Classics", "Choir", formants([(600, 1.0, 90), (1000, 0.5, 110), (2600, 0.2, 160)], pitch=220.0), S, 2, 2048),
    ("Classics", "Clav", pulse(0.12, 40), 44100, 2, 1000),
    ("Classics", "E-Piano", shaped([1.0, 0.35, 0.08, 0.12, 0.0, 0.0, 0.05, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.03]), S, 2, 2048),
    ("Classics", "Flute", shaped([1.0, 0.3, 0.12, 0.05, 0.02]), S, 2, 2048),
    ("Classics", "Lead", mix((1.0, square(40)), (0.5, saw(40))), S, 2, 2048),
    ("Classics", "Poly Saw", mix((1.0, saw()), (0.7, [(k, a, p + 1.1 * k) for k, a, p in saw()])), S, 2, 2048),
    ("Classics", "Strings", lowpassed(saw(), 12.0), S, 2, 2048),
    # Hammond (tonewheel registrations, 8' first)
    ("Hammond", "Ballad", drawbars("8400000"), S, 2, 2048),
    ("Hammond", "Blues", drawbars("8806000"), S, 2, 2048),
    ("Hammond", "Bright Bars", drawbars("8888888"), S, 2, 2048),
    ("Hammond", "Cathedral", drawbars("8860008"), 96000, 2, 1024),
    ("Hammond", "Full Bars", drawbars("8888000"), S, 2, 2048),
    ("Hammond", "Gospel", drawbars("8880008"), S, 2, 2048),
    ("Hammond", "Jazz", drawbars("8000000"), S, 2, 2048),
    ("Hammond", "Mellow Bars", drawbars("6300000"), S, 2, 2048),
    ("Hammond", "Percussive", drawbars("8030000"), 96000, 2, 1024),
    ("Hammond", "Rock", drawbars("8886000"), S, 2, 2048),
    ("Hammond", "Soft Flute", drawbars("8500000"), S, 2, 2048),
    ("Hammond", "Stops Out", drawbars("8888800"), S, 2, 2048),
    ("Hammond", "Whistle", drawbars("6000806"), 96000, 2, 1024),
    # Middy (vocal formants)
    ("Middy", "Ah", formants([(730, 1.0, 80), (1090, 0.5, 90), (2440, 0.25, 120)]), S, 2, 2048),
    ("Middy", "Aw", formants([(570, 1.0, 80), (840, 0.6, 90), (2410, 0.2, 120)]), S, 2, 2048),
    ("Middy", "Ee", formants([(270, 1.0, 70), (2290, 0.5, 110), (3010, 0.3, 130)]), S, 2, 2048),
    ("Middy", "Eh", formants([(530, 1.0, 80), (1840, 0.5, 100), (2480, 0.3, 120)]), S, 2, 2048),
    ("Middy", "Er", formants([(490, 1.0, 80), (1350, 0.6, 100), (1690, 0.4, 110)]), S, 2, 2048),
    ("Middy", "Honk", formants([(400, 1.0, 60), (900, 1.2, 70)], tilt=0.6), S, 2, 2048),
    ("Middy", "Hum", formants([(250, 1.0, 60), (2000, 0.1, 200)], tilt=1.5), S, 2, 2048),
    ("Middy", "Mid Pulse", lowpassed(pulse(0.33), 10.0), S, 2, 2048),
    ("Middy", "Oh", formants([(570, 1.0, 80), (840, 0.7, 90), (2410, 0.15, 120)], tilt=1.2), S, 2, 2048),
    ("Middy", "Oo", formants([(300, 1.0, 70), (870, 0.4, 90), (2240, 0.1, 120)], tilt=1.2), S, 2, 2048),
    # Organ (pipe ranks)
    ("Organ", "Bourdon", series(lambda k: (1.0 / k ** 1.5) if k % 2 else 0.02 / k, 24), S, 2, 2048),
    ("Organ", "Diapason", series(lambda k: 1.0 / k ** 1.6, 24), S, 2, 2048),
    ("Organ", "Gedackt", shaped([1.0, 0.02, 0.18, 0.01, 0.05, 0.0, 0.02]), S, 2, 2048),
    ("Organ", "Mixture", shaped([1.0, 0.7, 0.5, 0.6, 0.2, 0.4, 0.0, 0.35, 0.0, 0.0, 0.0, 0.25]), S, 2, 2048),
    ("Organ", "Plein Jeu", mix((1.0, series(lambda k: 1.0 / k, 32)), (0.4, shaped([0.0, 0.0, 0.0, 1.0, 0.0, 0.7, 0.0, 0.5]))), S, 2, 2048),
    ("Organ", "Principal", series(lambda k: 1.0 / k ** 1.2, 32), S, 2, 2048),
    ("Organ", "Trompette", lowpassed(series(lambda k: 1.0 / k ** 0.6, 40), 14.0), S, 2, 2048),
    ("Organ", "Vox Humana", formants([(500, 1.0, 90), (1500, 0.4, 140)], pitch=150.0, tilt=0.9), 44100, 2, 1000),
    # Smooth
    ("Smooth", "Glass", shaped([1.0, 0.0, 0.0, 0.25, 0.0, 0.0, 0.0, 0.1]), S, 2, 2048),
    ("Smooth", "Mellow", lowpassed(saw(), 2.5), S, 2, 2048),
    ("Smooth", "Soft Sine", [(1, 1.0, 0.0), (2, 0.08, 0.0), (3, 0.03, 0.0)], S, 1, 2048),
    ("Smooth", "Velvet", lowpassed(triangle(), 3.0), S, 2, 2048),
    ("Smooth", "Warm", lowpassed(mix((1.0, saw()), (0.5, square())), 3.5), S, 2, 2048),
    # Special
    ("Special", "Chaos", chaos(), S, 2, 2048),
    ("Special", "Crushed", analysed(crushed(3)), 44100, 2, 1000),
    ("Special", "Hard Sync", analysed(hard_sync(2.6)), S, 2, 2048),
    ("Special", "Metallic", shaped([1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.7, 0.0, 0.0, 0.0, 0.6, 0.0, 0.5, 0.0, 0.0, 0.0, 0.45, 0.0, 0.4, 0.0, 0.0, 0.0, 0.35]), S, 2, 2048),
    ("Special", "Skinny", pulse(0.05, 48), S, 2, 2048),
]

GROUP_COUNTS = {"Basics": 14, "Buzzy": 6, "Classics": 10, "Hammond": 13, "Middy": 10, "Organ": 8,
                "Smooth": 5, "Special": 5}


# --------------------------------------------------------------------------------------------------

def check_fundamental(name, harmonics):
    """The table must repeat once per cycle and no faster: for every prime p, the harmonics that
    are not multiples of p carry a real share of the energy (else the cycle holds p periods)."""
    energy = sum(a * a for _, a, _ in harmonics)
    top = max(k for k, _, _ in harmonics)
    for p in range(2, top + 1):
        if any(p % q == 0 for q in range(2, p)):
            continue
        share = sum(a * a for k, a, _ in harmonics if k % p) / energy
        if share < 0.02:
            raise SystemExit(f"{name}: harmonics off multiples of {p} carry only {share:.3f} of the energy")


def synthesise(harmonics, length, phase_shift):
    """One cycle over length - 1 steps plus the closing sample."""
    steps = length - 1
    sines = [math.sin(2 * math.pi * n / steps) for n in range(steps)]
    cosines = [math.cos(2 * math.pi * n / steps) for n in range(steps)]
    out = [0.0] * steps
    for k, a, p in harmonics:
        p += phase_shift(k)
        s, c = a * math.cos(p), a * math.sin(p)
        for n in range(steps):
            i = (k * n) % steps
            out[n] += s * sines[i] + c * cosines[i]
    return out


def rotation(samples):
    """The start of the gentlest upward zero crossing."""
    best, best_slope = 0, None
    count = len(samples)
    for n in range(count):
        a, b = samples[n], samples[(n + 1) % count]
        if a <= 0.0 < b:
            slope = b - a
            if best_slope is None or slope < best_slope:
                best, best_slope = (n if -a <= b else (n + 1) % count), slope
    return best


def write_table(folder, group, name, harmonics, rate, channels, length):
    check_fundamental(name, harmonics)
    left = synthesise(harmonics, length, lambda k: 0.0)
    # The right channel has the same spectrum with its upper harmonics turned a little, for width.
    right = synthesise(harmonics, length, lambda k: 0.35 * (k - 1)) if channels == 2 else None
    start = rotation(left)
    data = [left] if right is None else [left, right]
    data = [d[start:] + d[:start] for d in data]
    data = [d + d[:1] for d in data]
    peak = max(abs(v) for d in data for v in d)
    scale = PEAK / peak
    frames = bytearray()
    for n in range(length):
        for d in data:
            v = int(round(d[n] * scale * FULL_SCALE))
            v = max(-FULL_SCALE, min(FULL_SCALE, v))
            frames += struct.pack("<i", v)[:3]
    path = os.path.join(folder, f"{group} - {name}.wav")
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(3)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "Wavetables")
    os.makedirs(folder, exist_ok=True)

    counts = {}
    short_names = set()
    for group, name, *_ in TABLES:
        counts[group] = counts.get(group, 0) + 1
        if name in short_names or "." in name or " - " in name:
            raise SystemExit(f"bad or repeated name: {name}")
        short_names.add(name)
    if counts != GROUP_COUNTS:
        raise SystemExit(f"group counts differ: {counts}")

    for entry in TABLES:
        write_table(folder, *entry)


if __name__ == "__main__":
    main()
