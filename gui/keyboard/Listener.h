#pragma once

#include "engine/product/ui/KeyboardState.h"
#include "framework/core/CallbackFunc.h"
#include "framework/events/Broadcaster.h"

#include <memory>
#include <vector>

namespace Kesh::GUI::Keyboard
{
// A widget's key commands: each registered key runs its down callback when the key goes down and
// its up callback when it goes up. Destroying the listener ends its registrations; the map keeps
// the keys. Message thread only.
class Listener
{
public:
    explicit Listener(Map& map);

    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    void add(const juce::KeyPress& key, const CallbackFunc& onDown, const CallbackFunc& onUp);
    // A description such as "command + c" or "shift + z" (juce::KeyPress::createFromDescription;
    // "command" is Ctrl on Linux), registered without a text character.
    void add(const juce::String& description, const CallbackFunc& onDown, const CallbackFunc& onUp);

    struct Registration
    {
        KeyState& state;
        CallbackFunc onDown;
        CallbackFunc onUp;
        Events::Listener listener;
    };

    Map& map;
    std::vector<std::unique_ptr<Registration>> registrations;
};
} // namespace Kesh::GUI::Keyboard
