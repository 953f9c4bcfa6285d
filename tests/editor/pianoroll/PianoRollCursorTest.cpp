#include "framework/binaries/Registry.h"
#include "tests/editor/pianoroll/PianoRollHarness.h"
#include "tests/support/MessageLoop.h"

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;
using Kesh::Audio::Plugins::VelorinArp::UIState;

// The brush pictures, registered as small fixtures where the build embeds none.
void makeSureBrushPicturesExist()
{
    for (const auto* name : { "PencilBrush.png", "VelocityBrush.png" })
    {
        if (Binaries::getResource(name).size > 0)
            continue;
        juce::Image picture(juce::Image::ARGB, 16, 16, true);
        juce::Graphics(picture).fillAll(juce::Colours::white);
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream(picture, png);
        registerFixture(name, std::string((const char*) png.getData(), png.getDataSize()));
    }
}

TEST(PianoRollCursor, TheCursorFollowsTheBrushTheHandlesAndZ)
{
    makeSureBrushPicturesExist();
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(2, 64, 2) });
    h.sequencer().broadcaster.call();
    auto& roll = *h.roll;
    const juce::MouseCursor normal(juce::MouseCursor::NormalCursor);
    const juce::MouseCursor resize(juce::MouseCursor::LeftEdgeResizeCursor);

    // Cursor brush: the arrow over a body or empty space, the resize cursor over either handle.
    h.move({ 300, 550 });
    EXPECT_EQ(roll.getMouseCursor(), normal);
    h.move({ 202, 550 });
    EXPECT_EQ(roll.getMouseCursor(), resize);
    h.move({ 396, 550 });
    EXPECT_EQ(roll.getMouseCursor(), resize);
    h.move({ 650, 550 });
    EXPECT_EQ(roll.getMouseCursor(), normal);

    // Z held alone shows the velocity picture over a handle too.
    h.held.keys = { 'z' };
    h.move({ 202, 550 });
    const auto velocity = roll.getMouseCursor();
    EXPECT_NE(velocity, normal);
    EXPECT_NE(velocity, resize);
    h.held.keys.clear();
    h.move({ 650, 550 });
    ASSERT_EQ(roll.getMouseCursor(), normal);

    // The stored pencil shows its picture within a tick of the change, without a mouse move.
    h.state.ui.brush = UIState::pencilBrush;
    ASSERT_TRUE(pumpUntil([&] { return roll.getMouseCursor() != normal; }));
    const auto pencil = roll.getMouseCursor();
    EXPECT_NE(pencil, velocity);
    h.held.keys = { 'z' };
    h.move({ 300, 550 });
    EXPECT_EQ(roll.getMouseCursor(), velocity);
    h.held.modifiers = juce::ModifierKeys::shiftModifier;
    h.move({ 300, 550 });
    EXPECT_EQ(roll.getMouseCursor(), pencil);
}

TEST(PianoRollCursor, MovingOverNotesSetsTheHoveredIndexAndLeavingClearsIt)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(0, 64), cell(2, 64) });
    h.sequencer().broadcaster.call();
    CallCounter changes(h.controller->changeBroadcaster);

    h.move({ 250, 550 });
    EXPECT_EQ(h.controller->hoveredIndex, 1);
    h.move({ 260, 560 });
    h.move({ 50, 550 });
    EXPECT_EQ(h.controller->hoveredIndex, 0);
    h.roll->mouseExit(h.event({ 900, 550 }));
    EXPECT_EQ(h.controller->hoveredIndex, -1);
    EXPECT_EQ(changes.calls, 3);
}
} // namespace
