/*
 * Tests the row of eight pattern previews in a full editor: clicks that request a slot, copy and
 * paste by held letter or menu, outlines, miniatures and the link to the piano roll. A click only
 * leaves a slot number in the state; the engine takes it in an audio block, and the editor follows
 * on a later timer tick. Cases therefore press, process a block and wait for ticks, in that order,
 * and look in between to see what must not have changed yet. Two blocks are also run under an
 * allocation counter.
 */
#include "editor/mapping/MapPopup.h"
#include "editor/pianoroll/PianoRoll.h"
#include "tests/editor/pianoroll/EditorStub.h"
#include "tests/editor/support/ProductEditorHost.h"
#include "tests/gui/support/GuiTesting.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::Testing;
using Kesh::GUI::Plugins::VelorinArp::Modules::PatternPreview;
using Kesh::GUI::Plugins::VelorinArp::Modules::PreviewBox;

struct PatternPreviews : ::testing::Test
{
    // Fixes the layout that the outline pixels are read from.
    PatternPreviews() { host.shell->setSize(1000, 1000); }

    PatternPreview& preview() const { return host.main().preview; }
    PreviewBox& box(int index) const { return preview().getBox(index); }

    // Calls the handler directly with a press and no release, so the box has to act on the press
    // alone.
    void press(int index, juce::ModifierKeys mods = Gui::leftButton)
    {
        box(index).mouseDown(Gui::mouseAt(box(index), { 5.0f, 5.0f }, mods));
    }

    // The colour of a box's outline, a pixel inside its top-left corner, as the editor draws it.
    juce::Colour outline(int index) const
    {
        const auto image = snapshot(*host.shell);
        const auto corner = host.editor().getLocalPoint(&box(index), juce::Point<int>(1, 1));
        return image.getPixelAt(corner.x, corner.y);
    }

    // The live sequencer itself, not a copy: writing its pulses changes the pattern without
    // recording an undo step.
    Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer(int slot) const
    {
        return host.state().livePatterns.patterns[(size_t) slot]->sequencer;
    }

    ProductEditorHost host;
};

TEST_F(PatternPreviews, EightBoxesSideBySideWithTheFirstSlotOutlinedWhite)
{
    ASSERT_EQ(preview().getNumBoxes(), 8);
    const auto row = preview().getLocalBounds();
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        // Each box fills the middle 80 % of its eighth of the row.
        const auto area = preview().getLocalArea(&box(i), box(i).getLocalBounds()).toFloat();
        // For a row 800 wide the share is 100, so box 1 starts at 110 and is 80 wide. The
        // tolerance of one pixel covers rounding to whole bounds.
        const auto share = (float) row.getWidth() / 8.0f;
        EXPECT_NEAR(area.getX(), share * ((float) i + 0.1f), 1.0);
        EXPECT_NEAR(area.getWidth(), share * 0.8f, 1.0);
        EXPECT_NEAR(area.getHeight(), (float) row.getHeight() * 0.8f, 1.0);
        EXPECT_TRUE(isClose(outline(i), juce::Colour(i == 0 ? PreviewBox::activeOutline : PreviewBox::idleOutline)));
    }
}

TEST_F(PatternPreviews, AClickRequestsTheSlotAndTheOutlineFollowsOnlyOnceTheEngineSwitched)
{
    press(3);
    EXPECT_EQ(host.state().requestedSlot.load(), 3);
    waitTicks();
    // No block has run yet, so the request is pending and the old slot keeps its outline through
    // the ticks.
    EXPECT_TRUE(isClose(outline(0), juce::Colour(PreviewBox::activeOutline)));
    EXPECT_FALSE(box(3).active);

    // The transport is stopped, so the next block makes the slot current.
    host.processBlock();
    // The engine has switched; the editor needs these ticks to notice.
    waitTicks();
    EXPECT_TRUE(isClose(outline(3), juce::Colour(PreviewBox::activeOutline)));
    EXPECT_TRUE(isClose(outline(0), juce::Colour(PreviewBox::idleOutline)));
    // The piano roll now edits slot 3's pattern.
    EXPECT_EQ(host.main().seqControllerOwner.getSlot(), 3);
    // Compares addresses: the controller must work on the live sequencer of slot 3, not on an
    // equal one.
    EXPECT_EQ(&host.main().seqControllerOwner.getController().getSequencer(), &sequencer(3));
    EXPECT_NE(dynamic_cast<Kesh::GUI::Plugins::VelorinArp::PianoRoll*>(host.main().arpEditing.pianoRollHolder.getContent()),
              nullptr);
    // Selecting a slot is not an undoable step.
    EXPECT_TRUE(host.steps().empty());
}

TEST_F(PatternPreviews, CopyWithCAndPasteWithVHeldMakeOnePasteStepThatOneUndoTakesBack)
{
    sequencer(1).pulses = pulsesOf({ { 0.0, 0.25, 64 }, { 0.5, 0.125, 67 } });
    const auto before = listOf(sequencer(6).pulses);
    // If the two slots began equal, a paste that did nothing would go unnoticed.
    ASSERT_NE(before, listOf(sequencer(1).pulses));

    {
        // The braces release the letter before the next press, so C and V are never held together.
        HeldLetters held({ 'c' });
        press(1);
    }
    {
        HeldLetters held({ 'v' });
        press(6);
    }
    EXPECT_EQ(listOf(sequencer(6).pulses), listOf(sequencer(1).pulses));
    EXPECT_EQ(host.steps(), std::vector<std::string> { "Paste" });
    // -1 stands for no request: neither the copying nor the pasting click selected a slot.
    EXPECT_EQ(host.state().requestedSlot.load(), -1);

    host.undo().undo();
    EXPECT_EQ(listOf(sequencer(6).pulses), before);
}

TEST_F(PatternPreviews, ALetterHeldWithAModifierMakesAPlainRequest)
{
    const std::pair<const char*, int> modifiers[] = { { "shift", juce::ModifierKeys::shiftModifier },
                                                      { "alt", juce::ModifierKeys::altModifier } };
    // Each combination uses its own slot: shift with C and V takes 1 and 2, alt takes 3 and 4.
    int slot = 1;
    for (const auto& [name, flag] : modifiers)
        for (const char letter : { 'c', 'v' })
        {
            SCOPED_TRACE(std::string(name) + " " + letter);
            HeldLetters held({ letter }, juce::ModifierKeys(flag));
            press(slot);
            // Reads and clears in one go, so a request left over can't satisfy the next round.
            EXPECT_EQ(host.state().requestedSlot.exchange(-1), slot);
            ++slot;
        }
    // V was held twice here, yet nothing was pasted.
    EXPECT_TRUE(host.steps().empty());
}

TEST_F(PatternPreviews, TheContextMenuCopiesPastesAndSelectsAndNamesTheMappingNote)
{
    auto& notes = host.state().midiMap.assignments;
    // Set before the menus are made, since the shortcut text is expected to show these notes. Slot
    // 5 gets -1, no note, which appears as "--".
    notes[2].note.store(60);
    notes[5].note.store(-1);

    const auto menu = preview().createMenu(2);
    EXPECT_EQ(Gui::describe(menu), (std::vector<std::string> { "Copy", "Paste", "Select" }));
    EXPECT_EQ(Gui::findItem(menu, "Copy")->shortcutKeyDescription, "C");
    EXPECT_EQ(Gui::findItem(menu, "Paste")->shortcutKeyDescription, "V");
    // Note names with middle C as C4 unless the preferences say otherwise.
    EXPECT_EQ(Gui::findItem(menu, "Select")->shortcutKeyDescription, "C4");
    EXPECT_EQ(Gui::findItem(preview().createMenu(5), "Select")->shortcutKeyDescription, "--");

    sequencer(2).pulses = pulsesOf({ { 0.25, 0.25, 62 } });
    // Runs the item's action without opening a menu, so no screen is needed.
    Gui::findItem(menu, "Copy")->action();
    // The temporary menu lives until the end of the full expression, long enough for the action to
    // run.
    Gui::findItem(preview().createMenu(7), "Paste")->action();
    EXPECT_EQ(listOf(sequencer(7).pulses), listOf(sequencer(2).pulses));
    EXPECT_EQ(host.steps(), std::vector<std::string> { "Paste" });

    Gui::findItem(menu, "Select")->action();
    EXPECT_EQ(host.state().requestedSlot.load(), 2);
}

// Menus open only where there is a screen: the CTest case "editor.DisplayCasesOnAPrivateXServer"
// runs these on a private X server.
struct PatternPreviewsUnderX : PatternPreviews
{
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running; the editor has already been built by
        // then.
        if (! Gui::hasScreen())
            GTEST_SKIP() << "no display";
    }

    // The editor's children beyond its own four: the open menu windows.
    std::vector<juce::Component*> menus() const
    {
        auto& editor = host.editor();
        std::vector<juce::Component*> found;
        for (auto* child : editor.getChildren())
            if (child != &editor.background && child != &editor.mainHolder && child != &editor.resizer
                && child != &editor.noticeHolder)
                found.push_back(child);
        return found;
    }
};

TEST_F(PatternPreviewsUnderX, RightAndCtrlClicksOpenTheMenuInTheEditorsLookAndASecondClickClosesIt)
{
    for (const auto& mods : { Gui::rightButton, Gui::ctrlClick })
    {
        press(4, mods);
        ASSERT_TRUE(preview().isMenuOpen());
        const auto open = menus();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(&open[0]->getLookAndFeel(), &host.editor().getPopupLookAndFeel());
        // Opening the menu must not also select the slot.
        EXPECT_EQ(host.state().requestedSlot.load(), -1);

        press(4, Gui::rightButton);
        // Waits for both the flag and the child window to go, as neither is assumed to follow the
        // other at once.
        EXPECT_TRUE(pumpUntil([&] { return ! preview().isMenuOpen() && menus().empty(); }, 2000));
        EXPECT_EQ(host.state().requestedSlot.load(), -1);
    }
}

TEST_F(PatternPreviews, ThePointerOverABoxOutlinesItWithinATickAndLeavingClearsIt)
{
    // Captured by reference, so assigning this variable moves the pretended pointer.
    juce::Component* under = nullptr;
    PreviewBox::componentUnderMouse = [&] { return under; };

    // The pointer is over the box's child, which must count as being over the box.
    under = &box(5).display;
    waitTicks();
    EXPECT_TRUE(box(5).hovered);
    EXPECT_TRUE(isClose(outline(5), juce::Colour(PreviewBox::hoverOutline)));
    EXPECT_FALSE(box(4).hovered);

    // The current slot's white outline wins over the hover one.
    under = &box(0);
    waitTicks();
    EXPECT_TRUE(box(0).hovered);
    EXPECT_TRUE(isClose(outline(0), juce::Colour(PreviewBox::activeOutline)));

    under = nullptr;
    waitTicks();
    EXPECT_FALSE(box(0).hovered);
    // Box 5 lost the pointer when it moved to box 0 and must have dropped its hover outline.
    EXPECT_TRUE(isClose(outline(5), juce::Colour(PreviewBox::idleOutline)));
    // The hook is static and refers to a local variable, so it must be restored before the case
    // ends. Keep to EXPECT in this case: a failing ASSERT would return before this line.
    PreviewBox::componentUnderMouse = &PreviewBox::findComponentUnderMouse;
}

TEST_F(PatternPreviews, AMiniatureFollowsItsPattern)
{
    const auto& display = box(2).display;
    sequencer(2).pulses = pulsesOf({ { 0.0, 0.5, 64 }, { 0.5, 0.5, 65 }, { 0.75, 0.25, 60 } });
    // Tells the listeners about the new pulses. The areas are read without waiting for ticks, so
    // the miniature must update during this call.
    sequencer(2).broadcaster();
    EXPECT_EQ(display.getAreas().size(), 3u);
}

TEST_F(PatternPreviews, TheBlocksThatTakeTheEditorsRequestsAllocateNothing)
{
    KESH_REQUIRE_ALLOCATION_HOOK();
    // The first block also prepares the processor, which may allocate and so must stay outside the
    // counted part.
    host.processBlock();
    // Made ahead and passed to the processor directly, because the host's own processBlock creates
    // an audio buffer at each call. 256 samples is the size it was prepared with.
    juce::AudioBuffer<float> audio(2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize(4096);

    // A slot asked for by a click.
    press(5);
    {
        AllocationCounter counter;
        host.processor->processBlock(audio, midi);
        EXPECT_EQ(counter.getAllocations(), 0);
    }
    // Taken: current now, or queued for the next boundary while the engine's clock runs.
    const auto& live = *host.state().livePatterns.live.slots.live;
    EXPECT_TRUE(live.current.load() == 5 || live.queued.load() == 5);

    // MIDI learn armed from the mapping popup, and a note played.
    host.state().uiState.mappingShown = true;
    // The popup is put up by a timer tick, not by setting the flag.
    waitTicks();
    auto* popup = dynamic_cast<Kesh::GUI::Plugins::VelorinArp::Modules::MapPopup*>(host.main().header.mappingPopup.getContent());
    ASSERT_NE(popup, nullptr);
    click(popup->padRow.getPad(2).learnButton.button.toggle);
    // Added only now, so the block counted before ran without any MIDI.
    midi.addEvent(juce::MidiMessage::noteOn(1, 50, (juce::uint8) 100), 3);
    {
        AllocationCounter counter;
        host.processor->processBlock(audio, midi);
        EXPECT_EQ(counter.getAllocations(), 0);
    }
    // Proves that the counted block really took the note; without this, zero allocations could
    // mean that nothing was done.
    EXPECT_EQ(host.state().midiMap.learn.state.learnedNote.load(), 50);
}

TEST_F(PatternPreviews, AMappingNotePlayedOnAKeyboardMovesTheHighlightAndTheEditedPattern)
{
    juce::MidiBuffer midi;
    // Takes the note from the slot's assignment, so the case doesn't depend on the default
    // mapping.
    midi.addEvent(juce::MidiMessage::noteOn(1, host.state().midiMap.assignments[6].note.load(), (juce::uint8) 100), 0);
    host.processBlock(256, midi);
    waitTicks();
    EXPECT_TRUE(box(6).active);
    EXPECT_FALSE(box(0).active);
    // Playing the note must move the edited pattern as well as the outline, just as a click does.
    EXPECT_EQ(host.main().seqControllerOwner.getSlot(), 6);
}
} // namespace
