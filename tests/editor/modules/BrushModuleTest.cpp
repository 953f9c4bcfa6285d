// The tool bar: length controls that follow the edited pattern, clear-all, the arpeggiator switch,
// the brushes and the undo area.
#include "editor/modules/BrushModule.h"
#include "tests/editor/pianoroll/EditorStub.h"
#include "tests/editor/support/PanelHost.h"

namespace Kesh::Testing
{
namespace
{
using namespace GUI::Plugins::VelorinArp;
using namespace GUI::Plugins::VelorinArp::Modules;
using ArpState = Audio::Plugins::VelorinArp::State;

// The members are declared in the order they depend on each other: the owner needs the state and
// the main component, and the tool bar needs the owner. Destruction runs the other way, so the
// tool bar goes first.
struct ToolBarFixture : ::testing::Test
{
    ToolBarFixture()
    {
        host.show(main);
        host.show(toolBar);
        toolBar.setBounds(0, 165, 1000, 75);
        // Each update reported by the host also rebuilds the live slots. The hook is set last,
        // after both components have been shown and placed.
        host.onUpdate = [this] { state.livePatterns.rebuildSlots(); };
    }

    // Gives null when the slot is empty or holds another type. The result must not be kept across
    // a tick, since a change of the edited pattern deletes the module.
    LengthModule* lengthModule() const { return dynamic_cast<LengthModule*>(toolBar.lengthSlot.getContent()); }
    // Slots count from 0 and the index is used as it is, so it has to lie within the patterns.
    Audio::Plugins::VelorinArp::Pattern& pattern(int slot) { return *state.livePatterns.patterns[(size_t) slot]; }

    ArpState state;
    PanelHost<ArpState> host { state, 1000 };
    juce::Component main;
    SeqControllerOwner owner { state, main };
    BrushModule toolBar { state, owner };
};

TEST_F(ToolBarFixture, LengthControlsAreRebuiltForEachNewlyEditedPattern)
{
    ASSERT_NE(lengthModule(), nullptr);
    EXPECT_EQ(&lengthModule()->pattern, &pattern(0));
    // The SafePointer turns null on deletion, which proves that the old module is gone and was not
    // just pointed at the new pattern.
    const juce::Component::SafePointer<juce::Component> first = lengthModule();

    state.livePatterns.live.slots.live->current = 3; // the engine switched slots
    waitTicks();
    EXPECT_EQ(first, nullptr) << "the old controls are deleted";
    ASSERT_NE(lengthModule(), nullptr);
    EXPECT_EQ(&lengthModule()->pattern, &pattern(3));
    // The controller is asked for again after the switch, so the new module has to work with the
    // one the owner holds now.
    EXPECT_EQ(&lengthModule()->controller, &owner.getController());
    // The slot is taller than the bar: it starts at 12 and is 100 high, so it ends at 112, 37
    // pixels below the bar's height of 75.
    EXPECT_EQ(toolBar.lengthSlot.getBounds(), juce::Rectangle<int>(0, 12, 550, 100));
    EXPECT_EQ(lengthModule()->getBounds(), toolBar.lengthSlot.getLocalBounds());
}

TEST_F(ToolBarFixture, ClearAllEmptiesTheEditedPatternAsOnePianoRollStepAlsoWhenEmpty)
{
    // Slot 2 is made the edited one and given a tick to take effect, so that a clear aimed at the
    // default slot 0 would be noticed.
    state.livePatterns.live.slots.live->current = 2;
    waitTicks();
    auto& edited = pattern(2).sequencer;
    edited.pulses = pulsesOf({ { 0.1, 0.2, 64 }, { 0.5, 0.2, 65 } });
    // This pulse is the control sample. It has to survive both clicks.
    pattern(0).sequencer.pulses = pulsesOf({ { 0.1, 0.2, 64 } });
    // The counter is attached after the pulses are set, so only calls caused by the click are
    // counted.
    CallCounter pianoRoll(edited.broadcaster);
    const auto updates = host.updates;

    click(toolBar.clearAllButton.button.toggle);
    EXPECT_EQ(edited.pulses.size(), 0u);
    EXPECT_GT(host.updates, updates);
    // Read before the second click, which may notify again.
    EXPECT_EQ(pianoRoll.calls, 1);
    // The pattern is already empty now, and the click still records a step, hence two entries in
    // the history.
    click(toolBar.clearAllButton.button.toggle);
    EXPECT_EQ(host.steps(), (std::vector<std::string> { "Piano Roll", "Piano Roll" }));
    EXPECT_GT(pattern(0).sequencer.pulses.size(), 0u) << "only the edited pattern";
}

TEST_F(ToolBarFixture, ArpSwitchBrushesAndUndoArea)
{
    auto& arpActive = *state.params.arpActive.parameter;
    // The test relies on the switch starting at On, because the click below has to turn it off.
    ASSERT_EQ(arpActive.getIndex(), 1) << "On";
    waitTicks();
    EXPECT_EQ(toolBar.arpButton.button.display.getCurrentIndex(), GUI::Buttons::ImageToggleDisplay::onNormalIndex);
    click(toolBar.arpButton.button.toggle);
    EXPECT_EQ(arpActive.getIndex(), 0);
    // The undo step carries the parameter's own name, so the expected text is read from the
    // parameter and not written out here.
    EXPECT_EQ(host.steps(), std::vector<std::string> { arpActive.getName(100).toStdString() });

    click(toolBar.velocity.button.toggle);
    EXPECT_EQ(state.uiState.brush, Audio::Plugins::VelorinArp::UIState::velocityBrush);
    // The brush changes with the click, but the buttons show it only after a tick. Both are
    // checked, as choosing one brush has to release the other.
    waitTicks();
    EXPECT_FALSE(toolBar.cursor.button.toggle.getValue());
    EXPECT_TRUE(toolBar.velocity.button.toggle.getValue());
    // The single step is the one left by the arpeggiator switch above.
    EXPECT_EQ(host.steps().size(), 1u) << "brushes record nothing";

    EXPECT_NE(toolBar.undoArea.content.getContent(), nullptr);
    // The shipped layout puts these pictures outside the tool bar.
    EXPECT_FALSE(toolBar.getLocalBounds().intersects(toolBar.stroke2.getBounds()));
    EXPECT_FALSE(toolBar.getLocalBounds().intersects(toolBar.captionBack.getBounds()));
    EXPECT_FALSE(toolBar.getLocalBounds().intersects(toolBar.captionShine.getBounds()));
    EXPECT_EQ(toolBar.stroke1.getBounds(), toolBar.shine1.getBounds());
}

// The window is a plain component, so there is no undo holder among the tool bar's parents and the
// undo area has nothing to attach to. The tool bar must still build without one.
TEST(ToolBar, OutsideAnUndoHolderShowsNoUndoButtons)
{
    ArpState state;
    juce::Component window;
    juce::Component main;
    window.addAndMakeVisible(main);
    SeqControllerOwner owner(state, main);
    BrushModule toolBar(state, owner);
    window.addAndMakeVisible(toolBar);
    EXPECT_EQ(toolBar.undoArea.content.getContent(), nullptr);
}
} // namespace
} // namespace Kesh::Testing
