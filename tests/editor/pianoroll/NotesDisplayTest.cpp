/*
 * Checks how the piano roll's components follow the pattern, the grid division and the play head.
 * Tests of the notes change the pulses and call the sequencer's broadcaster, then compare the
 * areas' bounds and identity. Grid and play head changes are picked up while the message loop
 * runs, so those tests pump it until the result shows. The repaint tests put a RepaintRecorder on
 * the editor and compare the recorded areas with the boxes' bounds. The roll is 800 by 1100 pixels
 * with 11 rows of 100, so a time of 0.125 is 100 pixels wide.
 */
#include "editor/pianoroll/NotesDisplay.h"
#include "tests/editor/pianoroll/PianoRollHarness.h"
#include "tests/support/MessageLoop.h"

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;
using Kesh::GUI::Plugins::VelorinArp::GridBox;
using Kesh::GUI::Plugins::VelorinArp::NoteBox;
using Kesh::GUI::Plugins::VelorinArp::NoteBoxDisplay;
using Kesh::GUI::Plugins::VelorinArp::NoteDisplayArea;
using Kesh::GUI::Plugins::VelorinArp::NotesDisplay;

// Every repaint that reaches the top component, in its coordinates.
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint(juce::Graphics&) override {}
    // JUCE calls this when the whole component is repainted, and invalidate() for a part of it.
    // Returning false from either stops the repaint from going further up.
    bool invalidateAll() override
    {
        all = true;
        return false;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.add(area);
        return false;
    }
    void releaseResources() override {}

    juce::RectangleList<int> areas;
    bool all = false;
};

// Plain pointers, so that tests can check that the same objects survived a change and not just
// equal ones.
std::vector<const NoteDisplayArea*> areasOf(const NotesDisplay& display)
{
    std::vector<const NoteDisplayArea*> result;
    for (const auto& area : display.getAreas())
        result.push_back(area.get());
    return result;
}

// Converted to the editor's coordinates, the ones in which RepaintRecorder receives its areas.
juce::Rectangle<int> boxBounds(PianoRollHarness& h, size_t index)
{
    auto& box = h.roll->getNotesDisplay().getAreas()[index]->getBox();
    return h.editor.getLocalArea(&box, box.getLocalBounds());
}

TEST(NotesDisplay, APatternChangeAddsOrDeletesOnlyTheDifferenceAndMovesWhatChanged)
{
    PianoRollHarness h;
    auto& display = h.roll->getNotesDisplay();
    h.pulses() = pulsesOf({ cell(0, 64), cell(1, 64), cell(2, 64) });
    h.sequencer().broadcaster.call();
    const auto three = areasOf(display);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[1]->getBoundsInParent(), juce::Rectangle<int>(100, 500, 100, 100));

    h.pulses().push_back(pulsesOf({ cell(5, 60) })[0]);
    // Moves the second pulse in place: 0.5 of 800 pixels puts it at x = 400, while its area stays
    // the same object.
    h.pulses()[1].time.start = 0.5;
    h.sequencer().broadcaster.call();
    const auto four = areasOf(display);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(std::vector<const NoteDisplayArea*>(four.begin(), four.begin() + 3), three);
    EXPECT_EQ(four[1]->getBoundsInParent(), juce::Rectangle<int>(400, 500, 100, 100));
    EXPECT_EQ(four[3]->getBoundsInParent(), juce::Rectangle<int>(500, 900, 100, 100));

    // Shrinking drops areas from the end, so the first one survives.
    h.pulses().resize(1);
    h.sequencer().broadcaster.call();
    EXPECT_EQ(areasOf(display), std::vector<const NoteDisplayArea*> { three[0] });
}

TEST(NotesDisplay, APulseTooShortToSeeIsShownTwoPixelsWide)
{
    PianoRollHarness h;
    // At 800 pixels these are 0.4 and 1 pixel wide, both below the minimum of two.
    h.pulses() = pulsesOf({ { 0.5, 0.0005, 64 }, { 0.25, 0.00125, 65 } });
    h.sequencer().broadcaster.call();

    const auto& areas = h.roll->getNotesDisplay().getAreas();
    EXPECT_EQ(areas[0]->getBoundsInParent(), juce::Rectangle<int>(400, 500, 2, 100));
    EXPECT_EQ(areas[1]->getBoundsInParent(), juce::Rectangle<int>(200, 400, 2, 100));
}

TEST(NotesDisplay, APasteThatGivesThePatternANewPlayHeadRebuildsTheBoxesOnIt)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(0, 64, 4) });
    h.sequencer().broadcaster.call();
    // A SafePointer turns null when its component is deleted, which shows below that the area was
    // replaced and not updated.
    juce::Component::SafePointer<NoteDisplayArea> before = h.roll->getNotesDisplay().getAreas()[0].get();

    Kesh::Sequencer::makePlayHead(h.sequencer().playHead);
    h.sequencer().broadcaster.call();

    auto& box = dynamic_cast<NoteBox&>(h.roll->getNotesDisplay().getAreas()[0]->getBox());
    EXPECT_EQ(before, nullptr);
    // Drives the new play head. The note covers 0 to 0.5, so the rebuilt box lights up only if it
    // follows this object and not the former one.
    h.sequencer().playHead->position = 0.25;
    h.sequencer().playHead->state = Kesh::Sequencer::insideSpan;
    EXPECT_TRUE(pumpUntil([&] { return box.isPlaying(); }));
}

TEST(NotesDisplay, WithoutAControllerTheBoxesAreReadOnly)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(2, 64, 2) });
    // The null controller is what makes the display read-only: its boxes are not NoteBox objects
    // and have no child components.
    NotesDisplay preview(h.sequencer(), nullptr);
    h.editor.addAndMakeVisible(preview);
    preview.setBounds(0, 0, 800, 1100);

    ASSERT_EQ(preview.getAreas().size(), 1u);
    auto& box = preview.getAreas()[0]->getBox();
    EXPECT_EQ(dynamic_cast<NoteBox*>(&box), nullptr);
    EXPECT_EQ(box.getNumChildComponents(), 0);
}

TEST(Grid, ChangingTheDivisionDeletesOrAddsCellsAtTheEnd)
{
    PianoRollHarness h;
    auto& grid = h.roll->getGrid();
    // 8 columns in 11 rows. Cells are numbered row by row, so with 4 columns cell 5 is the second
    // in the second row, at (200, 100).
    ASSERT_EQ(grid.getCells().size(), 88u);
    const auto* first = grid.getCells()[0].get();

    h.sequencer().grid = 4;
    ASSERT_TRUE(pumpUntil([&] { return grid.getCells().size() == 44u; }));
    EXPECT_EQ(grid.getCells()[0].get(), first);
    EXPECT_EQ(grid.getCells()[5]->getBoundsInParent(), juce::Rectangle<int>(200, 100, 200, 100));

    h.sequencer().grid = 16;
    ASSERT_TRUE(pumpUntil([&] { return grid.getCells().size() == 176u; }));
    EXPECT_EQ(grid.getCells()[0].get(), first);
    EXPECT_EQ(grid.getCells()[17]->getBoundsInParent(), juce::Rectangle<int>(50, 100, 50, 100));
    // 175 = 10 * 16 + 15: the last column of the last row.
    EXPECT_EQ(grid.getCells()[175]->getBoundsInParent(), juce::Rectangle<int>(750, 1000, 50, 100));
}

TEST(Grid, CellStrokesFollowTheCellWidthRelativeToTheEditor)
{
    // The editor is 800 wide: cells of 100, 25 and 12.5 pixels are 0.125, 0.031 and 0.016 of it.
    struct Case
    {
        int grid;
        float stroke;
    };
    // The factors are the DefaultStroke, ThinStroke and ThinnerStroke values of EditorStub, times
    // the editor's width: 2.4, 1.6 and 1.04 pixels.
    for (const auto c : { Case { 8, 0.003f * 800 }, Case { 32, 0.002f * 800 }, Case { 64, 0.0013f * 800 } })
    {
        PianoRollHarness h;
        h.sequencer().grid = c.grid;
        ASSERT_TRUE(pumpUntil([&] { return h.roll->getGrid().getCells().size() == 11u * (size_t) c.grid; }));
        EXPECT_FLOAT_EQ(h.roll->getGrid().getCells()[0]->stroke, c.stroke) << c.grid;
    }
}

TEST(NotePlayHead, TheHighlightMovesFromNoteToNoteAndGoesOffWhenTheTransportStops)
{
    PianoRollHarness h;
    // The notes cover 0 to 0.25 and 0.25 to 0.5, so 0.1 falls in the first and 0.3 in the second.
    h.pulses() = pulsesOf({ cell(0, 64, 2), cell(2, 64, 2) });
    h.sequencer().broadcaster.call();
    const auto& areas = h.roll->getNotesDisplay().getAreas();
    auto& first = dynamic_cast<NoteBox&>(areas[0]->getBox());
    auto& second = dynamic_cast<NoteBox&>(areas[1]->getBox());
    auto& playHead = *h.sequencer().playHead;

    playHead.position = 0.1;
    playHead.state = Kesh::Sequencer::insideSpan;
    ASSERT_TRUE(pumpUntil([&] { return first.isPlaying(); }));
    EXPECT_FALSE(second.isPlaying());

    playHead.position = 0.3;
    ASSERT_TRUE(pumpUntil([&] { return second.isPlaying(); }));
    EXPECT_FALSE(first.isPlaying());

    // The position stays at 0.3, inside the second note, so the state alone has to turn the
    // highlight off.
    playHead.state = Kesh::Sequencer::outsideSpan;
    ASSERT_TRUE(pumpUntil([&] { return ! second.isPlaying(); }));
    EXPECT_FALSE(first.isPlaying());
}

TEST(NotePlayHead, ATickRepaintsOnlyTheNotesThePositionEntersOrLeaves)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(0, 64, 2), cell(2, 64, 2), cell(4, 60, 4) });
    h.sequencer().broadcaster.call();
    // JUCE drops the repaints of an invisible component, so without this the recorder would get
    // nothing.
    h.editor.setVisible(true);
    auto* recorder = new RepaintRecorder;
    // The editor takes ownership of the recorder and repaints itself as a whole on getting it,
    // which is why the flag is cleared next.
    h.editor.setCachedComponentImage(recorder);
    recorder->all = false;
    auto& playHead = *h.sequencer().playHead;

    playHead.position = 0.1;
    playHead.state = Kesh::Sequencer::insideSpan;
    ASSERT_TRUE(pumpUntil([&] { return ! recorder->areas.isEmpty(); }));
    // Gives further ticks time to run, so that a surplus repaint would be recorded too.
    pumpMessages(30);
    EXPECT_FALSE(recorder->all);
    EXPECT_EQ(recorder->areas.getBounds(), boxBounds(h, 0));

    recorder->areas.clear();
    playHead.position = 0.3;
    // Waits for two areas, the note that was left and the one that was entered.
    ASSERT_TRUE(pumpUntil([&] { return recorder->areas.getNumRectangles() >= 2; }));
    pumpMessages(30);
    juce::RectangleList<int> expected;
    expected.add(boxBounds(h, 0));
    expected.add(boxBounds(h, 1));
    // The third note lies four rows lower, so a repaint of it would stretch these bounds.
    EXPECT_EQ(recorder->areas.getBounds(), expected.getBounds());
    EXPECT_FALSE(recorder->areas.intersectsRectangle(boxBounds(h, 2)));

    // Deletes the recorder, so the pointer must not be used after this.
    h.editor.setCachedComponentImage(nullptr);
}

// A pulse whose velocity changes in place (an undo, a paste) keeps its rectangle; its box must
// still be drawn again.
TEST(NotesDisplay, AChangeNotificationRepaintsABoxWhoseVelocityChangedInPlace)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(0, 64), cell(2, 64) });
    h.sequencer().broadcaster.call();
    h.editor.setVisible(true);
    snapshot(h.editor);
    auto* recorder = new RepaintRecorder;
    h.editor.setCachedComponentImage(recorder);
    recorder->all = false;

    h.pulses()[1].event.velocity = 0.3f;
    h.sequencer().broadcaster.call();

    // Read without pumping the message loop: the repaint has to come from within the broadcaster's
    // call.
    EXPECT_EQ(recorder->areas.getBounds(), boxBounds(h, 1));
    h.editor.setCachedComponentImage(nullptr);
}

TEST(NotesDisplay, AVelocityChangeRepaintsOnlyTheSelectedNotes)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(0, 64), cell(2, 64), cell(4, 64) });
    h.sequencer().broadcaster.call();
    // The selection holds pulse indices, so this is the third note.
    h.controller->selection = { 2 };
    h.editor.setVisible(true);
    auto* recorder = new RepaintRecorder;
    h.editor.setCachedComponentImage(recorder);
    recorder->all = false;

    // No pulse changes here; the call alone has to bring about the repaint of the selected box.
    h.controller->repaintBroadcaster.call();

    EXPECT_FALSE(recorder->all);

    EXPECT_EQ(recorder->areas.getBounds(), boxBounds(h, 2));
    h.editor.setCachedComponentImage(nullptr);
}
} // namespace
