/*
 * Registers the two editor-wide shortcuts in the State's key map; F2 captures this object, so the
 * listener must not outlive it.
 */
#include "editor/StateGUIConnector.h"

#include "engine/product/state/State.h"
#include "online/links/LinksManager.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
StateGUIConnector::StateGUIConnector(Ref<juce::Component> componentToUse, Audio::Plugins::VelorinArp::State& stateToUse)
    : component(*componentToUse), state(stateToUse), handler(*componentToUse, stateToUse.keyMap), keys(stateToUse.keyMap)
{
    keys.add(juce::KeyPress(juce::KeyPress::F1Key), [] { LinksManager::get()->openManual(); }, {});
    keys.add(juce::KeyPress(juce::KeyPress::F2Key), [this] { resetSize(); }, {});
}

void StateGUIConnector::resetSize()
{
    // Only the wanted size is written here; without a screen record F2 does nothing.
    if (state.screen != nullptr)
        state.screen->dimensions = state.screen->getDefaultSize();
}
} // namespace Kesh::GUI::Plugins::VelorinArp
