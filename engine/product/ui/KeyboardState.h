#pragma once

#include "framework/events/Broadcaster.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <functional>
#include <memory>

namespace Kesh::Audio::Plugins::VelorinArp
{
// The keyboard as the brush and snap parameters and the key map read it: JUCE's live key and
// modifier state. Tests replace the two functions to hold keys without a display. Message thread
// only.
struct KeyboardState
{
    std::function<bool(int keyCode)> isKeyDown;
    std::function<juce::ModifierKeys()> getModifiers;

    static KeyboardState& get();
    // Back to JUCE's state.
    static void reset();
};
} // namespace Kesh::Audio::Plugins::VelorinArp

// The editor's key commands, kept by the product state so that they outlive any one editor window.
// Message thread only; a key state's broadcaster calls its listeners inside the key callbacks.
namespace Kesh::GUI::Keyboard
{
// The Command key of the key commands. JUCE maps it to Ctrl on Linux (and Windows), to Cmd on a
// Mac; keys are registered with this bit or the description word "command", never with Ctrl
// directly, so this is the one place where the choice is made.
constexpr int commandModifier = juce::ModifierKeys::commandModifier;

// The modifier bits that must be exactly as registered for a key to count as down: shift, ctrl,
// alt and the Mac's command bit.
constexpr int exactModifiers = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                               | juce::ModifierKeys::altModifier | 8;

// Whether one key is down, broadcast whenever that changes.
class KeyState
{
public:
    explicit KeyState(const juce::KeyPress& key);

    KeyState(const KeyState&) = delete;
    KeyState& operator=(const KeyState&) = delete;

    // Down while the key is held with exactly its modifiers. On a change, stores it and calls the
    // broadcaster; returns whether it changed.
    bool evaluate();

    Events::Broadcaster broadcaster;
    bool isDown = false;
    int keyCode;
    int modifiers;
    juce::juce_wchar textCharacter;
};

// The keys the editor knows, in registration order; entries are appended and never removed.
class Map
{
public:
    struct Entry
    {
        juce::KeyPress key;
        // Null until someone registers for the key.
        std::unique_ptr<KeyState> state;
    };

    // Equal modifier flags; equal text characters where both have one; equal key codes, with
    // letter case ignored for codes up to 255.
    static bool matches(const juce::KeyPress& press, const juce::KeyPress& entry);

    // The first entry that matches; null when none does.
    Entry* find(const juce::KeyPress& press);
    // The first matching entry, appended when there is none, with its state created.
    KeyState& getState(const juce::KeyPress& press);

    // Makes sure the plain key of the character has an entry with a state, so that the handler
    // consumes its presses even when nobody listens to them.
    void addKey(char character);

    std::deque<Entry> entries;
};
} // namespace Kesh::GUI::Keyboard
