/*
 * Keeps colours in a hash map and constants in a list, and reads or writes both through a
 * reflector that holds one child object per name. The same reflect method serves both directions,
 * chosen by isLoading(). Saving walks the table and loading walks the reflector's children, so a
 * load can bring in names the table lacks.
 */
#include "gui/scheme/Tables.h"

#include "framework/reflection/Reflector.h"

namespace Kesh::GUI::AssetScheme
{
namespace
{
void reflectColour(Reflector& reflector, juce::Colour& colour)
{
    int r = colour.getRed();
    int g = colour.getGreen();
    int b = colour.getBlue();
    int a = colour.getAlpha();
    Reflector::addValue(reflector, "r", r);
    Reflector::addValue(reflector, "g", g);
    Reflector::addValue(reflector, "b", b);
    Reflector::addValue(reflector, "a", a);

    // Masking keeps each channel inside its own byte: 300 becomes 44. Red 255, green 128, blue 0
    // and alpha 255 pack to 0xffff8000.
    if (reflector.isLoading())
        colour = juce::Colour((juce::uint32) (a & 0xff) << 24 | (juce::uint32) (r & 0xff) << 16
                              | (juce::uint32) (g & 0xff) << 8 | (juce::uint32) (b & 0xff));
}
} // namespace

juce::Colour Colors::get(const juce::String& name)
{
    // The result is a copy, so a caller that keeps it does not see a colour set later.
    return map.try_emplace(name, juce::Colour()).first->second;
}

void Colors::set(const juce::String& name, juce::Colour colour)
{
    map.insert_or_assign(name, colour);
}

void Colors::reflect(Reflector& reflector)
{
    if (! reflector.isLoading())
    {
        for (auto& [name, colour] : map)
            if (auto* child = Reflector::asReflector(reflector.getChild(name.toStdString())))
                reflectColour(*child, colour);
        return;
    }

    if (replaceOnLoad)
        map.clear();

    for (int i = 0; i < reflector.getNumChildren(); ++i)
    {
        const auto name = juce::String::fromUTF8(reflector.getChildName(i).c_str());
        auto found = map.find(name);
        if (found == map.end())
        {
            // An update-only load skips a name the table lacks, and colours missing from the file
            // keep their value.
            if (! replaceOnLoad)
                continue;
            found = map.try_emplace(name, juce::Colour()).first;
        }
        if (auto* child = Reflector::asReflector(reflector.getChild(i)))
            reflectColour(*child, found->second);
    }
}

double& Constants::get(const juce::String& name)
{
    // A linear search that stops at the first match, so the cost of a lookup grows with the list.
    for (auto& [key, value] : list)
        if (key == name)
            return value;
    return list.emplace_back(name, 0.0).second;
}

void Constants::set(const juce::String& name, double value)
{
    get(name) = value;
}

void Constants::reflect(Reflector& reflector)
{
    if (! reflector.isLoading())
    {
        for (auto& [name, value] : list)
            if (auto* child = Reflector::asReflector(reflector.getChild(name.toStdString())))
                Reflector::addValue(*child, "value", value);
        return;
    }

    list.clear();
    for (int i = 0; i < reflector.getNumChildren(); ++i)
    {
        auto& entry = list.emplace_back(juce::String::fromUTF8(reflector.getChildName(i).c_str()), 0.0);
        if (auto* child = Reflector::asReflector(reflector.getChild(i)))
            Reflector::addValue(*child, "value", entry.second);
    }
}
} // namespace Kesh::GUI::AssetScheme
