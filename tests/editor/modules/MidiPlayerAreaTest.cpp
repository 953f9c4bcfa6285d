// The MIDI-file player area: its views follow the player state, user files are taken only as the
// player's rules allow, and the drop highlight always ends.
#include "editor/controls/Arrows.h"
#include "editor/modules/MidiPlayerArea.h"
#include "engine/midiplayer/ChoiceParam.h"
#include "engine/midiplayer/MidiFileReader.h"
#include "engine/product/state/State.h"
#include "tests/editor/support/PanelHost.h"
#include "tests/engine/midiplayer/MidiBytes.h"

namespace Kesh::Testing
{
namespace
{
using namespace GUI::Plugins::VelorinArp;
using ArpState = Audio::Plugins::VelorinArp::State;
using Gui::leftButton;
using Gui::mouseAt;

// The state is declared before the host and the area, which refer to it, and the temporary folder
// before all of them, so the files exist as long as the player could use them.
struct AreaFixture : ::testing::Test
{
    AreaFixture()
    {
        host.show(area);
        area.setBounds(0, 0, 450, 100);
    }

    // The choice holder shows one of two views, and the type of its content tells which: the
    // built-in list here, the label with a close button in the next helper.
    bool showsList() const { return dynamic_cast<MidiPlayer::FileChoice*>(area.choiceHolder.getContent()) != nullptr; }
    MidiPlayer::ChoiceLabelAndCloseButton* labelView() const
    {
        return dynamic_cast<MidiPlayer::ChoiceLabelAndCloseButton*>(area.choiceHolder.getContent());
    }
    // Both arrows must be present for true. A false result therefore also covers the case of only
    // one being shown.
    bool hasArrows() const
    {
        return area.nextHolder.getContent() != nullptr && area.previousHolder.getContent() != nullptr;
    }
    bool dimmed() const { return area.overlayHolder.getContent() != nullptr; }

    // Writes into the test's own folder and gives back the full file, whose path is what the
    // player keeps as the resource name.
    juce::File writeFile(const juce::String& name, const juce::MemoryBlock& bytes) const
    {
        auto file = temp / name;
        file.replaceWithData(bytes.getData(), bytes.getSize());
        return file;
    }

    // A single note, on at 0.0 and off at 1.0, which is enough for the reader to accept the bytes
    // as a MIDI file.
    juce::MemoryBlock song() const { return midiBytes({ { fileOn(0.0, 60), fileOff(1.0, 60) } }); }

    TempFolder temp;
    ArpState state;
    PanelHost<ArpState> host { state, 1000 };
    MidiPlayer::Area area { state.midiPlayer };
};

TEST_F(AreaFixture, BuiltInFilesShowTheListWithArrowsThatWrapAndTheScreenIsDimmedWhileNotTheInput)
{
    ASSERT_EQ(state.midiPlayer.resource.type, Resources::Binary) << "the first built-in file is chosen";
    EXPECT_TRUE(showsList());
    EXPECT_TRUE(hasArrows());
    EXPECT_TRUE(dimmed()) << "the keyboard is the input";

    auto choice = Sequencer::MidiPlayer::ChoiceParam::createConnector(state.midiPlayer);
    const auto last = (int) Sequencer::MidiPlayer::ChoiceParam(state.midiPlayer).getNames().size() - 1;
    // With a single file the first and the last would be the same, and wrapping could not be seen.
    ASSERT_GT(last, 0);
    auto* previous = dynamic_cast<PreviousArrowGeneric*>(area.previousHolder.getContent());
    ASSERT_NE(previous, nullptr);
    // The choice starts at index 0, so one step back has to land on the last index and one step
    // forward from there on 0 again.
    click(previous->toggle);
    EXPECT_EQ(choice.getIndex(), last) << "before the first is the last";
    auto* next = dynamic_cast<NextArrowGeneric*>(area.nextHolder.getContent());
    click(next->toggle);
    EXPECT_EQ(choice.getIndex(), 0) << "after the last is the first";
    EXPECT_EQ(host.steps(), (std::vector<std::string> { "Prev", "Next" }));

    // The flag is written directly, without a click, so the overlay has to follow it on a tick in
    // both directions.
    state.midiPlayer.active = true;
    waitTicks();
    EXPECT_FALSE(dimmed());
    state.midiPlayer.active = false;
    waitTicks();
    ASSERT_TRUE(dimmed());

    // The overlay lets every click through to the controls under it.
    bool self = true, children = true;
    // Both flags start as true, so a false afterwards must come from the overlay.
    area.overlayHolder.getContent()->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self || children);
    // The area sits at 0, 0 in the host, so a point in the area's coordinates can be used in the
    // host without conversion.
    const auto playCentre = area.playButton.getBounds().getCentre();
    EXPECT_EQ(host.getComponentAt(playCentre), &area.playButton.button.toggle);
    click(area.playButton.button.toggle);
    EXPECT_FALSE(state.midiPlayer.playing.load());
}

TEST_F(AreaFixture, AUsersFileShowsTheLabelWithoutArrowsAndTheCloseButtonReturnsToTheFirstBuiltInFile)
{
    auto choice = Sequencer::MidiPlayer::ChoiceParam::createConnector(state.midiPlayer);
    // Index 2 is chosen on purpose: after closing the user's file, a return to 0 can then be told
    // from a return to the earlier choice.
    choice.setIndex(2);
    area.loadFile(writeFile("Groove.mid", song())); // what the chooser's completion does
    waitTicks();
    EXPECT_EQ(state.midiPlayer.resource.type, Resources::SharedBinary);
    ASSERT_NE(labelView(), nullptr);
    EXPECT_FALSE(hasArrows());
    // The view shows the bare name, without folder and extension, although the player keeps the
    // full path.
    EXPECT_EQ(labelView()->label.label.getText(), "Groove");

    // Bug: the name followed the choice's value, which a user's file leaves at 0, so a second
    // user's file kept the first one's name.
    area.loadFile(writeFile("Second Groove.mid", song()));
    waitTicks();
    // The view is looked up again after the second load, because the holder may have replaced it.
    ASSERT_NE(labelView(), nullptr);
    EXPECT_EQ(labelView()->label.label.getText(), "Second Groove");

    // Closing has to undo all of the import's effects on the area: the resource type, the choice,
    // the list view and the arrows.
    click(labelView()->closeButton.toggle);
    waitTicks();
    EXPECT_EQ(state.midiPlayer.resource.type, Resources::Binary);
    EXPECT_EQ(choice.getIndex(), 0) << "the first file, not the one chosen before the import";
    EXPECT_TRUE(showsList());
    EXPECT_TRUE(hasArrows());
}

TEST_F(AreaFixture, APlayerWithoutAFileShowsTheLabelView)
{
    // An empty resource is not of the built-in type, so the area treats it like a user's file: the
    // label view and no arrows.
    state.midiPlayer.resource = {};
    waitTicks();
    EXPECT_NE(labelView(), nullptr);
    EXPECT_FALSE(hasArrows());
}

// Bug: a drop handed any file to the player and a drop of several files was not defined.
TEST_F(AreaFixture, DropsTakeOnlyTheFirstFileAndOnlyWhatThePlayerAcceptsAndAlwaysEndTheHighlight)
{
    const auto good = writeFile("First.mid", song());
    const auto second = writeFile("Second.midi", song());
    // Holds valid MIDI bytes, so only its extension can be the reason for refusing it. The next
    // file is the opposite, with a good extension and bad contents.
    const auto text = writeFile("Notes.txt", song());
    const auto broken = writeFile("Broken.mid", juce::MemoryBlock("not a MIDI file", 15));
    // One byte above the limit. The second argument fills the block with zeros.
    juce::MemoryBlock huge(Sequencer::MidiPlayer::maxFileSize + 1, true);
    const auto tooLarge = writeFile("Huge.mid", huge);

    struct Case
    {
        const char* name;
        juce::StringArray files;
        juce::String taken; // empty: the state stays as it was
    };
    const Case cases[] {
        { "not a MIDI extension", { text.getFullPathName() }, {} },
        { "not a MIDI file", { broken.getFullPathName() }, {} },
        { "too large", { tooLarge.getFullPathName() }, {} },
        { "the first of several", { good.getFullPathName(), second.getFullPathName() }, good.getFullPathName() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Puts a built-in file back before each case, so a file taken in one case cannot pass for
        // the result of the next.
        Sequencer::MidiPlayer::ChoiceParam::createConnector(state.midiPlayer).setIndex(1);
        const auto before = state.midiPlayer.resource;

        // The area shows interest even in files it will refuse. The rules are applied at the drop,
        // not while dragging.
        EXPECT_TRUE(area.isInterestedInFileDrag(c.files));
        area.fileDragEnter(c.files, 10, 10);
        ASSERT_TRUE(area.isDragging);
        // The pixel is taken while the highlight is on and compared after the drop, so the test
        // sees the repaint and not only the flag.
        const auto highlighted = snapshot(host).getPixelAt(5, 5);
        // The drop is handled within this call, and the checks below follow without waiting for a
        // tick.
        area.filesDropped(c.files, 10, 10);

        EXPECT_FALSE(area.isDragging) << "the highlight ends";
        EXPECT_NE(snapshot(host).getPixelAt(5, 5), highlighted);
        // A refused file must leave the earlier resource in place, neither cleared nor half
        // replaced, so both its type and its name are compared.
        if (c.taken.isEmpty())
        {
            EXPECT_EQ(state.midiPlayer.resource.type, before.type);
            EXPECT_EQ(state.midiPlayer.resource.name, before.name);
        }
        else
        {
            EXPECT_EQ(state.midiPlayer.resource.type, Resources::SharedBinary);
            // With two files dropped, only the path of the first may arrive. The second is valid
            // too, so it is ignored for its position and not for its contents.
            EXPECT_EQ(state.midiPlayer.resource.name, c.taken);
        }
    }
}
} // namespace
} // namespace Kesh::Testing
