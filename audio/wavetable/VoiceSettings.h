#pragma once

namespace Kesh::Audio::WavetableSynth
{
class FilterParams;
class OscillatorParams;
class SubOSCParams;

// What every voice reads on the audio thread: the synthesiser's parameter groups and the reference
// frequency of MIDI note 69. The owner of the synthesiser fills it and points the voices at it
// before each block; a missing group makes the voice skip that part (no oscillators, no sub, no
// filter).
struct VoiceSettings
{
    const FilterParams* filter = nullptr;
    const OscillatorParams* oscillators = nullptr;
    const SubOSCParams* sub = nullptr;
    float tune = 440.0f;
};
} // namespace Kesh::Audio::WavetableSynth
