/*
 * Hands the voice count to MPESynth and adds no other behaviour.
 */
#include "audio/wavetable/Synth.h"

namespace Kesh::Audio::WavetableSynth
{
Synth::Synth(int numVoices) : MPESynth<Voice, DefaultVoiceStealer>(numVoices) {}

Synth::~Synth() = default;
} // namespace Kesh::Audio::WavetableSynth
