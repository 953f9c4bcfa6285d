/*
 * Stores element rectangles by name and turns them into fractions of their parent's size. Loading
 * fills entries with numbers and a parent name; a separate resolving pass must then store pointers
 * to the parent's width and height, which the fractions divide by. A freshly loaded entry yields 1
 * for every fraction until then. The pass may insert entries, so the code relies on map nodes
 * keeping their address.
 */
#include "gui/scheme/Dimensions.h"

#include "framework/reflection/Reflector.h"

#include <vector>

namespace Kesh::GUI::Dimensions
{
namespace
{
// The zero test also covers an empty parent that was inserted for a missing name. A value of 50
// over a divisor of 200 gives 0.25.
float fraction(int value, const int* divisor)
{
    if (divisor == nullptr || *divisor == 0)
        return 1.0f;
    return (float) ((double) value / (double) *divisor);
}

void clearLinks(Entry& entry)
{
    entry.parentWidth = nullptr;
    entry.parentHeight = nullptr;
}
} // namespace

void Entry::reflect(Reflector& reflector)
{
    Reflector::addValue(reflector, "parent", parent);
    Reflector::addValue(reflector, "x", x);
    Reflector::addValue(reflector, "y", y);
    Reflector::addValue(reflector, "width", width);
    Reflector::addValue(reflector, "height", height);
    Reflector::addValue(reflector, "placement", placement);
}

juce::Rectangle<float> Entry::getRelativeBounds() const
{
    return { fraction(x, parentWidth), fraction(y, parentHeight), fraction(width, parentWidth),
             fraction(height, parentHeight) };
}

int Entry::getPlacementFlags() const
{
    return Dimensions::getPlacementFlags(placement);
}

int getPlacementFlags(const juce::String& word)
{
    using P = juce::RectanglePlacement;
    static const std::unordered_map<juce::String, int, AssetScheme::NameHash> words {
        { "center", P::xMid | P::yMid },        { "topLeft", P::xLeft | P::yTop },
        { "topRight", P::xRight | P::yTop },    { "topMid", P::xMid | P::yTop },
        { "bottomLeft", P::xLeft | P::yBottom }, { "bottomRight", P::xRight | P::yBottom },
        { "bottomMid", P::xMid | P::yBottom },  { "midLeft", P::xLeft | P::yMid },
        { "midRight", P::xRight | P::yMid },
    };
    const auto found = words.find(word);
    // The match is exact, so "topleft" gives stretchToFit while "topLeft" gives xLeft and yTop.
    return found != words.end() ? found->second : (int) P::stretchToFit;
}

Entry& Container::get(const juce::String& name)
{
    return map.try_emplace(name).first->second;
}

void Container::reflect(Reflector& reflector)
{
    if (! reflector.isLoading())
    {
        for (auto& [name, entry] : map)
            if (auto* child = Reflector::asReflector(reflector.getChild(name.toStdString())))
                entry.reflect(*child);
        return;
    }

    // This destroys the entries that links point to, so the table must be resolved again
    // afterwards.
    map.clear();
    for (int i = 0; i < reflector.getNumChildren(); ++i)
    {
        auto& entry = get(juce::String::fromUTF8(reflector.getChildName(i).c_str()));
        if (auto* child = Reflector::asReflector(reflector.getChild(i)))
            entry.reflect(*child);
    }
}

void Container::resolveAllParents()
{
    // Resolving inserts missing parents, which may rehash the map: walk a list taken beforehand
    // (entries themselves never move). Inserted parents are empty roots and need no links.
    std::vector<Entry*> entries;
    entries.reserve(map.size());
    for (auto& item : map)
        entries.push_back(&item.second);

    for (auto* entry : entries)
        resolveParents(*entry, *this);
}

void resolveParents(Entry& entry, Container& container)
{
    // Cleared first, so that each early return below leaves the entry without links.
    clearLinks(entry);
    if (entry.parent.isEmpty())
        return;

    auto& parent = container.get(entry.parent);
    const auto* ancestor = &parent;
    // Walks up to prove that the chain ends. With a limit of 16, an entry with 16 ancestors is
    // linked and one with 17 is not; a cycle runs into the limit.
    for (int depth = 1; ancestor->parent.isNotEmpty(); ++depth)
    {
        if (depth >= maxParentDepth)
            return;
        ancestor = &container.get(ancestor->parent);
    }

    // Pointers, not copies: a later change of the parent's size counts without another pass.
    entry.parentWidth = &parent.width;
    entry.parentHeight = &parent.height;
}
} // namespace Kesh::GUI::Dimensions
