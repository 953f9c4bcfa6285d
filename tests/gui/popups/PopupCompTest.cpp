/*
 * Checks a popup that leaves its owner while it is open: given content, it moves into a container
 * above, on a backdrop that fills the container, and it closes on a click on the backdrop or on
 * null content. While no container is above, a timer keeps looking for one, until the popup is
 * attached or closed. The owner counts layouts and closes, and the tests pump the message loop
 * because the timer and its posted stop run there.
 */
#include "gui/popups/PopupComp.h"

#include "tests/gui/support/ControlTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing::Gui;
using Kesh::Testing::pumpMessages;
using Kesh::Testing::pumpUntil;

// A widget that owns a popup and places it in its resized, as a knob places its bubble.
struct Owner : juce::Component
{
    Owner()
    {
        // This already calls resized, which may place the popup because members are built before
        // the constructor's body runs. The layout counter is therefore not zero when a test
        // begins.
        setSize(100, 100);
        addAndMakeVisible(popup);
        popup.onClose = [this] { ++closes; };
    }

    void resized() override
    {
        ++layouts;
        popup.setBounds(10, 10, 50, 20);
    }

    GUI::PopupComp popup { *this };
    int layouts = 0;
    int closes = 0;
};

struct Popups : ::testing::Test
{
    // A content component that reports its deletion.
    std::unique_ptr<juce::Component> content(bool* deleted = nullptr)
    {
        struct Content : juce::Component
        {
            explicit Content(bool* d) : deletedFlag(d) {}
            ~Content() override
            {
                if (deletedFlag != nullptr)
                    *deletedFlag = true;
            }
            bool* deletedFlag;
        };
        return std::make_unique<Content>(deleted);
    }

    // Finds backdrops by their type, so one left behind is counted even when no popup points to it
    // any more.
    int backdropsIn(juce::Component& parent)
    {
        int count = 0;
        for (auto* child : parent.getChildren())
            count += dynamic_cast<GUI::DummyClickComp*>(child) != nullptr ? 1 : 0;
        return count;
    }

    void clickBackdrop(GUI::PopupComp& popup)
    {
        auto* backdrop = popup.getBackdrop();
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(backdrop, nullptr);
        backdrop->mouseDown(mouseAt(*backdrop, { 1.0f, 1.0f }, leftButton));
    }

    TestEditor editor;
    // Comes after the editor and is destroyed before it, so the popup goes while the editor that
    // may be its parent still exists.
    Owner owner;
};

TEST_F(Popups, OpenMovesThePopupOverTheContainerOnABackdropThatFillsIt)
{
    editor.addAndMakeVisible(owner);
    // Counting from here leaves only the layout that opening causes.
    owner.layouts = 0;
    owner.popup.setContent(content());

    EXPECT_EQ(owner.popup.getParentComponent(), &editor);
    EXPECT_EQ(owner.popup.getContainer(), static_cast<GUI::PopupContainer*>(&editor));
    auto* backdrop = owner.popup.getBackdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getParentComponent(), &editor);
    EXPECT_EQ(backdrop->getBounds(), editor.getLocalBounds());
    EXPECT_EQ(backdrop->colour, juce::Colour(0x80000000u));
    // The popup lies on top, just above its backdrop.
    EXPECT_EQ(editor.getChildren().getLast(), &owner.popup);
    EXPECT_EQ(editor.getIndexOfChildComponent(backdrop), editor.getNumChildComponents() - 2);
    EXPECT_EQ(owner.popup.getContent()->getBounds(), owner.popup.getLocalBounds());
    EXPECT_EQ(owner.layouts, 1);

    // The attach timer is stopped by the posted job, not from inside its own callback.
    EXPECT_TRUE(owner.popup.isAttachPending());
    EXPECT_TRUE(pumpUntil([&] { return ! owner.popup.isAttachPending(); }, 500));
    // Longer than two timer ticks of 33 ms, so a timer still running would show as a second
    // backdrop or another layout.
    pumpMessages(80);
    EXPECT_EQ(backdropsIn(editor), 1);
    EXPECT_EQ(owner.layouts, 1);
}

TEST_F(Popups, WithoutAContainerNothingShowsUntilOneIsAboveThenItAttachesAndStopsPolling)
{
    owner.popup.setContent(content());
    // Two ticks pass with nothing to attach to.
    pumpMessages(70);
    EXPECT_EQ(owner.popup.getParentComponent(), &owner);
    EXPECT_EQ(owner.popup.getBackdrop(), nullptr);
    EXPECT_TRUE(owner.popup.isAttachPending()) << "still polling";

    editor.addAndMakeVisible(owner);
    EXPECT_TRUE(pumpUntil([&] { return owner.popup.getParentComponent() == &editor; }, 200)) << "within a few 33 ms ticks";
    EXPECT_TRUE(pumpUntil([&] { return ! owner.popup.isAttachPending(); }, 200));
    EXPECT_EQ(backdropsIn(editor), 1);
}

TEST_F(Popups, ABackdropClickClosesThePopupOnlyWhenItMayClose)
{
    struct Case
    {
        const char* what;
        bool mayClose;
    };
    for (const auto& c : { Case { "refused", false }, Case { "allowed", true } })
    {
        Owner o;
        editor.addAndMakeVisible(o);
        o.popup.canClose = [&] { return c.mayClose; };
        bool deleted = false;
        o.popup.setContent(content(&deleted));
        // Opening has laid the popup out by now; from zero, the one layout expected below belongs
        // to closing.
        o.layouts = 0;

        clickBackdrop(o.popup);

        EXPECT_EQ(deleted, c.mayClose) << c.what;
        EXPECT_EQ(o.popup.getContent() == nullptr, c.mayClose) << c.what;
        EXPECT_EQ(o.closes, c.mayClose ? 1 : 0) << c.what;
        EXPECT_EQ(o.popup.getBackdrop() == nullptr, c.mayClose) << c.what;
        // The refused case leaves its backdrop standing until its owner goes. The zero in the
        // second case therefore also shows that the first backdrop went with its owner.
        EXPECT_EQ(backdropsIn(editor), c.mayClose ? 0 : 1) << c.what;
        EXPECT_EQ(o.layouts, c.mayClose ? 1 : 0) << c.what;
        editor.removeChildComponent(&o.popup);
    }
}

TEST_F(Popups, ClosedBeforeItFoundAContainerItNeverAttachesLater)
{
    owner.popup.setContent(content());
    // Null content is a close, and the owner is told of it even though the popup was never shown.
    owner.popup.setContent(nullptr);
    EXPECT_FALSE(owner.popup.isAttachPending());
    EXPECT_EQ(owner.closes, 1);

    editor.addAndMakeVisible(owner);
    // Several tick lengths, enough for a timer left running to find the container that is now
    // above.
    pumpMessages(120);
    EXPECT_EQ(owner.popup.getParentComponent(), &owner);
    EXPECT_EQ(backdropsIn(editor), 0) << "no empty backdrop swallows the next click";
}

TEST_F(Popups, NewContentWhileShownReplacesContentAndBackdropAndAttachesOnTop)
{
    editor.addAndMakeVisible(owner);
    bool firstDeleted = false;
    owner.popup.setContent(content(&firstDeleted));
    auto* firstBackdrop = owner.popup.getBackdrop();
    // Lies over the open popup, so the popup is the last child again only if new content brings it
    // back to the front.
    juce::Component later;
    editor.addAndMakeVisible(later);

    owner.popup.setContent(content());

    EXPECT_TRUE(firstDeleted);
    EXPECT_NE(owner.popup.getBackdrop(), nullptr);
    EXPECT_EQ(backdropsIn(editor), 1) << "the old backdrop " << firstBackdrop << " is gone";
    EXPECT_EQ(editor.getChildren().getLast(), &owner.popup);
    // Replacing the content is not a close, so the owner hears nothing.
    EXPECT_EQ(owner.closes, 0);
    editor.removeChildComponent(&later);
}

TEST_F(Popups, APopupDestroyedWhileItsTimerStopIsQueuedLeavesNothingBehind)
{
    {
        Owner o;
        editor.addAndMakeVisible(o);
        o.popup.setContent(content());
        // The stop is only posted so far, and the owner leaves the scope before that message runs.
        EXPECT_TRUE(o.popup.isAttachPending());
    }
    EXPECT_EQ(backdropsIn(editor), 0);
    EXPECT_EQ(editor.getNumChildComponents(), 0);
    // Runs the queued message with the popup already gone.
    pumpMessages(80);
}
} // namespace
