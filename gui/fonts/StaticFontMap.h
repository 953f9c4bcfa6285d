#pragma once

#include "framework/binaries/Resource.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>

namespace Kesh::Binaries
{
// The fonts made from embedded font files, each created on first request and kept until shutdown
// (a typeface registers itself with the system once). Message thread only; the singleton itself is
// created under a spin lock.
class StaticFontMap
{
public:
    // A copy of the font of that file (JUCE's default height; callers set their own). A missing file
    // gives JUCE's default font, without a warning.
    static juce::Font getFont(const juce::String& fileName, const juce::String& nameSpace = Namespaces::binaryData);

    // Keyed by file name + "-" + namespace.
    std::map<juce::String, std::unique_ptr<juce::Font>> fonts;
};
} // namespace Kesh::Binaries
