/*
 * Ties key states of the map to pairs of callbacks, choosing between the two by the state's isDown
 * at the moment it broadcasts.
 */
#include "gui/keyboard/Listener.h"

namespace Kesh::GUI::Keyboard
{
Listener::Listener(Map& mapToUse) : map(mapToUse)
{
}

void Listener::add(const juce::KeyPress& key, const CallbackFunc& onDown, const CallbackFunc& onUp)
{
    auto& state = map.getState(key);
    // Each registration has its own heap allocation, so the reference captured below stays valid
    // when the vector grows.
    auto& registration = *registrations.emplace_back(new Registration { state, onDown, onUp, {} });
    registration.listener.callback = [&registration] {
        if (registration.state.isDown)
            registration.onDown();
        else
            registration.onUp();
    };
    state.broadcaster.add(registration.listener);
}

void Listener::add(const juce::String& description, const CallbackFunc& onDown, const CallbackFunc& onUp)
{
    const auto key = juce::KeyPress::createFromDescription(description);
    add(juce::KeyPress(key.getKeyCode(), key.getModifiers(), 0), onDown, onUp);
}
} // namespace Kesh::GUI::Keyboard
