/*
 * Keeps the header's tempo controls in step with the sync parameter: the listener calls
 * syncChanged, which builds a new slider on the connector that makeTempoConnector picks and, in
 * the plug-in, a new sync switch as well. The layout code places only the two holders, so it need
 * not know what they contain.
 */
#include "editor/header/TempoArea.h"

#include "editor/controls/Pads.h"
#include "editor/header/SyncButton.h"
#include "engine/product/state/State.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The listener is declared after the holders its callback fills, so it is built after them and
// destroyed before them.
TempoArea::TempoArea(Audio::Plugins::VelorinArp::State& stateToUse)
    : state(stateToUse), listener(Parameters::Connector(stateToUse.params.tempoSync), [this] { syncChanged(); }, true)
{
    addAndMakeVisible(tempoHolder);
    addAndMakeVisible(syncHolder);
}

bool TempoArea::isStandalone()
{
    return juce::JUCEApplicationBase::isStandaloneApp();
}

void TempoArea::resized()
{
    if (isStandalone())
    {
        placeElement(tempoHolder, "StandaloneTempoWidget");
        return;
    }
    placeElement(tempoHolder, "VSTTempoWidget");
    placeElement(syncHolder, "VSTTempoSync");
}

Parameters::Connector TempoArea::makeTempoConnector() const
{
    // In the standalone program the engine tempo is edited whatever the sync parameter holds.
    if (isStandalone() || state.params.tempoSync.parameter->get())
        return Parameters::Connector(state.livePatterns.live.transport.bpm);
    return Parameters::Connector(state.params.bpm);
}

void TempoArea::syncChanged()
{
    tempoHolder.setContent(std::make_unique<TempoSlider>(makeTempoConnector()));
    if (isStandalone())
        return;
    syncHolder.setContent(std::make_unique<SyncButton>(Parameters::Connector(state.params.tempoSync)));
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
