/*
 * Checks the two ways by which files reach the program: dropped onto a component or chosen in a
 * dialog. The drop tests call the drag callbacks by hand, in the order enter, move, then drop or
 * exit, on a target wired by FileDragHelpers::initDefault. The dialog tests set the fake dialog's
 * answer, start Helpers::launchFileBrowser and pump the message loop until the callback has run.
 * Some then look at the arguments the dialog was given.
 */
#include "gui/files/FileBrowser.h"
#include "gui/files/FileDragHelpers.h"
#include "gui/files/FileDragger.h"
#include "gui/widgets/Widget.h"
#include "tests/gui/support/FakeFileDialog.h"
#include "tests/gui/support/RepaintCounter.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using namespace Kesh;
using namespace Kesh::GUI;

// Component and dragger in one object, so that initDefault, which is handed the component, has a
// dragger to wire; a plain Widget has none.
struct DropTarget : Widget, FileDragger
{
};

// The order matters to whoever handles the drop: the files are still listed while the drop
// callback runs and are emptied by the end of the drag, so they must be read or copied inside it.
TEST(FileDrop, ADropHandsItsFilesToOnDropThenEndsTheDrag)
{
    DropTarget target;
    std::vector<std::string> events;
    juce::StringArray seen;
    juce::File first;
    FileDragHelpers::initDefault(target, [&] {
        events.push_back("drop");
        seen = target.files;
        first = FileDragHelpers::getFirstFile(target);
    });
    // Keeps the callback already in place and calls it from the wrapper, so its work is still done
    // while the order of events is recorded.
    const auto onExit = target.onExit;
    target.onExit = [&] {
        // The expected entry is the plain "exit", which means isDragging is already false when
        // this callback runs.
        events.push_back(target.isDragging ? "exit while dragging" : "exit");
        onExit();
    };

    const juce::StringArray files { "/tmp/a.mid", "/tmp/b.mid", "/tmp/c" };
    EXPECT_TRUE(target.isInterestedInFileDrag(files));
    target.fileDragEnter(files, 3, 4);
    EXPECT_TRUE(target.isDragging);
    target.fileDragMove(files, 5, 6);
    target.filesDropped(files, 7, 8);

    EXPECT_EQ(events, (std::vector<std::string> { "drop", "exit" }));
    EXPECT_EQ(seen, files);
    EXPECT_EQ(first.getFullPathName(), "/tmp/a.mid");
    // These are the coordinates of the drop itself, not of the enter (3, 4) or the last move (5,
    // 6).
    EXPECT_EQ(target.position, juce::Point<int>(7, 8));
    EXPECT_TRUE(target.files.isEmpty());
    EXPECT_FALSE(target.isDragging);
    // With the list emptied, asking for the first file gives a default File, so callers can ask
    // without checking the list first.
    EXPECT_EQ(FileDragHelpers::getFirstFile(target), juce::File());
}

TEST(FileDrop, ADragThatOnlyPassesRepaintsTwiceAndDropsNothing)
{
    DropTarget target;
    // Held by reference, so each check below reads the current count.
    const auto& repaints = Testing::countRepaints(target);
    int drops = 0, moves = 0;
    // Set before the wiring on purpose: the count of 1 at the end shows that initDefault leaves an
    // existing move callback in place.
    target.onMove = [&] { ++moves; };
    FileDragHelpers::initDefault(target, [&] { ++drops; });

    target.fileDragEnter({ "/tmp/a.mid" }, 1, 1);
    EXPECT_EQ(repaints.count, 1) << "the enter shows the hover";
    target.fileDragMove({ "/tmp/a.mid" }, 2, 2);
    EXPECT_EQ(repaints.count, 1) << "a move keeps the picture";
    target.fileDragExit({ "/tmp/a.mid" });
    EXPECT_EQ(repaints.count, 2) << "the exit takes the hover away";
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(moves, 1) << "the owner's move callback is kept";

    target.interested = false;
    EXPECT_FALSE(target.isInterestedInFileDrag({ "/tmp/a.mid" })) << "the owner may refuse every drag";
}

TEST(FileDrop, AComponentThatIsNoDropTargetIsLeftAlone)
{
    // Wiring one must neither reach through a dragger it does not have nor repaint or drop.
    Widget plain;
    // Sized before the counter is attached, so that the resize cannot add to the count.
    plain.setSize(10, 10);
    const auto& repaints = Testing::countRepaints(plain);
    int drops = 0;
    FileDragHelpers::initDefault(plain, [&] { ++drops; });
    EXPECT_EQ(repaints.count, 0);
    EXPECT_EQ(drops, 0);
    plain.repaint();
    EXPECT_EQ(repaints.count, 1) << "the counter does see the component's own repaints";
}

struct FileDialog : ::testing::Test
{
    // The fake dialog is a member and so already exists when this check runs. A failed assertion
    // in SetUp keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(juce::FileChooser::isPlatformDialogAvailable()); }
    juce::File folder() const { return dialog.folder; }
    Testing::FakeFileDialog dialog;
};

TEST_F(FileDialog, TheChosenFileReachesItsCallbackAndACancelledDialogCallsNothing)
{
    const auto chosen = folder().getChildFile("song.mid");
    dialog.answer(chosen);
    std::vector<juce::File> files;
    Helpers::launchFileBrowser([&files](const juce::File& f) { files.push_back(f); },
                               juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                               nullptr, "Load MIDI", folder(), "*.mid;*.midi");
    ASSERT_TRUE(Testing::pumpUntil([&files] { return ! files.empty(); }));
    EXPECT_EQ(files, std::vector<juce::File> { chosen });
    // Patterns are passed in with semicolons and reach the dialog with spaces: "*.mid;*.midi"
    // becomes "*.mid *.midi".
    EXPECT_TRUE(dialog.arguments().contains("--file-filter=*.mid *.midi"));
    EXPECT_TRUE(dialog.arguments().contains("--title=Load MIDI"));

    dialog.answer();
    Helpers::launchFileBrowser([&files](const juce::File& f) { files.push_back(f); },
                               juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                               nullptr, "Load MIDI", folder(), "*.mid");
    // A cancelled dialog makes no call that could be waited for, so the dialog's own end is asked
    // for instead. The list must still hold just the file from the first launch.
    ASSERT_TRUE(dialog.finished());
    EXPECT_EQ(files.size(), 1u);
}

// Unlike the File form, the URL form calls back after a cancel too, so its callbacks have to check
// for an empty URL. The first launch is given no answer, which counts as a cancel.
TEST_F(FileDialog, AUrlCallbackAlwaysRunsWithAnEmptyUrlWhenCancelled)
{
    std::vector<juce::URL> urls;
    juce::Component parent;
    Helpers::launchFileBrowser([&urls](const juce::URL& u) { urls.push_back(u); },
                               juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                               &parent, "Save Preset", folder(), "");
    ASSERT_TRUE(Testing::pumpUntil([&urls] { return ! urls.empty(); }));
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_TRUE(urls[0].isEmpty());
    // An empty pattern list shows every file.
    for (const auto& argument : dialog.arguments())
        EXPECT_FALSE(argument.startsWith("--file-filter")) << argument;
    EXPECT_TRUE(dialog.arguments().contains("--save"));

    const auto chosen = folder().getChildFile("mine.json");
    dialog.answer(chosen);
    Helpers::launchFileBrowser([&urls](const juce::URL& u) { urls.push_back(u); },
                               juce::FileBrowserComponent::saveMode, nullptr, "Save Preset", folder(), "*.json");
    // The list still holds the empty URL of the cancelled launch, so the wait is for a second
    // entry rather than for a list that is not empty.
    ASSERT_TRUE(Testing::pumpUntil([&urls] { return urls.size() == 2; }));
    EXPECT_EQ(urls[1].getLocalFile(), chosen);
}

TEST_F(FileDialog, TheGeneralFormHandsOverTheChooserWithItsResults)
{
    dialog.answer(folder().getChildFile("a.mid"));
    juce::String title;
    juce::Array<juce::File> results;
    // A flag of its own tells that the callback has run; an empty result list could not be told
    // from one not yet filled.
    bool done = false;
    Helpers::launchFileBrowser(
        [&](const juce::FileChooser& chooser) {
            results = chooser.getResults();
            done = true;
        },
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, nullptr, "Pick", folder(),
        "  ");
    ASSERT_TRUE(Testing::pumpUntil([&done] { return done; }));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0], folder().getChildFile("a.mid"));
}
} // namespace
