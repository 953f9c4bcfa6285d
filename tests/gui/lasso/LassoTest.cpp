/*
 * Drives a lasso selection by hand: start at the mouse position, drag, then release or stop. Each
 * drag spans a rectangle from the anchor to the pointer, and the selectable components below the
 * owner that it overlaps get their flag set, those it leaves get it cleared. The search passes
 * through plain components but ends at a selectable one. Events go straight to the display in the
 * owner's coordinates, so the expected rectangles follow from the fixture's layout.
 */
#include "gui/lasso/Lasso.h"
#include "tests/gui/support/GuiTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::GUI;

// Counts notifications, so a test can tell a flag that was never touched from one that was set and
// cleared again.
struct Selectable : juce::Component, Lasso::Interface
{
    void lassoChanged() override { ++changes; }
    int changes = 0;
};

// A piano-roll-like owner: selectable boxes, one inside a plain panel and one holding a selectable
// child of its own, with the lasso display over its whole area.
struct LassoGesture : ::testing::Test
{
    LassoGesture()
    {
        owner.setSize(200, 200);
        for (auto* child : { static_cast<juce::Component*>(&a), static_cast<juce::Component*>(&panel),
                             static_cast<juce::Component*>(&outer) })
            owner.addAndMakeVisible(child);
        a.setBounds(50, 50, 20, 20);
        panel.setBounds(100, 100, 50, 50);
        // Placed in the panel's coordinates: 10 inside a panel at 100 puts this box at 110 to 120
        // in the owner on both axes.
        panel.addAndMakeVisible(nested);
        nested.setBounds(10, 10, 10, 10);
        outer.setBounds(0, 150, 40, 40);
        outer.addAndMakeVisible(inner);
        inner.setBounds(0, 0, 40, 40);
        owner.addAndMakeVisible(display);
        display.setBounds(owner.getLocalBounds());
    }

    // Starts a gesture with the mouse at `anchor` of the owner: the owner is moved so that the
    // pointer, wherever it is on this machine, lies there.
    void startAt(juce::Point<int> anchor)
    {
        const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
        // The owner has no parent, so its position is a screen position. With the mouse at (300,
        // 200) and an anchor of (40, 40) it moves to (260, 160), which puts the pointer at (40,
        // 40) inside it.
        owner.setTopLeftPosition(mouse - anchor);
        display.start();
        ASSERT_EQ(display.anchor, anchor);
    }
    void dragTo(int x, int y) { display.mouseDrag(Testing::mouseEvent(owner, { (float) x, (float) y })); }
    void release(int x, int y) { display.mouseUp(Testing::mouseEvent(owner, { (float) x, (float) y })); }

    juce::Component owner, panel;
    Selectable a, nested, outer, inner;
    Lasso::Display display;
};

TEST_F(LassoGesture, SelectsWhatTheRectangleCrossesAndClearsWhatItLeaves)
{
    startAt({ 40, 40 });
    // Covers the first box entirely and the nested one, which begins at 110, by 5 pixels each way.
    dragTo(115, 115);
    EXPECT_TRUE(a.inLasso);
    EXPECT_TRUE(nested.inLasso);
    EXPECT_EQ(display.holder.getBounds(), juce::Rectangle<int>(40, 40, 75, 75));

    dragTo(45, 45);
    EXPECT_FALSE(a.inLasso);
    EXPECT_FALSE(nested.inLasso);
    // One call for entering the rectangle and one for leaving it.
    EXPECT_EQ(a.changes, 2);
    EXPECT_EQ(nested.changes, 2);

    // The flags stay as the last drag left them; the release only removes the rectangle.
    dragTo(60, 60);
    release(60, 60);
    EXPECT_TRUE(a.inLasso);
    EXPECT_EQ(display.holder.getContent(), nullptr);
}

TEST_F(LassoGesture, ASelectableComponentIsSelectedButNotItsChildren)
{
    // This drag lies inside both the outer box and the child that fills it, so only the rule that
    // the search ends at a selectable component keeps the child out.
    startAt({ 10, 160 });
    dragTo(20, 170);
    EXPECT_TRUE(outer.inLasso);
    EXPECT_FALSE(inner.inLasso);
    EXPECT_EQ(inner.changes, 0);
}

TEST_F(LassoGesture, TouchingAnEdgeSelectsNothingAndOnePixelOfOverlapDoes)
{
    startAt({ 30, 30 });
    // The rectangle spans x from 30 up to but not including 50, where the box begins. Dragging to
    // 51 adds column 50 and with it the first overlap.
    dragTo(50, 60);
    EXPECT_FALSE(a.inLasso);
    dragTo(51, 60);
    EXPECT_TRUE(a.inLasso);
}

TEST_F(LassoGesture, AClickWithoutMovementShowsAnEmptyRectangleAndSelectsNothing)
{
    startAt({ 60, 60 });
    EXPECT_NE(display.holder.getContent(), nullptr);
    EXPECT_TRUE(display.holder.getBounds().isEmpty());
    dragTo(60, 60);
    // The point lies inside the box, but a rectangle without area overlaps nothing.
    EXPECT_FALSE(a.inLasso);
    release(60, 60);
    EXPECT_EQ(a.changes, 0);
}

TEST_F(LassoGesture, DraggingUpAndLeftGivesTheMirrorDragsRectangle)
{
    startAt({ 120, 130 });
    dragTo(60, 65);
    const auto backwards = display.holder.getBounds();
    release(60, 65);

    startAt({ 60, 65 });
    dragTo(120, 130);
    EXPECT_EQ(display.holder.getBounds(), backwards);
    EXPECT_EQ(backwards, juce::Rectangle<int>(60, 65, 60, 65));
}

TEST_F(LassoGesture, StopRemovesTheRectangleAndLaterDragsNoLongerReachTheDisplay)
{
    startAt({ 40, 40 });
    dragTo(60, 60);
    display.stop();
    EXPECT_EQ(display.holder.getContent(), nullptr);
    // This drag would reach the nested box if the display still followed it. The first box keeps
    // its flag because stopping clears no selection.
    dragTo(115, 115);
    EXPECT_FALSE(nested.inLasso);
    EXPECT_TRUE(a.inLasso);
}

TEST(LassoRect, IsAFaintFillWithAnAccentFrame)
{
    Lasso::Rect rect;
    rect.setSize(20, 20);
    const auto image = rect.createComponentSnapshot(rect.getLocalBounds());
    EXPECT_TRUE(Testing::isClose(image.getPixelAt(10, 10), juce::Colour(Lasso::Rect::fillColour)));
    // Column 0 belongs to the frame, which must be more than half opaque and redder than it is
    // green.
    EXPECT_GT(image.getPixelAt(0, 10).getAlpha(), 0x80);
    EXPECT_GT(image.getPixelAt(0, 10).getRed(), image.getPixelAt(0, 10).getGreen());

    bool self = true, children = false;
    Lasso::Display display;
    display.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
}
} // namespace
