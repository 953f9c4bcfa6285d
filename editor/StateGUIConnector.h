#pragma once

#include "framework/core/Ref.h"
#include "gui/keyboard/Handler.h"
#include "gui/keyboard/Listener.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
class State;
}

namespace Kesh::GUI::Plugins::VelorinArp
{
// The editor-wide keys on the editor's main component: its keyboard handler, fed from the State's
// key map, with F1 (opens the manual in the browser) and F2 (the default 500 x 500 size, which the
// editor shell then applies). Message thread only.
class StateGUIConnector
{
public:
    StateGUIConnector(Ref<juce::Component> component, Audio::Plugins::VelorinArp::State& state);

    StateGUIConnector(const StateGUIConnector&) = delete;
    StateGUIConnector& operator=(const StateGUIConnector&) = delete;

    juce::Component& component;
    Audio::Plugins::VelorinArp::State& state;
    Keyboard::Handler handler;
    Keyboard::Listener keys;

private:
    void resetSize();
};
} // namespace Kesh::GUI::Plugins::VelorinArp
