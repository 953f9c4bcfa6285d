/*
 * Checks the editor shell that surrounds a product's own editor. The shell ties its size to the
 * screen record in the processor's state, keeps it square and within limits, holds the undo
 * history and tells the host about edits. A resize reaches the record at once, whereas a record
 * changed from elsewhere is taken up at a later tick, so those tests pump the message loop. The
 * remaining tests cover an editor without a state, the view that hosts either kind of editor, and
 * the developer window.
 */
#include "EditorFixture.h"

#include "framework/files/DevFlags.h"
#include "framework/undo/Manager.h"
#include "plugin/editor/ContentView.h"
#include "plugin/editor/CornerLnF.h"
#include "plugin/editor/StateEditor.h"
#include "plugin/editor/Window.h"
#include "plugin/editor/generic/GenericEditor.h"
#include "plugin/processor/SharedBase.h"
#include "plugin/state/StateBlob.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace Kesh::Testing::Editors
{
namespace
{
using Shell = Plugin::StateEditor<ShellProcessor, ProductEditorStandIn>;

// The processor outlives the shells a test creates, and its state holds the screen record; that is
// how a size passes from one editor to the next. Each test starts with a new processor and so
// without a stored size.
struct EditorShell : ::testing::Test
{
    ShellProcessor processor;
    Presets::Screen& screen() { return *processor.getStateRef().screen; }
};

TEST_F(EditorShell, WithoutAStoredSizeItOpensAtTheDefaultSizeAndStoresIt)
{
    // Minus one on both sides marks a size that was never stored.
    ASSERT_EQ(screen().dimensions, (Dimensions<int> { -1, -1 }));
    Shell shell(processor);
    EXPECT_EQ(shell.getWidth(), 500);
    EXPECT_EQ(shell.getHeight(), 500);
    EXPECT_EQ(screen().dimensions, (Dimensions<int> { 500, 500 }));
    // The product editor fills the shell, and the shell is built from the processor's state.
    EXPECT_EQ(shell.editor.getBounds(), shell.getLocalBounds());
    EXPECT_EQ(&shell.editor.state, &processor.getStateRef());
}

TEST_F(EditorShell, ResizingKeepsItSquareAndAboveTheMinimum)
{
    Shell shell(processor);
    EXPECT_TRUE(shell.isResizable());
    EXPECT_EQ(shell.getConstrainer(), &shell.constrainer);

    struct Case
    {
        int width, height;
    };
    // Which side wins when the two differ is left open: a request for 800 x 600 only has to come
    // out square, not below 250, and equal in the shell, the record and the product editor.
    for (const auto& c : { Case { 600, 600 }, Case { 800, 600 }, Case { 300, 900 }, Case { 100, 100 }, Case { 240, 260 } })
    {
        SCOPED_TRACE(juce::String(c.width) + "x" + juce::String(c.height));
        shell.setSize(c.width, c.height);
        EXPECT_EQ(shell.getWidth(), shell.getHeight());
        EXPECT_GE(shell.getWidth(), 250);
        EXPECT_EQ(screen().dimensions, (Dimensions<int> { shell.getWidth(), shell.getHeight() }));
        EXPECT_EQ(shell.editor.getBounds(), shell.getLocalBounds());
    }
    shell.setSize(100, 100);
    EXPECT_EQ(shell.getWidth(), 250);
}

TEST_F(EditorShell, AStateLoadedWhileOpenResizesItAtTheNextTick)
{
    Shell shell(processor);
    const juce::String text = R"({"Screen": {"Dimensions": {"width": 700, "height": 700}}})";
    juce::MemoryBlock block;
    Plugin::copyJsonToBinary(text, block);
    processor.setStateInformation(block.getData(), (int) block.getSize());
    // Loading the state changes the record immediately, but the shell follows only when the
    // message loop runs.
    EXPECT_EQ(screen().dimensions, (Dimensions<int> { 700, 700 }));
    EXPECT_TRUE(pumpUntil([&] { return shell.getWidth() == 700 && shell.getHeight() == 700; }, 1000));
    EXPECT_EQ(shell.editor.getBounds(), shell.getLocalBounds());
}

TEST_F(EditorShell, AStoredSizeBeyondTheLimitsIsKeptToThemBeforeTheHostSeesIt)
{
    // A damaged or crafted state: the editor may not ask its host for a window of that size.
    struct Case
    {
        Dimensions<int> stored, opened;
    };
    // Both limits apply together with the square shape: 100000 x 300 opens at 4096 x 4096, so the
    // short side is raised to match the capped one. 10 x 10 grows to 250 x 250, and 700 x 700 lies
    // within the limits and stays.
    for (const auto& c : { Case { { 100000, 100000 }, { 4096, 4096 } }, Case { { 100000, 300 }, { 4096, 4096 } },
                           Case { { 10, 10 }, { 250, 250 } }, Case { { 700, 700 }, { 700, 700 } } })
    {
        SCOPED_TRACE(juce::String(c.stored.width) + "x" + juce::String(c.stored.height));
        // Set before the shell is built, since the constructor takes its size from the record and
        // writes back the one it settled on.
        screen().dimensions = c.stored;
        Shell shell(processor);
        EXPECT_EQ(shell.getWidth(), c.opened.width);
        EXPECT_EQ(shell.getHeight(), c.opened.height);
        EXPECT_EQ(screen().dimensions, c.opened) << "the size saved next is the one taken";

        // The same when a restored state brings the size while the editor is open.
        shell.setSize(500, 500);
        // The shell is now at 500 x 500, which no case expects, so the wait below can end only
        // through a real resize.
        pumpMessages(30);
        screen().dimensions = c.stored;
        EXPECT_TRUE(pumpUntil([&] { return shell.getWidth() == c.opened.width && shell.getHeight() == c.opened.height; }, 1000));
        EXPECT_EQ(screen().dimensions, c.opened);
    }

    // The host's own resizes stop there too.
    Shell shell(processor);
    shell.setSize(9000, 9000);
    EXPECT_EQ(shell.getWidth(), 4096);
    EXPECT_EQ(shell.getHeight(), 4096);
}

TEST_F(EditorShell, MovingWithoutResizingLeavesTheStoredSize)
{
    Shell shell(processor);
    shell.setSize(600, 600);
    // A change of position alone must not write to the record, which still has to hold the 600 x
    // 600 set before.
    shell.setTopLeftPosition(40, 70);
    EXPECT_EQ(screen().dimensions, (Dimensions<int> { 600, 600 }));
}

TEST_F(EditorShell, EveryRecordedEditUndoAndRedoTellsTheHostTheStateChanged)
{
    // Edits of values the host has no parameter for reach the host (and a plug-in's state cache)
    // only this way.
    struct Host : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
        {
            // Only notices flagged as a change outside the parameters count, so other kinds of
            // host update cannot satisfy the test.
            notices += details.nonParameterStateChanged ? 1 : 0;
        }
        int notices = 0;
    } host;
    processor.addListener(&host);
    {
        Shell shell(processor);
        auto& undo = shell.getInterface();
        // markChanged() between begin and end is what makes the transaction a step. Without it, as
        // in the "Nothing changed" transaction below, ending it records nothing and the host hears
        // nothing.
        const auto record = [&](const char* name)
        {
            undo.beginTransaction();
            undo.markChanged();
            undo.endTransaction(name);
        };

        record("Edit");
        EXPECT_GE(host.notices, 1);
        // One edit may send more than one notice, so the later checks compare with the count
        // reached so far instead of a fixed number.
        const auto afterEdit = host.notices;
        undo.beginTransaction();
        undo.endTransaction("Nothing changed");
        EXPECT_EQ(host.notices, afterEdit) << "no step, no notice";
        undo.undo();
        EXPECT_GT(host.notices, afterEdit);
        const auto afterUndo = host.notices;
        undo.redo();
        EXPECT_GT(host.notices, afterUndo);
    }
    // The processor belongs to the fixture and outlives `host`, so the listener has to be removed
    // before this function returns.
    processor.removeListener(&host);
}

TEST_F(EditorShell, AReopenedEditorTakesTheLastSizeAndStartsANewUndoHistory)
{
    {
        Shell shell(processor);
        shell.setSize(640, 640);
        auto& undo = dynamic_cast<Undo::Manager&>(shell.getInterface());
        undo.beginTransaction();
        undo.markChanged();
        undo.endTransaction("Edit");
        // A history is never empty: it begins with the "Init" entry, and the edit adds the second.
        EXPECT_EQ(undo.history.size(), 2u);
    }
    Shell shell(processor);
    EXPECT_EQ(shell.getWidth(), 640);
    auto* undo = dynamic_cast<Undo::Manager*>(&shell.getInterface());
    ASSERT_NE(undo, nullptr);
    // Asserted, not just expected, because the next line reads the first entry. A size of one
    // shows that the "Edit" step went away with the first shell.
    ASSERT_EQ(undo->history.size(), 1u);
    EXPECT_EQ(undo->history[0].name, "Init");
}

TEST_F(EditorShell, ControlsFindTheShellsUndoHistory)
{
    Shell shell(processor);
    // The search starts at the product editor, a child of the shell, as it would for a control
    // that knows nothing but its own place in the component tree.
    EXPECT_EQ(&Undo::Interface::find(shell.editor), &shell.getInterface());
}

TEST_F(EditorShell, TheCornerWorksButIsNotDrawnWhenTheScreenSaysSo)
{
    Shell shell(processor);
    EXPECT_NE(dynamic_cast<Plugin::CornerLnF*>(&shell.getLookAndFeel()), nullptr);
    ASSERT_NE(shell.resizableCorner, nullptr);
    // Above the product editor, so it can still be dragged.
    EXPECT_GT(shell.getIndexOfChildComponent(shell.resizableCorner.get()), shell.getIndexOfChildComponent(&shell.editor));

    const auto image = shell.createComponentSnapshot(shell.getLocalBounds());
    for (int y = 480; y < 500; ++y)
        for (int x = 480; x < 500; ++x)
            ASSERT_EQ(image.getPixelAt(x, y), juce::Colour(0xff000000)) << x << "," << y;
}

TEST_F(EditorShell, APaintWithANewPixelScaleTellsTheScreen)
{
    Shell shell(processor);
    int calls = 0;
    Events::Listener listener;
    listener.callback = [&] { ++calls; };
    screen().broadcaster.add(listener);

    juce::Image image(juce::Image::ARGB, 10, 10, true);
    juce::Graphics g(image);
    // Makes one logical pixel two physical ones, as on a high-density display, without needing
    // such a display.
    g.addTransform(juce::AffineTransform::scale(2.0f));
    shell.paint(g);
    EXPECT_FLOAT_EQ(screen().scale, 2.0f);
    EXPECT_EQ(calls, 1);
    // The same scale again must stay silent, or every repaint would call the screen's listeners.
    shell.paint(g);
    EXPECT_EQ(calls, 1);
}

TEST(EditorShellWithoutState, UndoDoesNothingAndNoSizeIsStored)
{
    BareProcessor processor;
    Plugin::Editor editor(processor);
    EXPECT_EQ(editor.getState(), nullptr);
    // Without a state there is still an interface to call, just not a manager with a history.
    // Controls can therefore ask it without a null check, but must accept a null undo parameter.
    EXPECT_EQ(dynamic_cast<Undo::Manager*>(&editor.getInterface()), nullptr);
    EXPECT_FALSE(editor.getInterface().canUndo());
    EXPECT_EQ(editor.getInterface().makeUndoParam(), nullptr);
    // Deliberately not square: with no screen record behind it, the editor keeps the width it is
    // given.
    editor.setSize(321, 123);
    EXPECT_EQ(editor.getWidth(), 321);
    EXPECT_EQ(editor.getDebugWindow(), nullptr);
}

TEST(ContentViewTest, ShowsTheGenericEditorWhenForcedAndFollowsItsSize)
{
    ShellProcessor processor;
    Plugin::ContentView view(processor, true);
    auto* generic = dynamic_cast<GUI::GenericEditor::Editor*>(view.getEditor());
    ASSERT_NE(generic, nullptr);
    // One row is expected for each parameter of the processor.
    EXPECT_EQ(generic->parameters.getPanel().rows.size(), processor.getParameters().size());
    EXPECT_EQ(view.getWidth(), 400);
    EXPECT_EQ(view.getHeight(), 300);

    // Sizes travel both ways: resizing the inner editor resizes the view around it, and resizing
    // the view stretches the editor to fill it.
    generic->setSize(450, 320);
    EXPECT_EQ(view.getWidth(), 450);
    EXPECT_EQ(view.getHeight(), 320);
    view.setSize(500, 350);
    EXPECT_EQ(generic->getBounds(), juce::Rectangle<int>(0, 0, 500, 350));
}

TEST(ContentViewTest, ShowsTheProcessorsOwnEditorUnlessForced)
{
    struct WithShell : ShellProcessor
    {
        juce::AudioProcessorEditor* createEditor() override { return Plugin::createStateEditor<ProductEditorStandIn>(*this); }
    } processor;
    Plugin::ContentView view(processor, false);
    // The cast has to name WithShell, since createStateEditor() receives `*this` as that type; the
    // `Shell` alias is a different class and would give null.
    auto* shell = dynamic_cast<Plugin::StateEditor<WithShell, ProductEditorStandIn>*>(view.getEditor());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->getState(), processor.getState());
    EXPECT_EQ(view.getWidth(), 500);
}

// A real window needs an X server (xvfb-run gives one).
TEST(GenericDeveloperWindow, OpensWithTheSwitchStaysOnCloseAndGoesWithTheEditor)
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display";

    auto folder = DevFlags::getFolder();
    ASSERT_TRUE(folder.createDirectory());
    // The switch file must exist before the shell is built, because the window is expected right
    // after construction.
    ASSERT_TRUE(folder.getChildFile(DevFlags::genericEditorFile).create());

    ShellProcessor processor;
    // Becomes null by itself when the window is deleted. Declared outside the block so that it can
    // still be asked after the shell has gone.
    juce::Component::SafePointer<juce::DocumentWindow> window;
    {
        Shell shell(processor);
        window = shell.getDebugWindow();
        ASSERT_NE(window.getComponent(), nullptr);
        EXPECT_EQ(window->getName(), processor.getName());
        EXPECT_TRUE(window->isVisible());
        auto* content = dynamic_cast<Plugin::ContentView*>(window->getContentComponent());
        ASSERT_NE(content, nullptr);
        EXPECT_NE(dynamic_cast<GUI::GenericEditor::Editor*>(content->getEditor()), nullptr);

        // Named for window lists as well (the EWMH name), as xprop reads it on a real display.
        if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}) != ":no-display")
        {
            // The native handle read below belongs to the peer, so that has to exist first.
            ASSERT_TRUE(pumpUntil([&] { return window->getPeer() != nullptr; }));
            const auto id = "0x" + juce::String::toHexString((juce::pointer_sized_int) window->getPeer()->getNativeHandle());
            juce::ChildProcess xprop;
            ASSERT_TRUE(xprop.start(juce::StringArray { "xprop", "-id", id, "_NET_WM_NAME" }));
            EXPECT_EQ(xprop.readAllProcessOutput().trim(), "_NET_WM_NAME(UTF8_STRING) = \"" + processor.getName() + "\"");
        }

        window->closeButtonPressed();
        // Gives a deletion or hiding put off to the message loop the time to happen, so the checks
        // below would notice it.
        pumpMessages(50);
        EXPECT_NE(window.getComponent(), nullptr);
        EXPECT_TRUE(window->isVisible());
    }
    // Closing leaves the window open, so its life ends with the shell that owns it.
    EXPECT_EQ(window.getComponent(), nullptr);
}
} // namespace
} // namespace Kesh::Testing::Editors
