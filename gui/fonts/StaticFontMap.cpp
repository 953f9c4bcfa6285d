/*
 * Looks fonts up in one shared map and fills a gap from the embedded data.
 */
#include "gui/fonts/StaticFontMap.h"

#include "framework/binaries/Registry.h"
#include "framework/singleton/Singleton.h"

namespace Kesh::Binaries
{
juce::Font StaticFontMap::getFont(const juce::String& fileName, const juce::String& nameSpace)
{
    auto& map = Singleton::getInstance<StaticFontMap>();
    // A new key inserts a null entry here, which marks the font as not made yet.
    auto& font = map.fonts[fileName + "-" + nameSpace];
    if (font == nullptr)
    {
        const auto info = getResource(fileName, nameSpace);
        const auto typeface = info.size > 0 ? juce::Typeface::createSystemTypefaceFor(info.data, (size_t) info.size)
                                            : juce::Typeface::Ptr();
        // The default font is stored too, so a missing file is not looked up again on the next
        // request.
        font = typeface != nullptr ? std::make_unique<juce::Font>(typeface) : std::make_unique<juce::Font>();
    }
    return *font;
}
} // namespace Kesh::Binaries
