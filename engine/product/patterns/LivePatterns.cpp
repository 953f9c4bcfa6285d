#include "engine/product/patterns/LivePatterns.h"

#include "engine/sequencer/modifiers/ModRef.h"
#include "framework/reflection/ChildContainerSerializer.h"

#include <algorithm>

namespace Kesh::Audio::Plugins::VelorinArp
{
LivePatterns::LivePatterns(Array<Assignment, MIDIMap::numPads>& mappingNotesToUse, Atomic<int>& requestedSlotToUse)
    : mappingNotes(&mappingNotesToUse), requestedSlot(&requestedSlotToUse)
{
    patterns.reserve(static_cast<size_t>(maxPatterns));
    for (int i = 0; i < maxPatterns; ++i)
        patterns.push_back(makeInitialPattern());
}

OwningPointer<Pattern> LivePatterns::makeInitialPattern()
{
    auto pattern = std::make_unique<Pattern>();
    auto& sequencer = pattern->sequencer;
    sequencer.duration.time.bars = { Sequencer::Modifiers::Bar { 2, 4 } };
    sequencer.duration.mode = 0;
    sequencer.pulseLength = 1.0;
    sequencer.grid = 4;
    return pattern;
}

void LivePatterns::rebuildSlots()
{
    auto& slots = live.slots.slots;

    // Last to first, as the clips' references were made.
    while (! slots.empty())
        slots.pop_back();
    slots.reserve(patterns.size());
    slots.resize(patterns.size());

    for (size_t i = 0; i < patterns.size(); ++i)
    {
        if (patterns[i] == nullptr)
            continue;

        auto& pattern = *patterns[i];
        pattern.sequencer.duration.duration = pattern.getLength();
        pattern.sequencer.duration.mode = 1;
        slots[i].clip.child = std::make_unique<Sequencer::Modifiers::ModRef>(&pattern.sequencer);
    }

    const auto swing = live.transport.getSwingSettings();
    for (auto& slot : slots)
        Sequencer::Modifiers::applySwing(slot, swing);

    live.broadcaster.call();
    broadcaster.call();
}

void LivePatterns::reflectPatternList(Reflector& reflector)
{
    if (! reflector.isLoading())
    {
        reflector.addChild("Patterns", ChildContainerSerializer(patterns, "Pattern"));
        return;
    }

    auto* list = Reflector::asReflector(reflector.getChild("Patterns"));
    if (list == nullptr)
        return;

    // Eight at most, whatever the file holds: the mapping notes and the pads address slots 0 to 7.
    const auto stored = std::clamp(list->getNumChildren(), 0, maxPatterns);
    patterns.resize(static_cast<size_t>(stored));
    for (int i = 0; i < stored; ++i)
    {
        auto* element = Reflector::asReflector(list->getChild(i));
        if (element == nullptr)
            continue;
        // A new entry starts as a fresh pattern does, so what the item lacks keeps the default's
        // value, not a bare pattern's.
        auto& pattern = patterns[static_cast<size_t>(i)];
        if (pattern == nullptr)
            pattern = makeInitialPattern();
        pattern->reflect(*element);
    }
    // A gap in the stored list leaves a default pattern rather than a hole the rebuild would skip.
    for (auto& pattern : patterns)
        if (pattern == nullptr)
            pattern = makeInitialPattern();
}

void LivePatterns::loadCurrentSlot(int storedSlot)
{
    const auto last = std::max(0, static_cast<int>(patterns.size()) - 1);
    const auto slot = std::clamp(storedSlot, 0, last);
    live.slots.live->current.exchange(slot);
    requestedSlot->exchange(slot);
}
} // namespace Kesh::Audio::Plugins::VelorinArp
