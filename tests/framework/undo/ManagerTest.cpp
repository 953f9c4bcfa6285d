/*
 * Drives the undo manager with a small reflected state and checks its history, its position and
 * the values it restores. An edit runs from beginTransaction through a change and markChanged to
 * endTransaction; the end of the outermost transaction records a named snapshot if a change was
 * marked. Undo and redo then load a neighbouring snapshot back into the state. The later tests
 * cover the parameters that trigger these steps and the way components find the interface through
 * their parents.
 */
#include "framework/parameters/Connector.h"
#include "framework/reflection/Reflector.h"
#include "framework/undo/Manager.h"
#include "framework/undo/UndoParam.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;

// A state with preset content ("Level") and instance-only content ("Width", as the editor size).
struct State
{
    // One function both saves and loads, with the reflector deciding the direction; loads counts
    // only the passes that write into the state.
    void reflect(ReflectorBase& reflector)
    {
        auto& r = *Reflector::asReflector(&reflector);
        if (reflector.isLoading())
            ++loads;
        Reflector::addValue(r, "Level", level);
        if (reflector.mode == ReflectorBase::instanceMode)
            Reflector::addValue(r, "Width", width);
        lastPurpose = reflector.purpose;
    }

    int level = 0;
    int width = 100;
    int loads = 0;
    int lastPurpose = -1;
};

class UndoManager : public ::testing::Test
{
protected:
    // The listener joins after the manager has been built, so the Init snapshot is not part of the
    // count.
    UndoManager() { broadcastListener.callback = [this] { ++broadcasts; }; manager.broadcaster.add(broadcastListener); }

    // One complete edit. The level must change before endTransaction, which takes the snapshot.
    void edit(const juce::String& name, int level)
    {
        manager.beginTransaction();
        state.level = level;
        manager.markChanged();
        manager.endTransaction(name);
    }

    std::vector<juce::String> names() const
    {
        std::vector<juce::String> result;
        for (const auto& entry : manager.history)
            result.push_back(entry.name);
        return result;
    }

    // Must stay above the manager, which takes its Init snapshot from it while being constructed.
    State state;
    Undo::Manager manager { state };
    Events::Listener broadcastListener;
    int broadcasts = 0;
};

TEST_F(UndoManager, StartsWithAnInitSnapshotAndNothingToUndoOrRedo)
{
    EXPECT_EQ(names(), (std::vector<juce::String> { "Init" }));
    EXPECT_EQ(manager.history[0].snapshot["Level"], 0);
    EXPECT_EQ(manager.index, 0);
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
    EXPECT_EQ(state.lastPurpose, ReflectorBase::undoPurpose);
}

TEST_F(UndoManager, UndoAndRedoWalkTheSnapshotsAndANewEditDropsTheRedoTail)
{
    edit("First", 1);
    edit("Second", 2);
    manager.undo();
    EXPECT_EQ(state.level, 1);
    EXPECT_TRUE(manager.canRedo());
    manager.redo();
    EXPECT_EQ(state.level, 2);
    // Back at index 1 with "Second" ahead, so the next edit takes position 2 and "Second" is lost.
    manager.undo();

    edit("Third", 3);
    EXPECT_EQ(names(), (std::vector<juce::String> { "Init", "First", "Third" }));
    EXPECT_EQ(manager.index, 2);
    EXPECT_FALSE(manager.canRedo());

    manager.undo();
    manager.undo();
    EXPECT_EQ(state.level, 0);
    EXPECT_EQ(broadcasts, 3 + 4 + 1) << "three entries, four undos, one redo";
}

TEST_F(UndoManager, UndoAtTheStartAndRedoAtTheEndDoNothing)
{
    manager.undo();
    edit("First", 1);
    manager.redo();
    EXPECT_EQ(state.level, 1);
    // No load took place, so neither call restored a snapshot; the one broadcast comes from the
    // edit.
    EXPECT_EQ(state.loads, 0);
    EXPECT_EQ(broadcasts, 1);
}

TEST_F(UndoManager, NestedTransactionsRecordOnceUnderTheOutermostName)
{
    manager.beginTransaction();
    manager.beginTransaction();
    state.level = 5;
    manager.markChanged();
    // The depth falls from 2 to 1, so nothing is recorded yet, but the change mark is kept for the
    // outer end.
    manager.endTransaction("Inner");
    EXPECT_EQ(manager.history.size(), 1u);
    manager.endTransaction("Outer");

    EXPECT_EQ(names(), (std::vector<juce::String> { "Init", "Outer" }));
    EXPECT_EQ(manager.history[1].snapshot["Level"], 5);
    EXPECT_EQ(manager.depth, 0);
}

TEST_F(UndoManager, TransactionWithoutAChangeRecordsNothing)
{
    manager.beginTransaction();
    // The value does change, but the manager goes by markChanged and does not compare states.
    state.level = 9;
    manager.endTransaction("Nothing");
    EXPECT_EQ(manager.history.size(), 1u);
    EXPECT_EQ(broadcasts, 0);
}

TEST_F(UndoManager, ChangeMarkedOutsideATransactionIsRecordedByTheNextEnd)
{
    state.level = 4;
    manager.markChanged();
    manager.endTransaction("Unmatched"); // no begin: depth was 0
    EXPECT_EQ(names(), (std::vector<juce::String> { "Init", "Unmatched" }));
    // The depth stops at 0. Had it gone to -1, the next begin and end would no longer pair up
    // around 0.
    EXPECT_EQ(manager.depth, 0);

    // A mark set before the transaction survives beginTransaction, so an empty transaction still
    // records it.
    manager.markChanged();
    manager.beginTransaction();
    manager.endTransaction("Later");
    EXPECT_EQ(names(), (std::vector<juce::String> { "Init", "Unmatched", "Later" }));
}

TEST_F(UndoManager, UndoRestoresInstanceOnlyContent)
{
    manager.beginTransaction();
    state.width = 800;
    state.level = 2;
    manager.markChanged();
    manager.endTransaction("Resize");

    manager.undo();
    // Width is reflected only in instance mode, so its return to 100 shows that undo snapshots are
    // taken and loaded in that mode.
    EXPECT_EQ(state.width, 100);
    EXPECT_EQ(state.level, 0);
}

TEST_F(UndoManager, UndoAndRedoParametersShowAndTriggerTheirStep)
{
    Parameters::Connector undo(std::shared_ptr<Parameters::Parameter>(manager.makeUndoParam()));
    Parameters::Connector redo(std::shared_ptr<Parameters::Parameter>(manager.makeRedoParam()));
    // The value tells whether the step is available: 1 when there is something to undo or redo,
    // otherwise 0.
    EXPECT_EQ(undo.getValue(), 0.0f);
    EXPECT_FALSE(undo.isHostParameter());
    EXPECT_FALSE(undo.isGestureActive());
    // Accepted but without effect: the step is a trigger, not a value that is held.
    undo.beginGesture();
    EXPECT_FALSE(undo.isGestureActive());

    edit("First", 1);
    edit("Second", 2);
    EXPECT_EQ(undo.getValue(), 1.0f);
    EXPECT_EQ(redo.getValue(), 0.0f);

    undo.setValue(0.0f); // any value undoes
    EXPECT_EQ(state.level, 1);
    undo.setBool(true);
    // Two undos took the level from 2 through 1 to 0. The history is back at Init, so undo now
    // reads 0 and redo 1.
    EXPECT_EQ(state.level, 0);
    EXPECT_EQ(undo.getValue(), 0.0f);
    EXPECT_EQ(redo.getValue(), 1.0f);

    // Index 0 triggers too: the call counts, not what is passed.
    redo.setIndex(0);
    EXPECT_EQ(state.level, 1);
}

// An editor-like component that holds the manager, with a control inside it.
struct Shell : juce::Component, Undo::Holder
{
    // Nests control in inner and inner in the shell, so a search from control has to climb two
    // levels.
    explicit Shell(Undo::Interface& i) : undo(i) { addAndMakeVisible(inner); inner.addAndMakeVisible(control); }
    Undo::Interface& getInterface() override { return undo; }

    Undo::Interface& undo;
    juce::Component inner, control;
};

TEST_F(UndoManager, ComponentsFindTheNearestHoldersInterfaceOrOneThatDoesNothing)
{
    Shell shell(manager);
    EXPECT_EQ(&Undo::Interface::find(shell.control), &manager);
    EXPECT_EQ(&Undo::Interface::find(shell.inner), &manager);

    // The walk starts at the parent: a holder never finds its own interface.
    juce::Component outside;
    // Three ways to find no holder: a component without a parent, a holder without a parent, and
    // null. The casts give the list a single element type.
    for (auto* component : { &outside, static_cast<juce::Component*>(&shell), static_cast<juce::Component*>(nullptr) })
    {
        auto& none = Undo::Interface::find(component);
        EXPECT_NE(&none, &manager);
        none.beginTransaction();
        none.markChanged();
        none.endTransaction("Ignored");
        EXPECT_FALSE(none.canUndo());
        EXPECT_FALSE(none.canRedo());
        EXPECT_EQ(none.makeUndoParam(), nullptr);
        EXPECT_EQ(none.makeRedoParam(), nullptr);
    }
    // Still only Init, so none of the calls above reached the manager.
    EXPECT_EQ(manager.history.size(), 1u);
}

TEST_F(UndoManager, AHolderInsideAnotherFindsTheOuterInterfaceAndItsChildrenTheInnerOne)
{
    Undo::Interface innerUndo;
    Shell outer(manager);
    Shell inner(innerUndo);
    // Seen from the inner shell, the parents are outer.control, outer.inner and outer, which leads
    // to the manager. From inner.control the search meets the inner shell first and stops there.
    outer.control.addAndMakeVisible(inner);

    EXPECT_EQ(&Undo::Interface::find(inner.control), &innerUndo);
    EXPECT_EQ(&Undo::Interface::find(inner), &manager);
}
} // namespace
