// An edit in the piano roll reaches the product processor, driven headless, at its next block.
#include "tests/editor/pianoroll/PianoRollHarness.h"
#include "tests/engine/product/processor/ProcessorHarness.h"

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;
using Kesh::Audio::Plugins::VelorinArp::UIState;

constexpr int velocity = 102; // 0.8 of a drawn pulse's velocity, as a byte

// The product editor as far as the piano roll needs it: the editor's update rebuilds the State's
// playback slots, its undo history is the State's.
struct ProductEditorStub : SchemeEditor, Undo::Holder, GUI::UpdateContainer, GUI::Utils::BoundsReference
{
    explicit ProductEditorStub(Audio::Plugins::VelorinArp::State& stateToUse) : state(stateToUse)
    {
        setSize(800, 1100);
        addAndMakeVisible(owner);
    }

    Undo::Interface& getInterface() override { return undo; }
    void update() override { state.livePatterns.rebuildSlots(); }
    juce::Rectangle<int> getReferenceBounds() const override { return getLocalBounds(); }

    Audio::Plugins::VelorinArp::State& state;
    Undo::Manager undo { state };
    juce::Component owner;
};

juce::MouseEvent eventAt(juce::Component& component, juce::Point<int> at)
{
    return { juce::Desktop::getInstance().getMainMouseSource(),
             at.toFloat(),
             juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             juce::Time::getCurrentTime(),
             at.toFloat(),
             juce::Time::getCurrentTime(),
             1,
             false };
}

TEST(PianoRollEdits, ADrawnPulsePlaysFromTheProcessorsNextBlock)
{
    ProcessorHarness harness;
    auto& state = harness.state();
    auto& pattern = *state.livePatterns.patterns[0];
    pattern.sequencer.grid = 4;
    state.uiState.brush = UIState::pencilBrush;

    ProductEditorStub editor(state);
    GUI::Plugins::VelorinArp::SeqController controller(pattern.sequencer, editor.owner, state.uiState);
    GUI::Plugins::VelorinArp::PianoRoll roll(controller, state.keyMap);
    editor.addAndMakeVisible(roll);
    roll.setBounds(0, 0, 800, 1100);

    // C3 held; the empty pattern plays nothing through its first beat.
    EXPECT_TRUE(notesOf(harness.runUntil(at(1.0), { on(0, 60) })).empty());

    // The pencil draws the second of four cells (beat 1 to 2 of the 4-beat pattern) in row 64,
    // which plays the lowest held note.
    const auto press = eventAt(roll, { 300, 550 });
    roll.mouseDown(press);
    roll.mouseUp(press);
    ASSERT_EQ(pattern.sequencer.pulses.size(), 1u);

    const auto out = notesOf(harness.runUntil(at(2.5)));
    const std::vector<Event> expected { on((int) at(1.0), 60, velocity), off((int) at(2.0), 60, 0) };
    EXPECT_EQ(out, expected);
    EXPECT_EQ(editor.undo.history.back().name, "Piano Roll");

    // Undo takes the pulse away again; the slots follow at the next rebuild.
    editor.undo.undo();
    state.livePatterns.rebuildSlots();
    EXPECT_TRUE(pattern.sequencer.pulses.empty());
    EXPECT_TRUE(notesOf(harness.runUntil(at(6.0))).empty());
    harness.runUntil(harness.now + 64, { off((int) harness.now, 60) });
    expectBalanced(harness.all);
}
} // namespace
