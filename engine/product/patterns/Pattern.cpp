/*
 * Copies, measures and stores a pattern, and passes patterns through one shared clipboard. Both
 * clipboard directions use `copyFrom`, which announces nothing, so a paste calls the target's
 * broadcaster itself before it commits the edit. Loading reads the sequencer first and then
 * filters its pulses.
 */
#include "engine/product/patterns/Pattern.h"

#include "engine/product/ui/UpdateContainer.h"
#include "engine/sequencer/PlayHead.h"
#include "framework/reflection/Reflector.h"
#include "framework/singleton/Singleton.h"

#include <algorithm>

namespace Kesh::Audio::Plugins::VelorinArp
{
void Pattern::copyFrom(const Pattern& source)
{
    time = source.time;
    multiply = source.multiply;
    sequencer = source.sequencer;
    // The editor and the compiled slots follow this pattern's own play head; a paste restarts it.
    Sequencer::makePlayHead(sequencer.playHead);
}

double Pattern::getLength() const
{
    auto length = time.getLength();
    // With bars of 4 beats and a grid of 4, the pattern plays 16 beats.
    if (multiply)
        length *= static_cast<double>(sequencer.grid);
    return length;
}

void Pattern::reflect(Reflector& reflector)
{
    Sequencer::Modifiers::reflectNamed(reflector, "Pattern", sequencer);
    Reflector::addValue(reflector, "Multiply", multiply);
    reflector.addChild("Time", time);

    if (! reflector.isLoading())
        return;

    auto& pulses = sequencer.pulses;
    const auto outside = [](const auto& pulse) {
        // Both limits are kept: rows 58 and 69 stay, 57 and 70 go.
        return pulse.event.noteNum < lowestRow || pulse.event.noteNum > highestRow;
    };
    // The kept pulses move to the front in their old order. A result equal to the end means that
    // nothing was dropped, so listeners are not called.
    const auto kept = std::remove_if(pulses.begin(), pulses.end(), outside);
    if (kept == pulses.end())
        return;
    pulses.erase(kept, pulses.end());
    sequencer.broadcaster.call();
}

Pattern* Pattern::getClipboard()
{
    return &Singleton::getInstance<Pattern>();
}

void Pattern::copyToClipboard(const Pattern& source)
{
    getClipboard()->copyFrom(source);
}

void Pattern::pasteFromClipboard(Pattern& target, Ref<juce::Component> origin)
{
    target.copyFrom(*getClipboard());
    target.sequencer.broadcaster.call();
    GUI::Helpers::commitEdit(origin, "Paste");
}
} // namespace Kesh::Audio::Plugins::VelorinArp
