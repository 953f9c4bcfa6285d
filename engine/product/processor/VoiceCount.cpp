/*
 * Reads the number of synthesiser voices from the start of a small text file, falling back to a
 * fixed default when there is no such file.
 */
#include "engine/product/processor/VoiceCount.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
int readVoiceCount (const juce::File& folder)
{
    const auto file = folder.getChildFile ("Voices.txt");
    if (! file.existsAsFile())
        return defaultVoiceCount;

    const auto text = file.loadFileAsString().trimStart();
    auto p = text.getCharPointer();

    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';

    // Accumulated with a ceiling, so that a long run of digits cannot overflow.
    juce::int64 value = 0;
    while (p.isDigit())
    {
        // "9999" runs 9, 99, 257, 257: once past the limit the value sticks at 257, and the final
        // clamp makes it 256.
        value = juce::jmin<juce::int64> (value * 10 + (int) (*p++ - '0'), (juce::int64) maxVoiceCount + 1);
    }

    // A minus sign gives 0 whatever digits follow, the same as clamping the negative number would.
    if (negative)
        return 0;
    return (int) juce::jlimit<juce::int64> (0, maxVoiceCount, value);
}

int readVoiceCount()
{
    return readVoiceCount (juce::File::getSpecialLocation (juce::File::userDesktopDirectory));
}
} // namespace Kesh::Audio::Plugins::VelorinArp
