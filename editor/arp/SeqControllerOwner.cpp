#include "editor/arp/SeqControllerOwner.h"

#include "engine/product/state/State.h"

#include <utility>

namespace Kesh::GUI::Plugins::VelorinArp
{
SeqControllerOwner::SeqControllerOwner(Audio::Plugins::VelorinArp::State& stateToUse, juce::Component& mainToUse)
    : state(stateToUse), main(mainToUse), activeListner(stateToUse.livePatterns, [this] { activeChanged(); }, true)
{
}

void SeqControllerOwner::activeChanged()
{
    auto& patterns = state.livePatterns.patterns;
    if (patterns.size() == 0)
        return;
    // A slot the engine reports beyond the patterns (it never should) edits the last one.
    slot = juce::jlimit(0, (int) patterns.size() - 1, CurrentSlotListener::readCurrent(state.livePatterns));
    // The previous controller lives until the views have moved to the new one.
    auto previous = std::exchange(controller,
                                  std::make_unique<SeqController>(patterns[(size_t) slot]->sequencer, main, state.uiState));
    broadcaster();
    previous.reset();
}
} // namespace Kesh::GUI::Plugins::VelorinArp
