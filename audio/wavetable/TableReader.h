#pragma once

#include "audio/wavetable/SubTable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace Kesh::Audio::WavetableSynth
{
// Cubic (Catmull-Rom) read of a one-period table at a phase in cycles. Phase 0 is the first sample,
// phase 1 the last; the ends are clamped, not wrapped. Phases from 1 to 1.5 give the last sample,
// anything above gives 0. An empty table reads 0. Audio thread: no allocation.
float readCubic(const float* table, int length, double phase) noexcept;

// The next phase of a free-running oscillator: (phase + step) modulo 1 for a step of 0 or more.
inline double advancePhase(double phase, double step) noexcept
{
    phase += step;
    if (phase >= 1.0)
        phase -= phase < 2.0 ? 1.0 : std::floor(phase);
    return phase;
}

// Fills list[0 .. numSamples) with the phases of a free-running oscillator from `phase` on, one step
// apart and taken modulo 1, and leaves `phase` at the one after the last. Where the machine has
// AVX2 each phase is worked out on its own, as (phase + k x step) modulo 1, which differs from
// adding step after step only in the last bits; elsewhere it adds step after step. Audio thread.
void fillPhases(double& phase, double step, double* list, int numSamples) noexcept;

// Reads the table at phases[0 .. numSamples) into samples [0, numSamples) of every channel of
// dest; destination channel c reads table channel c modulo the table's channel count (the same
// values as readCubic, sample by sample). A table
// without channels or samples leaves dest cleared. Audio thread: no allocation.
void readTable(const juce::AudioBuffer<float>& table, const double* phases, juce::AudioBuffer<float>& dest, int numSamples) noexcept;

// The same values from a wavetable, faster: several samples at a time, the places worked out once
// for both channels of a stereo table, and a one-channel table read once for all channels. Audio
// thread.
void readTable(const SubTable& table, const double* phases, juce::AudioBuffer<float>& dest, int numSamples) noexcept;

// Tests: the widest vectors the fast paths may use where the machine has them, in bits: 512
// (AVX-512, the default), 256 (AVX2) or 128 (SSE2 alone), so that every kind of reading can be
// compared. Not while audio is rendered.
void limitVectorWidth(int bits) noexcept;

// Any thread: whether the fast paths use AVX2 (the machine has it and the tests have not limited
// the width below it). Code that takes such a path compiles it with __attribute__((target("avx2"))).
bool useWideVectors() noexcept;

// Adds the read of a one- or two-channel table into a two-channel destination, channel c scaled
// first by its own gain and then by `gain`: what reading it into a buffer, scaling the channels
// and adding the buffer with `gain` would add, in one pass. False (nothing added) when the table
// has more channels or none, or the destination is not stereo. Audio thread.
bool addTableInto(const SubTable& table, const double* phases, juce::AudioBuffer<float>& dest, int numSamples, float leftGain,
                  float rightGain, float gain) noexcept;
} // namespace Kesh::Audio::WavetableSynth
