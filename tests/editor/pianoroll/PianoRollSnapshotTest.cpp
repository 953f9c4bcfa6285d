#include "tests/editor/pianoroll/PianoRollHarness.h"
#include "tests/support/MessageLoop.h"

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;

const juce::Colour black { 0xff000000 };
const juce::Colour gridColour { 120, 80, 120 };
const juce::Colour noteFill { 0xffb4328c };

// A colour of the given alpha drawn over the editor's black.
juce::Colour overBlack(juce::Colour colour, float alpha)
{
    return black.overlaidWith(colour.withAlpha(alpha));
}

// In the harness a cell is 100 x 100 pixels; the editor is 800 wide, so grid strokes are
// 0.003 x 800 = 2.4 pixels and corner radii 4 pixels.
TEST(PianoRollSnapshot, TheGridOutlinesEveryCellInTheGridColour)
{
    PianoRollHarness h;
    const auto image = snapshot(h.editor);

    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 11; ++row)
        {
            const auto x = column * 100;
            const auto y = row * 100;
            SCOPED_TRACE(testing::Message() << "cell " << column << ", " << row);
            EXPECT_TRUE(isClose(image.getPixelAt(x + 1, y + 50), gridColour));
            EXPECT_TRUE(isClose(image.getPixelAt(x + 98, y + 50), gridColour));
            EXPECT_TRUE(isClose(image.getPixelAt(x + 50, y + 1), gridColour));
            EXPECT_TRUE(isClose(image.getPixelAt(x + 50, y + 98), gridColour));
            EXPECT_TRUE(isClose(image.getPixelAt(x + 4, y + 50), black));
            EXPECT_TRUE(isClose(image.getPixelAt(x + 50, y + 50), black));
        }
}

TEST(PianoRollSnapshot, NotesShowTheirVelocityHoverAndSelection)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ { 0.0, 0.25, 69, 0.0f }, { 0.0, 0.25, 67, 0.5f }, { 0.0, 0.25, 65, 1.0f },
                            { 0.5, 0.25, 65, 1.0f }, { 0.5, 0.25, 63, 0.5f } });
    h.sequencer().broadcaster.call();
    h.controller->selection = { 3, 4 };
    h.controller->hoveredIndex = 4;
    h.controller->changeBroadcaster.call();

    const auto image = snapshot(h.editor);
    struct Probe
    {
        const char* what;
        juce::Point<int> at;
        juce::Colour colour;
    };
    const Probe probes[] {
        { "velocity 0 is faint", { 50, 50 }, overBlack(noteFill, 0.2f) },
        { "velocity 0.5", { 50, 250 }, overBlack(noteFill, 0.6f) },
        { "velocity 1 is opaque", { 50, 450 }, noteFill },
        { "outline of an unselected note", { 1, 450 }, juce::Colour(0xffb4b4b4) },
        { "outline of a selected note", { 401, 450 }, juce::Colours::white },
        { "inside the selected note", { 450, 450 }, noteFill },
        { "hovered selected note: the hover fill", { 450, 650 }, overBlack(juce::Colour(0xffe682e6), 0.6f) },
        { "hovered selected note: the white outline", { 401, 650 }, juce::Colours::white },
        { "gap right of a note", { 199, 450 }, gridColour },
        { "empty cell", { 650, 450 }, black },
    };
    for (const auto& p : probes)
        EXPECT_TRUE(isClose(image.getPixelAt(p.at.x, p.at.y), p.colour)) << p.what;
}

TEST(PianoRollSnapshot, ThePlayingNoteGlowsWhiteAtThePlayPosition)
{
    PianoRollHarness h;
    // x 200 to 600 in row 64; the box is 399 x 99 pixels.
    h.pulses() = pulsesOf({ { 0.25, 0.5, 64, 1.0f } });
    h.sequencer().broadcaster.call();

    const auto idle = snapshot(h.editor);
    EXPECT_TRUE(isClose(idle.getPixelAt(399, 549), noteFill));

    auto& playHead = *h.sequencer().playHead;
    playHead.position = 0.5;
    playHead.state = Kesh::Sequencer::insideSpan;
    const auto playing = snapshot(h.editor);

    // The gradient's centre is at (q x width, height / 2) of the box, q = 0.5 here; it reaches the
    // note colour about 152 pixels away (at (q x width - 25, -100)).
    EXPECT_TRUE(isClose(playing.getPixelAt(399, 549), juce::Colours::white, 6));
    EXPECT_TRUE(isClose(playing.getPixelAt(220, 549), noteFill, 6));
    const auto between = playing.getPixelAt(320, 549);
    EXPECT_GT(between.getGreen(), noteFill.getGreen() + 20);
    EXPECT_LT(between.getGreen(), 235);

    // Past the note's end the play head lights nothing.
    playHead.position = 0.75;
    EXPECT_TRUE(isClose(snapshot(h.editor).getPixelAt(399, 549), noteFill));
}

TEST(PianoRollSnapshot, APatternPreviewDrawsFlatBoxesWithoutHighlight)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ { 0.25, 0.5, 64, 1.0f } });
    GUI::Plugins::VelorinArp::NotesDisplay preview(h.sequencer(), nullptr);
    h.editor.addAndMakeVisible(preview);
    preview.setBounds(0, 0, 800, 1100);
    h.sequencer().playHead->position = 0.5;
    h.sequencer().playHead->state = Kesh::Sequencer::insideSpan;

    const auto image = snapshot(h.editor);

    EXPECT_TRUE(isClose(image.getPixelAt(200, 550), noteFill));
    EXPECT_TRUE(isClose(image.getPixelAt(201, 501), noteFill));
    EXPECT_TRUE(isClose(image.getPixelAt(399, 549), noteFill));
}
} // namespace

namespace
{
// The grid is drawn from an image of its cells, copied back only along the cell edges: it must
// look exactly as the cells drawn one by one, also when the cells lie on fractional pixels.
TEST(PianoRollSnapshot, TheCachedGridLooksAsItsCellsDrawnOneByOne)
{
    for (const auto grid : { 16, 7, 128 })
    {
        SCOPED_TRACE(grid);
        PianoRollHarness h;
        h.editor.setSize(1000, 1000);
        h.roll->setBounds(0, 0, 1000, 1000);
        h.sequencer().grid = grid;
        ASSERT_TRUE(pumpUntil([&] { return h.roll->getGrid().getCells().size() == 11u * (size_t) grid; }));

        const auto cached = snapshot(h.editor);
        h.roll->getGrid().setCachedComponentImage(nullptr);
        const auto direct = snapshot(h.editor);

        auto differing = 0;
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1000; ++x)
                if (! isClose(cached.getPixelAt(x, y), direct.getPixelAt(x, y), 1))
                    ++differing;
        EXPECT_EQ(differing, 0);
    }
}
} // namespace
