/*
 * Parses dotted text into three integers and orders versions by major, then minor, then patch.
 * Missing or non-numeric parts become 0 and parts after the third are ignored, so "1..2" reads as
 * 1.0.2. The comparisons all rest on == and < of the same tuple, which keeps them consistent.
 */
#include "framework/versions/Version.h"

#include <limits>
#include <tuple>

namespace Kesh
{
namespace
{
// Reads an optional sign and the digits at the start, ignoring what follows: "12beta" gives 12,
// "beta" gives 0.
int leadingInteger(const juce::String& token)
{
    auto p = token.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace(*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = p.getAndAdvance() == '-';

    // One above the int maximum, so the magnitude of the int minimum still fits. Digits stop once
    // value passes it, which keeps the 64-bit product from overflowing: "99999999999" stops at
    // 9999999999 and is clamped to 2147483647.
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 value = 0;
    while (juce::CharacterFunctions::isDigit(*p) && value <= limit)
        value = value * 10 + (p.getAndAdvance() - '0');

    value = negative ? -value : value;
    return (int) juce::jlimit<juce::int64>(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
}

auto asTuple(const Version& v)
{
    // The tuple holds references, so v must outlive it.
    return std::tie(v.major, v.minor, v.patch);
}
} // namespace

Version Version::fromString(const juce::String& text)
{
    juce::StringArray tokens;
    if (text.isNotEmpty())
        tokens.addTokens(text, ".", "");

    Version version;
    version.major = leadingInteger(tokens[0]);
    version.minor = leadingInteger(tokens[1]);
    version.patch = leadingInteger(tokens[2]);
    return version;
}

juce::String Version::toString() const
{
    return juce::String(major) + "." + juce::String(minor) + "." + juce::String(patch);
}

bool operator==(const Version& a, const Version& b) { return asTuple(a) == asTuple(b); }
bool operator!=(const Version& a, const Version& b) { return ! (a == b); }
bool operator<(const Version& a, const Version& b) { return asTuple(a) < asTuple(b); }
bool operator>(const Version& a, const Version& b) { return b < a; }
bool operator<=(const Version& a, const Version& b) { return ! (b < a); }
bool operator>=(const Version& a, const Version& b) { return ! (a < b); }
} // namespace Kesh
