#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// The texts and small rules of the audio settings dialog, apart from its components.
namespace Kesh::GUI::Standalone::Settings
{
// The row text of a channel pair: "Output 1" and "Output 2" give "Output 1 + 2", "Left" and "Right"
// give "Left + Right" (the common part is cut only at a space).
juce::String pairName(const juce::String& first, const juce::String& second);

// The rows of a channel list: the names, or in pairs (an odd last name alone, trimmed).
juce::StringArray channelRows(const juce::StringArray& names, bool stereoPairs);

// "44100 Hz": the rate rounded to a whole number.
juce::String sampleRateText(double rate);

// "512 samples (11.6 ms)" at 44100 Hz; a rate of 0 counts as 48000 Hz.
juce::String bufferSizeText(int samples, double rate);

// The default MIDI output that a selected id of the MIDI output box names: the output at id - 1 of
// the box's snapshot, or none (empty) for "<< none >>" (-1), nothing selected (0) or an id past
// the snapshot.
juce::String midiOutputIdentifierFor(int selectedId, const juce::Array<juce::MidiDeviceInfo>& snapshot);

// Flips one bit of a channel set within (min, max) active bits: a set bit is cleared only above
// min; a clear bit is set, after clearing another (the lowest set bit when it lies below, else the
// highest) when max bits are already set.
void flipBit(juce::BigInteger& bits, int bit, int minNumber, int maxNumber);

// A channel-pair row toggled: pairs of channels switched as a whole, within (min / 2, max / 2) pairs.
void flipPair(juce::BigInteger& channels, int row, int minNumber, int maxNumber);
} // namespace Kesh::GUI::Standalone::Settings
