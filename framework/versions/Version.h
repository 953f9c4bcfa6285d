#pragma once

#include <juce_core/juce_core.h>

namespace Kesh
{
// A three-part version number, as stored in presets, the product state and the update check.
// Its text is the three numbers joined by points ("1.1.0").
struct Version
{
    int major = 0;
    int minor = 0;
    int patch = 0;

    // Lenient: each of the first three point-separated parts is read as a leading decimal integer
    // (blanks skipped, optional sign); a missing or non-numeric part reads 0, further parts are
    // ignored. "1.2" is 1.2.0, "2.x.5" is 2.0.5, "" is 0.0.0. Values beyond int are clamped.
    static Version fromString(const juce::String& text);

    juce::String toString() const;
};

// Numeric order by major, then minor, then patch: 1.10.0 is above 1.9.9.
bool operator==(const Version& a, const Version& b);
bool operator!=(const Version& a, const Version& b);
bool operator<(const Version& a, const Version& b);
bool operator>(const Version& a, const Version& b);
bool operator<=(const Version& a, const Version& b);
bool operator>=(const Version& a, const Version& b);
} // namespace Kesh
