// Whoever removes pulses of the edited pattern (the tool bar's Clear All, a paste over it, the
// pencil's erase) does it through the pattern's controller, so that no selected or hovered index
// comes to name a pulse that arrives later; and a velocity drag announces the pattern as every
// other edit does, so its preview follows. Driven as the user does it, through the editor's window.
#include "editor/modules/UndoRedoWidget.h"
#include "editor/pianoroll/PianoRoll.h"
#include "editor/pianoroll/SeqController.h"
#include "tests/editor/pianoroll/PianoRollHarness.h"
#include "tests/editor/support/ProductEditorHost.h"
#include "tests/gui/popups/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace Kesh::Testing
{
namespace
{
using namespace GUI::Plugins::VelorinArp;
using Audio::Plugins::VelorinArp::UIState;

// The pulses as (start, length, row), enough to tell a moved or replaced pulse.
std::vector<std::tuple<double, double, int>> spans(const PulseList& pulses)
{
    std::vector<std::tuple<double, double, int>> result;
    for (const auto& pulse : pulses)
        result.emplace_back(pulse.time.start, pulse.time.length, pulse.event.noteNum);
    return result;
}

struct EditedPattern
{
    EditedPattern()
    {
        host.shell->setSize(1000, 1000);
        window.emplace(*host.shell);
        // The key map acts on the keys the keyboard reports held.
        window->onKeyHeld = [this](int code, bool down) {
            if (down)
                held.keys.insert(code);
            else
                held.keys.erase(code);
        };
    }

    Main& main() const { return host.main(); }
    PianoRoll& roll() const { return *dynamic_cast<PianoRoll*>(main().arpEditing.pianoRollHolder.getContent()); }
    SeqController& controller() const { return main().seqControllerOwner.getController(); }
    PulseList& pulses(int slot) const { return host.state().livePatterns.patterns[(size_t) slot]->sequencer.pulses; }

    // A click on the piano roll's top row, which the factory patterns leave empty: it gives the
    // editor the keyboard focus and, with the cursor brush, selects nothing.
    void focusTheEditor() { window->click(window->at(roll(), { 2.0f, 2.0f })); }
    void clickPreview(int slot) { window->click(window->centreOf(main().preview.getBox(slot))); }
    void clickClearAll() { window->click(window->centreOf(main().brushModule.clearAllButton)); }
    void clickUndo() { window->click(window->centreOf(findInside<UndoRedoWidget>(main().brushModule)->undoButton)); }
    juce::Point<float> centreOfPulse(int index) const
    {
        return window->centreOf(*roll().getNotesDisplay().getAreas()[(size_t) index]);
    }

    // With a letter held alone (the previews' copy and paste).
    void clickPreviewHolding(int slot, int letter)
    {
        held.keys.insert(letter);
        clickPreview(slot);
        held.keys.erase(letter);
    }

    HeldKeys held;
    ProductEditorHost host;
    std::optional<HeadlessWindow> window;
};

TEST(Removals, NoStaleSelectionMovesThePulsesThatArriveAfterARemoval)
{
    struct Case
    {
        const char* what;
        // After every pulse of slot 0 was selected; the pulses the arrow keys must leave alone then
        // lie in slot 0.
        std::function<void(EditedPattern&)> act;
    };
    const auto pasteSlot1IntoSlot0 = [](EditedPattern& f) {
        f.clickPreviewHolding(1, 'c');
        f.clickPreviewHolding(0, 'v');
    };
    const std::vector<Case> cases {
        { "Clear All in the tool bar, then a paste with v", [&](EditedPattern& f) {
             f.clickClearAll();
             ASSERT_TRUE(f.pulses(0).empty());
             pasteSlot1IntoSlot0(f);
         } },
        // The undo brings the same pulses back at the same indices, without asking the controller.
        { "Clear All in the tool bar, then an undo", [](EditedPattern& f) {
             const auto before = spans(f.pulses(0));
             f.clickClearAll();
             ASSERT_TRUE(f.pulses(0).empty());
             f.clickUndo();
             ASSERT_EQ(spans(f.pulses(0)), before);
         } },
        { "a paste with v over the selected pulses", pasteSlot1IntoSlot0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EditedPattern f;
        f.focusTheEditor();
        f.window->key('a');
        ASSERT_FALSE(f.pulses(0).empty());
        ASSERT_EQ(f.controller().selection.size(), f.pulses(0).size()) << "the a key selected every pulse";

        c.act(f);
        const auto arrived = spans(f.pulses(0));
        ASSERT_FALSE(arrived.empty());
        for (const auto key : { juce::KeyPress::rightKey, juce::KeyPress::upKey })
            f.window->key(key);

        EXPECT_EQ(spans(f.pulses(0)), arrived) << "the arrow keys moved pulses nobody selected";
        EXPECT_TRUE(f.controller().selection.empty());
    }
}

TEST(Removals, ThePencilsEraseLeavesNoHoverOnThePulseThatTakesTheErasedOnesIndex)
{
    EditedPattern f;
    auto& sequencer = f.host.state().livePatterns.patterns[0]->sequencer;
    sequencer.grid = 8;
    // Three one-cell pulses side by side in the middle row.
    PulseList three;
    for (int cell = 0; cell < 3; ++cell)
    {
        auto pulse = f.pulses(0).empty() ? PulseList::value_type {} : f.pulses(0).front();
        pulse.time = { cell / 8.0, 1.0 / 8.0 };
        pulse.event.noteNum = 64;
        pulse.enabled = true;
        three.push_back(pulse);
    }
    f.pulses(0) = three;
    sequencer.broadcaster.call();
    waitTicks();
    f.focusTheEditor();
    f.window->key('2');
    ASSERT_EQ(f.host.state().uiState.brush, UIState::pencilBrush);

    const auto onFirst = f.centreOfPulse(0);
    f.window->newGesture();
    f.window->move(onFirst);
    ASSERT_EQ(f.controller().hoveredIndex, 0);
    f.window->press(onFirst);
    f.window->release(onFirst);

    ASSERT_EQ(f.pulses(0).size(), 2u) << "the pencil erased the pulse under it";
    EXPECT_EQ(f.controller().hoveredIndex, -1) << "the pulse now at index 0 lies a cell to the right";
}

TEST(Removals, AVelocityDragRedrawsTheEditedPatternsPreview)
{
    EditedPattern f;
    waitTicks();
    f.focusTheEditor();
    f.window->key('3');
    ASSERT_EQ(f.host.state().uiState.brush, UIState::velocityBrush);
    const auto before = f.pulses(0)[0].event.velocity;
    auto& preview = f.main().preview.getBox(0);

    f.window->forgetRepaints();
    const auto onFirst = f.centreOfPulse(0);
    f.window->drag(onFirst, onFirst.translated(0.0f, -60.0f));
    pumpMessages(20);

    ASSERT_GT(f.pulses(0)[0].event.velocity, before) << "dragged up, louder";
    EXPECT_TRUE(f.window->wasRepainted(preview, preview.getLocalBounds()));
}
} // namespace
} // namespace Kesh::Testing
