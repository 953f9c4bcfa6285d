#include "editor/mapping/InternalNoteSlider.h"
#include "editor/mapping/MapPopup.h"
#include "framework/pitch/Manager.h"
#include "framework/pitch/NoteParam.h"
#include "tests/editor/support/ProductEditorHost.h"
#include "tests/gui/support/GuiTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::Testing;
using Kesh::GUI::Plugins::VelorinArp::Modules::MapPopup;

struct MappingPopup : ::testing::Test
{
    MappingPopup() { host.shell->setSize(1000, 1000); }

    Kesh::GUI::Plugins::VelorinArp::Modules::ArpHeader& header() const { return host.main().header; }
    MapPopup* popup() const { return dynamic_cast<MapPopup*>(header().mappingPopup.getContent()); }
    Kesh::Audio::Plugins::VelorinArp::MIDIMap& map() const { return host.state().midiMap; }

    MapPopup& open()
    {
        click(header().mapButton.button.toggle);
        waitTicks();
        if (popup() == nullptr)
            throw std::logic_error("the mapping popup did not open");
        return *popup();
    }

    std::vector<int> notes() const
    {
        std::vector<int> result;
        for (const auto& assignment : map().assignments)
            result.push_back(assignment.note.load());
        return result;
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> result;
        for (auto& assignment : map().assignments)
            result.push_back(Kesh::Pitch::NoteParam(assignment.note).getCurrentText().toStdString());
        return result;
    }

    // A note-on played on a keyboard, through the engine.
    void play(int note)
    {
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8) 90), 10);
        host.processBlock(256, midi);
        played = midi;
    }

    ProductEditorHost host;
    juce::MidiBuffer played;
};

TEST_F(MappingPopup, TheMapButtonOpensItOverTheEditorAtTheNextTickAndTheBackdropClosesIt)
{
    const auto before = snapshot(*host.shell);
    auto& popupHost = header().mappingPopup;

    click(header().mapButton.button.toggle);
    EXPECT_TRUE(host.state().uiState.mappingShown);
    EXPECT_EQ(popup(), nullptr);
    waitTicks();
    ASSERT_NE(popup(), nullptr);

    // Over the editor, from 15 % to 45 % of its height and 1 % beyond both sides.
    EXPECT_EQ(popupHost.getParentComponent(), &host.editor());
    EXPECT_EQ(popupHost.getBounds(), juce::Rectangle<int>(-10, 150, 1020, 300));
    auto* backdrop = popupHost.getBackdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getBounds(), host.editor().getLocalBounds());

    // The backdrop halves what lies behind; the popup's own picture lies over it.
    const auto shown = snapshot(*host.shell);
    const auto dimmedBy = [&](juce::Point<int> p) {
        return shown.getPixelAt(p.x, p.y).getBrightness() / juce::jmax(0.001f, before.getPixelAt(p.x, p.y).getBrightness());
    };
    EXPECT_NEAR(dimmedBy({ 500, 800 }), 0.5f, 0.05f);
    EXPECT_NEAR(dimmedBy({ 40, 20 }), 0.5f, 0.05f);
    EXPECT_FALSE(isClose(shown.getPixelAt(500, 300), before.getPixelAt(500, 300).withMultipliedBrightness(0.5f), 4));
    // A click on the popup's own background stays there.
    EXPECT_EQ(host.editor().getComponentAt(500, 430), popup());

    backdrop->mouseDown(Gui::mouseAt(*backdrop, { 500.0f, 800.0f }, Gui::leftButton));
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(host.state().uiState.mappingShown);
    EXPECT_EQ(popupHost.getBackdrop(), nullptr);
    waitTicks();
    EXPECT_EQ(popup(), nullptr);
    // One of the button's "off" pictures (the pointer is still over it).
    EXPECT_EQ(header().mapButton.button.display.getCurrentIndex() % 2, 1);

    // A further click opens a fresh one; a second click on the button closes it.
    open();
    click(header().mapButton.button.toggle);
    waitTicks();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(host.steps().empty());
}

TEST_F(MappingPopup, TwoClicksOnTheButtonWithinOneTickChangeNothing)
{
    click(header().mapButton.button.toggle);
    click(header().mapButton.button.toggle);
    waitTicks();
    EXPECT_FALSE(host.state().uiState.mappingShown);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(MappingPopup, PadsClearAndTheTwoButtonsResetOrClearEverySlot)
{
    auto& mapping = open();
    ASSERT_EQ(mapping.padRow.pads.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(mapping.padRow.getPad(i).number.getText(), "Pattern " + juce::String(i + 1));

    // Note names with middle C as C4: the defaults read C1 to C2 on the white keys, on the pads too.
    EXPECT_EQ(texts(), (std::vector<std::string> { "C1", "D1", "E1", "F1", "G1", "A1", "B1", "C2" }));
    EXPECT_EQ(mapping.padRow.getPad(7).noteSlider.slider.label.getText(), "C2");

    click(mapping.padRow.getPad(2).clearButton.button.toggle);
    EXPECT_EQ(notes(), (std::vector<int> { 24, 26, -1, 29, 31, 33, 35, 36 }));
    // A cleared slot is no longer switched by its note.
    play(28);
    EXPECT_EQ(host.state().livePatterns.live.slots.live->current.load(), 0);

    click(mapping.clearAllButton.button.toggle);
    EXPECT_EQ(notes(), std::vector<int>(8, -1));
    EXPECT_EQ(texts(), std::vector<std::string>(8, "--"));
    waitTicks();
    EXPECT_EQ(mapping.padRow.getPad(0).noteSlider.slider.label.getText(), "--");

    click(mapping.resetAllButton.button.toggle);
    EXPECT_EQ(notes(), (std::vector<int> { 24, 26, 28, 29, 31, 33, 35, 36 }));
}

TEST_F(MappingPopup, LearnArmsOnePadAtATimeAndTheNextNoteGoesToItAlone)
{
    auto& mapping = open();
    auto& learn2 = mapping.padRow.getPad(2).learnButton.button.toggle;
    auto& learn6 = mapping.padRow.getPad(6).learnButton.button.toggle;
    auto& learn3 = mapping.padRow.getPad(3).learnButton.button.toggle;

    click(learn2);
    click(learn6);
    waitTicks();
    EXPECT_FALSE(map().learn.isLearning(2));
    EXPECT_TRUE(map().learn.isLearning(6));

    // Slot 5 holds the note already: learning it for slot 6 takes it away from slot 5.
    play(33);
    EXPECT_TRUE(played.isEmpty()); // the engine kept the learned note to itself
    waitTicks();
    waitTicks();
    EXPECT_EQ(notes(), (std::vector<int> { 24, 26, 28, 29, 31, -1, 33, 36 }));
    EXPECT_FALSE(map().learn.state.learning.load());
    // One of its "off" pictures again.
    EXPECT_EQ(mapping.padRow.getPad(6).learnButton.button.display.getCurrentIndex() % 2, 1);

    click(learn3);
    play(24);
    waitTicks();
    waitTicks();
    EXPECT_EQ(notes(), (std::vector<int> { -1, 26, 28, 24, 31, -1, 33, 36 }));
}

TEST_F(MappingPopup, ClosingThePopupDisarmsALearnThatIsStillArmed)
{
    auto& mapping = open();
    click(mapping.padRow.getPad(4).learnButton.button.toggle);
    ASSERT_TRUE(map().learn.state.learning.load());

    click(header().mapButton.button.toggle);
    waitTicks();
    ASSERT_EQ(popup(), nullptr);
    EXPECT_FALSE(map().learn.state.learning.load());

    // The next note is played as a note, and no slot changes.
    const auto before = notes();
    play(60);
    waitTicks();
    EXPECT_EQ(notes(), before);
    EXPECT_EQ(map().learn.state.learnedNote.load(), -1);
}

TEST_F(MappingPopup, ANoteCapturedJustBeforeTheCloseIsStillAssigned)
{
    auto& mapping = open();
    click(mapping.padRow.getPad(1).learnButton.button.toggle);
    // The engine took the note; the editor has not polled it yet.
    play(72);
    host.state().uiState.mappingShown = false;
    waitTicks();
    waitTicks();
    ASSERT_EQ(popup(), nullptr);
    EXPECT_EQ(notes()[1], 72);
}

TEST_F(MappingPopup, ANoteTypedIntoAPadMapsItsSlot)
{
    auto& pad = open().padRow.getPad(3).noteSlider.slider;
    pad.mouseDoubleClick(Gui::mouseAt(pad.slider, { 5.0f, 5.0f }, Gui::leftButton, 2));
    auto* field = pad.label.getEditor();
    ASSERT_NE(field, nullptr);
    field->setText("C-1");
    field->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    pumpMessages(20);
    EXPECT_EQ(notes()[3], 0);
    waitTicks();
    EXPECT_EQ(pad.label.getText(), "C-1");
    // The slot now switches on that note.
    play(0);
    EXPECT_EQ(host.state().livePatterns.live.slots.live->current.load(), 3);
}

TEST_F(MappingPopup, ClicksOnItsBackgroundNeverReachThePianoRoll)
{
    auto& mapping = open();
    bool self = false, children = false;
    mapping.getInterceptsMouseClicks(self, children);
    EXPECT_TRUE(self && children);
    const auto steps = host.steps();
    mapping.mouseDown(Gui::mouseAt(mapping, { 300.0f, 100.0f }, Gui::leftButton));
    mapping.mouseUp(Gui::mouseAt(mapping, { 300.0f, 100.0f }));
    EXPECT_EQ(host.steps(), steps);
    EXPECT_NE(popup(), nullptr);
}

// The note pad's surface on its own, in an editor stand-in.
struct NotePad : ::testing::Test
{
    NotePad()
    {
        host.show(slider);
        Kesh::Pitch::Manager::getInstance().middleC4 = true;
        Kesh::Pitch::Manager::getInstance().showNoteNames = true;
    }

    // Types the text into the pad's field and confirms it with Return.
    void type(const juce::String& text)
    {
        slider.mouseDoubleClick(Gui::mouseAt(slider.slider, { 5.0f, 5.0f }, Gui::leftButton, 2));
        auto* field = slider.label.getEditor();
        ASSERT_NE(field, nullptr);
        field->setText(text);
        field->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        pumpMessages(20);
        ASSERT_EQ(slider.label.getEditor(), nullptr);
    }

    Kesh::CopyableAtomic<int> note { 40 };
    Gui::NoState undoState;
    PanelHost<Gui::NoState> host { undoState, 500 };
    Kesh::GUI::Plugins::VelorinArp::InternalNoteSlider slider {
        Kesh::Parameters::Connector(std::make_shared<Kesh::Pitch::NoteParam>(note))
    };
};

TEST_F(NotePad, ATypedNoteReadsBackAsThePadShowsIt)
{
    struct Case
    {
        const char* typed;
        bool middleC4;
        int expected;
    };
    const Case cases[] = {
        { "60", true, 60 },  { "200", true, 127 }, { "C4", true, 60 },    { "C3", false, 60 },
        { "D#4", true, 63 }, { "Eb4", true, 63 },  { "C-1", true, 0 },    { "B-1", true, 11 },
        { "C-2", false, 0 }, { "G9", true, 127 },  { "D##4", true, 40 },  { "xyz", true, 40 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        note.store(40);
        Kesh::Pitch::Manager::getInstance().middleC4 = c.middleC4;
        type(c.typed);
        EXPECT_EQ(note.load(), c.expected);
        waitTicks();
        // What the pad shows reads back to the same note.
        if (note.load() != 40)
        {
            // The preferences were switched behind the label's back.
            slider.label.refresh();
            const auto shown = slider.label.getText();
            type(shown);
            EXPECT_EQ(note.load(), c.expected) << shown;
        }
    }
}

TEST_F(NotePad, DraggingToTheBottomShowsNoNoteAndTheTopIs127)
{
    const auto drag = [this](float toY) {
        auto& surface = slider.slider;
        const juce::Point<float> start { 10.0f, (float) surface.getHeight() / 2.0f };
        surface.mouseDown(Gui::mouseAt(surface, start, Gui::leftButton));
        surface.mouseDrag(Gui::mouseAt(surface, { 10.0f, toY }, Gui::leftButton, 1, start));
        surface.mouseUp(Gui::mouseAt(surface, { 10.0f, toY }, {}, 1, start));
    };
    drag(5000.0f);
    EXPECT_EQ(note.load(), -1);
    waitTicks();
    EXPECT_EQ(slider.label.getText(), "--");

    drag(-5000.0f);
    EXPECT_EQ(note.load(), 127);
    waitTicks();
    EXPECT_EQ(slider.label.getText(), "G9");
}
} // namespace
