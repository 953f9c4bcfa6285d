#pragma once

#include <juce_core/juce_core.h>

namespace Kesh::Audio::Plugins::VelorinArp
{
// The number of synthesiser voices: 64, unless a "Voices.txt" file (not a folder) lies in the given
// folder (the user's desktop); then the decimal number at the start of its text (leading white
// space and a sign accepted; no digits, or an unreadable file, give 0), kept to 0..maxVoices so
// that a stray file cannot make the synthesiser allocate without bound. Message thread.
int readVoiceCount (const juce::File& folder);

// The same for the user's desktop folder.
int readVoiceCount();

constexpr int defaultVoiceCount = 64;
constexpr int maxVoiceCount = 256;
} // namespace Kesh::Audio::Plugins::VelorinArp
