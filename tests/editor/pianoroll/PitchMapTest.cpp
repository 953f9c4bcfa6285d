/*
 * Checks the column of labels that names the eleven visible pitch rows, from row 69 at the top to
 * row 59 at the bottom. The tests fill a GUIMapping by hand, fire its broadcaster and read the
 * labels back through the holder, which swaps in a newly built map on each call. Layout and
 * colours are checked on the same fixture, whose 1100-pixel height gives each row 100 pixels.
 */
#include "editor/pianoroll/PitchMap.h"
#include "tests/editor/pianoroll/EditorStub.h"

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;
using Kesh::Audio::Plugins::VelorinArp::GUIMapping;
using Kesh::GUI::Plugins::VelorinArp::PitchMapHolder;

// Gives the label texts in box order, which is top row first, so index 0 is row 69 and index 5 is
// the middle row 64.
std::vector<juce::String> labelsOf(const PitchMapHolder& holder)
{
    std::vector<juce::String> texts;
    for (const auto& box : holder.getPitchMap()->boxes)
        texts.push_back(box->label.getText());
    return texts;
}

struct PitchMapTest : ::testing::Test
{
    PitchMapTest()
    {
        editor.addAndMakeVisible(holder);
        holder.setBounds(0, 0, 45, 1100);
    }

    // Sets the first notes of rows as the engine's chord map gives them, then publishes it.
    void publish(std::initializer_list<std::pair<int, std::vector<int>>> rows)
    {
        // Rows left out of the list must count as unmapped, so a count from an earlier publication
        // may not survive.
        for (auto& row : mapping.rows)
            row.count = 0;
        for (const auto& [row, notes] : rows)
        {
            auto& target = mapping.rows[(size_t) row];
            target.count = (int) notes.size();
            for (size_t i = 0; i < notes.size(); ++i)
                target.notes[i] = notes[i];
        }
        // The tests read the labels straight after this call without pumping messages, so the
        // rebuild has to happen inside it.
        mapping.broadcaster.call();
    }

    PatternState state;
    EditorStub editor { state };
    GUIMapping mapping;
    // Takes the mapping by reference, so it is declared after it and is destroyed first.
    PitchMapHolder holder { mapping };
};

TEST_F(PitchMapTest, WithoutHeldNotesEveryRowShowsItsOffsetFromTheMiddle)
{
    const std::vector<juce::String> offsets { "5", "4", "3", "2", "1", "0", "-1", "-2", "-3", "-4", "-5" };
    EXPECT_EQ(labelsOf(holder), offsets);
}

TEST_F(PitchMapTest, MappedRowsShowTheirFirstNoteWithFlatsAndMiddleCAsC3)
{
    // Row 67 holds two notes and shows only the first, 72, as C4. Row 61 holds 200, which is
    // beyond the MIDI range of 0 to 127, and shows an empty label instead of its offset -3. Rows
    // 69, 68, 60 and 59 are unmapped and keep their offsets.
    publish({ { 64, { 60 } }, { 65, { 64 } }, { 66, { 67 } }, { 67, { 72, 76 } }, { 63, { 63 } }, { 62, { 70 } },
              { 61, { 200 } } });

    const std::vector<juce::String> expected { "5", "4", "C4", "G3", "E3", "C3", "Eb3", "Bb3", "", "-4", "-5" };
    EXPECT_EQ(labelsOf(holder), expected);
}

TEST_F(PitchMapTest, EachPublicationBuildsANewMapThatReplacesTheOld)
{
    // A SafePointer turns null when its component is deleted, so it proves that the old map is
    // gone, where a raw pointer would dangle.
    juce::Component::SafePointer<juce::Component> first = holder.getPitchMap();
    publish({ { 69, { 48 } } });

    EXPECT_EQ(first, nullptr);
    ASSERT_NE(holder.getPitchMap(), nullptr);
    EXPECT_EQ(holder.getPitchMap()->getParentComponent()->getBounds(), holder.getLocalBounds());
    EXPECT_EQ(labelsOf(holder).front(), "C2");
}

TEST_F(PitchMapTest, TheBoxesStandBesideTheRowsWithWhiteUnclickableLabels)
{
    const auto& boxes = holder.getPitchMap()->boxes;
    ASSERT_EQ(boxes.size(), 11u);
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        EXPECT_EQ(boxes[i]->getBoundsInParent(), juce::Rectangle<int>(0, (int) i * 100, 45, 100)) << i;
        EXPECT_EQ(boxes[i]->label.getBounds(), boxes[i]->getLocalBounds());
        EXPECT_EQ(boxes[i]->label.colour, juce::Colours::white);
        EXPECT_FLOAT_EQ(boxes[i]->label.fontHeight, 0.02f);
        EXPECT_EQ(boxes[i]->label.font.getTypefaceName(), "Orbitron");
        // Both start as true so that the checks below fail unless the getter writes false.
        bool self = true, children = true;
        boxes[i]->label.getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self);
        EXPECT_FALSE(children);
    }
}

TEST_F(PitchMapTest, EachBoxIsOutlinedInTheFrameColour)
{
    // The holder sits at the editor's origin, so image and holder coordinates agree. The pixels
    // probe the middle box, which covers y 500 to 599 and x 0 to 44; (22, 520) lies inside it,
    // clear of the outline.
    const auto image = snapshot(editor);
    const juce::Colour frame { 0xff785078 };
    // The outline runs one pixel in from each box's edges, two pixels thick.
    EXPECT_TRUE(isClose(image.getPixelAt(1, 550), frame));
    EXPECT_TRUE(isClose(image.getPixelAt(43, 550), frame));
    EXPECT_TRUE(isClose(image.getPixelAt(22, 501), frame));
    EXPECT_TRUE(isClose(image.getPixelAt(22, 598), frame));
    EXPECT_FALSE(isClose(image.getPixelAt(22, 520), frame));
}
} // namespace
