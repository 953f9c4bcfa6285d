/*
 * Checks that undo and redo restore a preset as one snapshot, covering name, id, level and the
 * width that preset files leave out, across a transaction that loads a file.
 */
#include "PresetTestSupport.h"

#include "framework/undo/Manager.h"

namespace
{
using namespace Kesh;
using Kesh::Testing::TestState;

using PresetUndo = Kesh::Testing::PresetFolderTest;

TEST_F(PresetUndo, UndoWalksWholeStateSnapshotsOfAPresetIncludingALoad)
{
    TestState state(root);
    // Set before the manager exists, because the manager's constructor takes the first snapshot,
    // to which undo returns.
    state.width = 300;
    Undo::Manager manager(state);
    EXPECT_EQ(manager.history[0].snapshot["Width"], 300) << "instance mode";
    EXPECT_EQ(manager.history[0].snapshot["name"], "Init");

    const auto file = writePreset(state.getUserFolder().getChildFile("Loaded.json"), presetJson("id-1", 8));
    int afterLoads = 0;
    Events::Listener afterLoadListener;
    afterLoadListener.callback = [&] { ++afterLoads; };
    state.afterLoad.add(afterLoadListener);

    manager.beginTransaction();
    state.loadFromFile(file);
    // Changed inside the same transaction, so a single undo takes back both the load and the
    // width.
    state.width = 640;
    manager.markChanged();
    manager.endTransaction("Load Preset");

    manager.undo();
    EXPECT_EQ(state.name, "Init");
    EXPECT_EQ(state.id, "");
    EXPECT_EQ(state.level, 0);
    EXPECT_EQ(state.width, 300);

    manager.redo();
    EXPECT_EQ(state.name, "Loaded");
    EXPECT_EQ(state.id, "id-1");
    EXPECT_EQ(state.level, 8);
    EXPECT_EQ(state.width, 640);
    EXPECT_EQ(afterLoads, 3) << "the file load, the undo and the redo each tell the shell";
}
} // namespace
