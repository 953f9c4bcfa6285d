#pragma once

#include "framework/parameters/Listener.h"
#include "gui/widgets/Widget.h"
#include "plugin/editor/OptionalComp.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
class State;
}

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The header's tempo: in the standalone program the engine tempo alone; in the plug-in the
// tempo-sync switch beside a pad that edits the engine tempo while sync is on (the host's tempo
// then lands there every block) and the "BPM" parameter while it is off. Both are rebuilt on the
// tick after "TempoSync" changed, never from inside a click on them. Message thread only.
class TempoArea : public Widget
{
public:
    explicit TempoArea(Audio::Plugins::VelorinArp::State& state);

    void resized() override;

    // Asked afresh on every call: the standalone program made the application object.
    static bool isStandalone();

    Audio::Plugins::VelorinArp::State& state;
    OptionalComp tempoHolder;
    // Empty in the standalone program.
    OptionalComp syncHolder;

private:
    void syncChanged();
    Parameters::Connector makeTempoConnector() const;

    Parameters::Listener listener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
