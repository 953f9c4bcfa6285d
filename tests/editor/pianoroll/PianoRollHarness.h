#pragma once

#include "editor/pianoroll/PianoRoll.h"
#include "engine/product/ui/KeyboardState.h"
#include "gui/keyboard/Handler.h"
#include "tests/editor/pianoroll/EditorStub.h"

#include <memory>
#include <set>

namespace Kesh::Testing
{
// Keys and modifiers the tests hold in place of a real keyboard.
struct HeldKeys
{
    HeldKeys()
    {
        auto& keyboard = Audio::Plugins::VelorinArp::KeyboardState::get();
        keyboard.isKeyDown = [this](int code) { return keys.count(code) > 0; };
        keyboard.getModifiers = [this] { return juce::ModifierKeys(modifiers); };
    }
    ~HeldKeys() { Audio::Plugins::VelorinArp::KeyboardState::reset(); }

    std::set<int> keys;
    int modifiers = 0;
};

// A pulse of `cells` cells from a column of the grid of 8.
inline P cell(int column, int row, double cells = 1.0)
{
    return { column / 8.0, cells / 8.0, row };
}

// A piano roll of 800 x 1100 pixels inside the editor stand-in, on a grid of 8: every cell is
// 100 x 100 pixels, column c spans x 100c to 100c + 99 and pitch row r spans y 100 (69 - r) to
// 100 (69 - r) + 99. The pulses and the pointer are driven as a user drives them: synthesised mouse
// events sent to the piano roll (and to the lasso while it listens, as JUCE forwards the parent's
// events to its mouse listeners), key presses through the editor's key handler.
struct PianoRollHarness
{
    static constexpr int width = 800;
    static constexpr int height = 1100;

    PianoRollHarness()
    {
        sequencer().grid = 8;
        sequencer().pulses.clear();
        editor.setSize(width, height);
        rebuild();
    }

    Sequencer::Modifiers::StepPulseSequencer& sequencer() { return state.pattern.sequencer; }
    PulseList& pulses() { return sequencer().pulses; }

    // A new piano roll over a new controller, as the editing area builds one for a new pattern.
    void rebuild()
    {
        roll.reset();
        controller = std::make_unique<GUI::Plugins::VelorinArp::SeqController>(sequencer(), editor.owner, state.ui);
        roll = std::make_unique<GUI::Plugins::VelorinArp::PianoRoll>(*controller, keyMap);
        editor.addAndMakeVisible(*roll);
        roll->setBounds(0, 0, width, height);
    }

    juce::MouseEvent event(juce::Point<int> at, int clicks = 1, bool wasDragged = false)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 at.toFloat(),
                 juce::ModifierKeys(buttonModifiers | eventModifiers),
                 juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY,
                 roll.get(),
                 roll.get(),
                 juce::Time::getCurrentTime(),
                 downAt.toFloat(),
                 juce::Time::getCurrentTime(),
                 clicks,
                 wasDragged };
    }

    bool lassoListens() { return roll->getLasso().holder.getContent() != nullptr; }

    void move(juce::Point<int> at) { roll->mouseMove(event(at)); }

    void press(juce::Point<int> at, int clicks = 1)
    {
        downAt = at;
        // The lasso starts at the pointer's screen position: put the press point under it.
        const auto screen = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
        editor.setTopLeftPosition(screen - at);
        roll->mouseDown(event(at, clicks));
    }

    void drag(juce::Point<int> to)
    {
        const auto e = event(to, 1, true);
        roll->mouseDrag(e);
        if (lassoListens())
            roll->getLasso().mouseDrag(e);
    }

    void release(juce::Point<int> at, int clicks = 1)
    {
        const auto e = event(at, clicks, at != downAt);
        const auto lassoWasListening = lassoListens();
        roll->mouseUp(e);
        if (lassoWasListening)
            roll->getLasso().mouseUp(e);
        if (clicks >= 2)
            roll->mouseDoubleClick(e);
    }

    void click(juce::Point<int> at)
    {
        press(at);
        release(at);
    }

    void doubleClick(juce::Point<int> at)
    {
        press(at, 1);
        release(at, 1);
        press(at, 2);
        release(at, 2);
    }

    // A key going down and up again, with the modifiers held.
    void pressKey(int keyCode)
    {
        held.keys.insert(keyCode);
        handler.keyPressed(juce::KeyPress(keyCode, juce::ModifierKeys(held.modifiers), 0), nullptr);
        held.keys.erase(keyCode);
        handler.keyStateChanged(false, nullptr);
    }

    HeldKeys held;
    PatternState state;
    EditorStub editor { state };
    GUI::Keyboard::Map keyMap;
    GUI::Keyboard::Handler handler { editor, keyMap };
    std::unique_ptr<GUI::Plugins::VelorinArp::SeqController> controller;
    std::unique_ptr<GUI::Plugins::VelorinArp::PianoRoll> roll;
    juce::Point<int> downAt;
    int buttonModifiers = juce::ModifierKeys::leftButtonModifier;
    // Shift and the like as the event reports them.
    int eventModifiers = 0;
};
} // namespace Kesh::Testing
