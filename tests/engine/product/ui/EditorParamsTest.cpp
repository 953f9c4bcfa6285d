/*
 * Checks the parameter objects that connect editor controls to plain fields, and how an edit
 * reaches the editor's update step and its undo history. Keyboard-dependent parameters are tested
 * through replaced callbacks in the shared KeyboardState, which tests set by way of HeldKeys. The
 * length tests count updates and record events from a small component tree. The commit test
 * records the order of update and undo calls in another such tree.
 */
#include "engine/product/ui/KeyboardState.h"
#include "engine/product/ui/LengthParams.h"
#include "engine/product/ui/UIState.h"
#include "engine/product/ui/UpdateContainer.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "framework/undo/Interface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using namespace Kesh;
using namespace Kesh::Audio::Plugins::VelorinArp;

// Keys the tests hold down in place of a real keyboard.
struct HeldKeys
{
    // The callbacks capture this object and read its fields at each call, so a test changes the
    // held keys just by assigning to them.
    HeldKeys()
    {
        auto& keyboard = KeyboardState::get();
        keyboard.isKeyDown = [this](int code) { return keys.count(code) > 0; };
        keyboard.getModifiers = [this] { return juce::ModifierKeys(modifiers); };
    }
    // KeyboardState is shared, so its callbacks must be put back before this object's fields go
    // away.
    ~HeldKeys() { KeyboardState::reset(); }

    std::set<int> keys;
    // Raw JUCE modifier flags, with 0 for none.
    int modifiers = 0;
};

TEST(BrushParam, ZHeldAloneShowsTheVelocityBrushWithoutChangingTheBrush)
{
    HeldKeys held;
    UIState ui;
    BrushParam brush(ui.brush);
    brush.setInt(UIState::pencilBrush);
    EXPECT_EQ(ui.brush, 1);

    struct Case
    {
        std::set<int> keys;
        int modifiers;
        int shown;
    };
    // The stored brush stays 1 throughout. Z in either case shows 2, but with Shift, Ctrl or Alt
    // held, or with another key, the stored brush shows.
    const Case cases[] {
        { {}, 0, 1 },
        { { 'z' }, 0, 2 },
        { { 'Z' }, 0, 2 },
        { { 'z' }, juce::ModifierKeys::shiftModifier, 1 },
        { { 'z' }, juce::ModifierKeys::ctrlModifier, 1 },
        { { 'z' }, juce::ModifierKeys::altModifier, 1 },
        { { 'x' }, 0, 1 },
    };
    for (const auto& c : cases)
    {
        held.keys = c.keys;
        held.modifiers = c.modifiers;
        EXPECT_EQ(brush.getInt(), c.shown) << c.modifiers;
        EXPECT_EQ(ui.brush, 1);
    }
}

TEST(BrushParam, EachBrushButtonReadsOnForItsBrushAndSelectsIt)
{
    HeldKeys held;
    UIState ui;
    // Each connector stands for one brush number and they share the same field, so selecting one
    // turns the others off.
    auto cursor = BrushParam::createConnector(&ui.brush, 0);
    auto pencil = BrushParam::createConnector(&ui.brush, 1);
    auto velocity = BrushParam::createConnector(&ui.brush, 2);

    EXPECT_TRUE(cursor.getBool());
    EXPECT_FALSE(pencil.getBool());

    pencil.setBool(true);
    EXPECT_EQ(ui.brush, 1);
    EXPECT_TRUE(pencil.getBool());
    EXPECT_FALSE(cursor.getBool());

    velocity.setBool(false); // off selects it as well
    EXPECT_EQ(ui.brush, 2);

    held.keys = { 'z' };
    // The click stores brush 0 while Z still makes the velocity brush show. Once the key is
    // released, the cursor button reads as on.
    cursor.setBool(true);
    EXPECT_TRUE(velocity.getBool()) << "Z shows the velocity brush";
    held.keys.clear();
    EXPECT_TRUE(cursor.getBool());
}

TEST(BrushParam, UsesTheSharedIntegerRange)
{
    int brush = 0;
    BrushParam param(brush);
    EXPECT_EQ(param.getRange().start, 0.0f);
    // The range goes up to 16, well past the brush numbers 0 to 2 used in these tests.
    EXPECT_EQ(param.getRange().end, 16.0f);
}

TEST(SnapParam, CommandKeySwitchesSnappingOffOnlyWhileHeld)
{
    HeldKeys held;
    UIState ui;
    SnapParam snap(ui.snap);
    EXPECT_EQ(snap.getValue(), 1.0f);
    EXPECT_EQ(snap.getDefaultValue(), 1.0f);
    EXPECT_EQ(snap.getCurrentText(), "On");

    // JUCE maps this flag to the Command key on macOS and to Ctrl elsewhere.
    held.modifiers = juce::ModifierKeys::commandModifier;
    EXPECT_EQ(snap.getValue(), 0.0f);
    // Only the value read is overridden; the stored setting stays on and applies again on release.
    EXPECT_TRUE(ui.snap);

    held.modifiers = 0;
    EXPECT_EQ(snap.getValue(), 1.0f);

    ui.snap = false;
    EXPECT_EQ(snap.getValue(), 0.0f);
}

TEST(UIState, SnapIsTheOnlySavedSetting)
{
    UIState ui;
    ui.snap = false;
    ui.brush = 2;
    Json::Saver saver({ 1, 2 });
    ui.reflect(saver);
    EXPECT_EQ(saver.getJson(), (nlohmann::json { { "snap", false } }));

    UIState loaded;
    auto doc = saver.getJson();
    Json::Loader loader({ 1, 2 }, doc);
    loaded.reflect(loader);
    EXPECT_FALSE(loaded.snap);
    // The 2 set before saving was not written, so the loaded object still has its initial brush.
    EXPECT_EQ(loaded.brush, 0);
}

// The length module inside an editor whose update step is counted.
struct LengthModule : ::testing::Test
{
    // The module sits in a plain panel inside this editor, so an update request has to climb past
    // the panel to be counted.
    struct Editor : juce::Component, GUI::UpdateContainer
    {
        void update() override { ++updates; }
        int updates = 0;
    };

    LengthModule()
    {
        editor.addAndMakeVisible(panel);
        panel.addAndMakeVisible(module);
        barsEdited.callback = [this] { calls.push_back("barsEdited"); };
        changed.callback = [this] { calls.push_back("changed"); };
        time.barsEdited.add(barsEdited);
        time.changed.add(changed);
    }

    // Members are destroyed in reverse order, so the listeners go before the time they were added
    // to, and the inner components before the outer ones.
    Sequencer::Modifiers::MusicalTime time;
    Editor editor;
    juce::Component panel;
    juce::Component module;
    Events::Listener barsEdited;
    Events::Listener changed;
    std::vector<std::string> calls;
};

TEST_F(LengthModule, NumeratorWrapsAtOneAndOneHundredTwentyEightAndUpdatesTheEditor)
{
    NumParam num(time, module);
    struct Case
    {
        int set;
        int stored;
    };
    // Values do not wrap by remainder: anything above 128 becomes 1 and anything below 1 becomes
    // 128, so -5 gives 128 and not 123.
    for (const auto& c : { Case { 7, 7 }, Case { 128, 128 }, Case { 129, 1 }, Case { 0, 128 }, Case { -5, 128 } })
    {
        num.setInt(c.set);
        EXPECT_EQ(time.bars[0].num, c.stored) << c.set;
    }
    EXPECT_EQ(editor.updates, 5);

    // The default numerator is 4 in a range of 1 to 128, hence (4 - 1) / (128 - 1).
    EXPECT_FLOAT_EQ(num.getDefaultValue(), 3.0f / 127.0f);
    EXPECT_EQ(num.getRange().start, 1.0f);
    EXPECT_EQ(num.getRange().end, 128.0f);
    // Left over from the last case, where -5 was stored as 128.
    EXPECT_EQ(num.getCurrentText(), "128");

    // The fraction is cut off, not rounded, so 12.9 gives 12.
    num.setPlainValue(12.9f);
    EXPECT_EQ(time.bars[0].num, 12);
    EXPECT_EQ(editor.updates, 6);
    // Numerator edits update the editor but send neither event, unlike denominator edits.
    EXPECT_TRUE(calls.empty());
}

TEST_F(LengthModule, NumeratorWithoutAParentUpdatesNothing)
{
    // With no parent there is no update container to find. The value is still stored.
    juce::Component detached;
    NumParam num(time, detached);
    num.setInt(3);
    EXPECT_EQ(time.bars[0].num, 3);
    EXPECT_EQ(editor.updates, 0);
}

TEST_F(LengthModule, DenominatorTextsSelectOnlyExactChoices)
{
    DenumParam denum(time, module);
    // Texts have to match a choice exactly: "4 " fails for its trailing space, and 512 lies above
    // the largest choice, 256.
    for (const auto* text : { "12", "1/8", "", "4 ", "0", "512" })
        denum.setFromText(text);
    EXPECT_EQ(time.bars[0].denum, 4);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(editor.updates, 0);

    denum.setFromText("128");
    EXPECT_EQ(time.bars[0].denum, 128);
    // "barsEdited" comes before "changed", and the whole edit updates the editor once.
    EXPECT_EQ(calls, (std::vector<std::string> { "barsEdited", "changed" }));
    EXPECT_EQ(editor.updates, 1);
    EXPECT_EQ(denum.getCurrentText(), "128");
}

TEST_F(LengthModule, DenominatorIndicesMapToTheChoices)
{
    DenumParam denum(time, module);
    EXPECT_EQ(denum.getRange().start, 0.0f);
    EXPECT_EQ(denum.getRange().end, 7.0f);
    EXPECT_EQ(denum.getRange().interval, 0.0f);

    struct Case
    {
        int denominator;
        int index;
    };
    // The choices are the powers of two from 2 to 256 at indices 0 to 7. A stored value that is no
    // choice, such as 12 or 0, reads as index 1, which is 4.
    for (const auto& c : { Case { 2, 0 }, Case { 4, 1 }, Case { 8, 2 }, Case { 16, 3 }, Case { 32, 4 }, Case { 64, 5 },
                           Case { 128, 6 }, Case { 256, 7 }, Case { 12, 1 }, Case { 0, 1 } })
    {
        time.bars[0].denum = c.denominator;
        EXPECT_EQ(denum.getInt(), c.index) << c.denominator;
    }

    // Starts from 8 so that the fallback to 4 for the invalid index 9 can be seen.
    time.bars[0].denum = 8;
    denum.setInt(9);
    EXPECT_EQ(time.bars[0].denum, 4);
    denum.setInt(-1);
    EXPECT_EQ(time.bars[0].denum, 4);
    denum.setInt(7);
    EXPECT_EQ(time.bars[0].denum, 256);
    EXPECT_EQ(denum.getTextForIndex(3), "16");
    // Index 1 in a range of 0 to 7, which is 4. The denominator is 256 just before the default is
    // applied, so the change back is visible.
    EXPECT_FLOAT_EQ(denum.getDefaultValue(), 1.0f / 7.0f);
    denum.setValueNotifyingHost(denum.getDefaultValue());
    EXPECT_EQ(time.bars[0].denum, 4) << "the default selects 4";
}

TEST_F(LengthModule, UnchangedDenominatorAnnouncesNothing)
{
    DenumParam denum(time, module);
    // Index 1 and the text "4" both name the denominator already stored, so neither counts as an
    // edit.
    denum.setInt(1);
    denum.setFromText("4");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(editor.updates, 0);
}

TEST_F(LengthModule, ATimeWithoutBarsGetsTheDefaultBarToEdit)
{
    time.bars.clear();
    // Constructing the parameter is enough to add the missing 4/4 bar, and the numerator parameter
    // made afterwards finds it.
    DenumParam denum(time, module);
    ASSERT_EQ(time.bars.size(), 1u);
    EXPECT_EQ(denum.getInt(), 1);
    NumParam num(time, module);
    EXPECT_EQ(num.getInt(), 4);
}

// An editor (update container and undo holder) with a panel (update container) holding a button,
// recording every update and undo call in order.
struct CommitFixture
{
    // Writes to the same list as the update steps, so one comparison shows the order across both.
    struct RecordingUndo : Kesh::Undo::Interface
    {
        explicit RecordingUndo(std::vector<std::string>& c) : calls(c) {}
        void beginTransaction() override { calls.push_back("begin"); }
        void markChanged() override { calls.push_back("changed"); }
        void endTransaction(const juce::String& name) override { calls.push_back("end " + name.toStdString()); }
        std::vector<std::string>& calls;
    };
    struct Editor : juce::Component, GUI::UpdateContainer, Kesh::Undo::Holder
    {
        explicit Editor(std::vector<std::string>& c) : undo(c), calls(c) {}
        Kesh::Undo::Interface& getInterface() override { return undo; }
        void update() override { calls.push_back("editor update"); }
        RecordingUndo undo;
        std::vector<std::string>& calls;
    };
    // An update container but not an undo holder, so the undo search has to go on up to the
    // editor.
    struct Panel : juce::Component, GUI::UpdateContainer
    {
        explicit Panel(std::vector<std::string>& c) : calls(c) {}
        void update() override { calls.push_back("panel update"); }
        std::vector<std::string>& calls;
    };

    CommitFixture()
    {
        editor.addAndMakeVisible(panel);
        panel.addAndMakeVisible(button);
    }

    // Declared before the editor and the panel because both keep references to it.
    std::vector<std::string> calls;
    // A plain component, used only by the case that needs the editor to have a parent.
    juce::Component window;
    Editor editor { calls };
    Panel panel { calls };
    juce::Component button;
};

TEST(CommitEdit, UpdatesOnlyTheNearestContainerThenRecordsOneNamedStepAbove)
{
    using Calls = std::vector<std::string>;
    struct Case
    {
        const char* what;
        bool editorInWindow;
        Calls expected;
    };
    // The edit updates the nearest container first and then records begin, changed and end as one
    // step. The editor's own update does not run when the panel is nearer.
    const std::vector<Case> cases {
        { "a control in a panel", false, { "panel update", "begin", "changed", "end Paste" } },
        // The container walk starts at the component itself, the undo walk at its parent.
        { "a panel", false, { "panel update", "begin", "changed", "end Paste" } },
        { "the editor without a parent: no update, no step", false, {} },
        { "the editor inside a window: its own update, no step", true, { "editor update" } },
    };

    for (size_t i = 0; i < cases.size(); ++i)
    {
        // A new fixture for each case, so the call list starts empty and the editor has no parent
        // yet.
        CommitFixture f;
        if (cases[i].editorInWindow)
            f.window.addAndMakeVisible(f.editor);
        // Matched to the cases by index, so both lists must keep the same order. The editor
        // appears twice, first alone and then inside the window.
        juce::Component* targets[] = { &f.button, &f.panel, &f.editor, &f.editor };
        GUI::Helpers::commitEdit(targets[i], "Paste");
        EXPECT_EQ(f.calls, cases[i].expected) << cases[i].what;
    }
}

} // namespace

namespace
{
// The engine's tests and a plug-in host may have no display: JUCE's own key state must still answer.
TEST(BrushParam, ReadsTheRealKeyboardWithoutADisplay)
{
    using namespace Kesh::Audio::Plugins::VelorinArp;
    // Puts back the real key state, so getInt asks JUCE itself. With Z not pressed, the stored
    // brush 1 comes back instead of 2.
    KeyboardState::reset();
    int brush = 1;
    EXPECT_EQ(BrushParam(brush).getInt(), 1);
}
} // namespace
