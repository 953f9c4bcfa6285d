/*
 * Tests the small helpers that the interface code shares: guarded callbacks, row layout, relative
 * areas, one-line text and warnings. Most build a few bare components, call one helper and compare
 * whole bounds or fractions. The warning sink is state shared by the whole program, so its test
 * has to put the default back before it ends.
 */
#include "framework/threads/Threads.h"
#include "gui/utils/FlexLayout.h"
#include "gui/utils/Geometry.h"
#include "gui/utils/SafeFunc.h"
#include "gui/utils/TextLine.h"
#include "gui/utils/Warning.h"
#include "plugin/editor/Utils.h"
#include "tests/gui/support/GuiTesting.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::GUI;

TEST(SafeFunc, RunsWhileTheComponentLivesAndSkipsOnceItIsGone)
{
    int runs = 0;
    auto component = std::make_unique<juce::Component>();
    // The guard watches the component, while the counter is captured by reference and outlives
    // both.
    const auto safe = Callbacks::getSafeFunc(component.get(), [&runs] { ++runs; });
    // A copy has to be guarded too, since posting a callback stores one.
    const auto copy = safe;
    safe();
    EXPECT_EQ(runs, 1);

    // A call posted from the component arrives after it was deleted.
    Threads::callAsync(copy);
    // Deleted after the posting but before the loop runs, which is the order a closing editor can
    // cause.
    component.reset();
    Testing::pumpMessages(20);
    copy();
    EXPECT_EQ(runs, 1);
}

// Both halves must give the same thirds of 300 pixels: first from three equal items, then from one
// item with a share of 1 beside a nested box with a share of 2.
TEST(FlexLayout, ComponentsShareTheRowEquallyAndANestedBoxTakesItsShare)
{
    juce::Component parent, a, b, c;
    for (auto* child : { &a, &b, &c })
        parent.addAndMakeVisible(child);
    parent.setSize(300, 40);

    juce::Component* row[] = { &a, &b, &c };
    Utils::layoutInRow(row, 3, { 0, 0, 300, 40 });
    EXPECT_EQ(a.getBounds(), juce::Rectangle<int>(0, 0, 100, 40));
    EXPECT_EQ(b.getBounds(), juce::Rectangle<int>(100, 0, 100, 40));
    EXPECT_EQ(c.getBounds(), juce::Rectangle<int>(200, 0, 100, 40));
    // A count of 0 must leave the components as they were, although the area passed is a different
    // one.
    Utils::layoutInRow(row, 0, { 0, 0, 30, 4 });
    EXPECT_EQ(c.getBounds(), juce::Rectangle<int>(200, 0, 100, 40));

    juce::Component* single[] = { &a };
    Utils::FlexLayout layout(single, single + 1);
    juce::FlexBox inner;
    inner.items.add(juce::FlexItem(b).withFlex(1.0f));
    inner.items.add(juce::FlexItem(c).withFlex(1.0f));
    // Of 300 pixels the single item gets 1/3 = 100 and the nested box 200, which its two equal
    // items split into 100 each.
    layout.addNested(inner, 2.0f);
    layout.box.performLayout(juce::Rectangle<float>(0.0f, 0.0f, 300.0f, 40.0f));
    Utils::applyFlexBounds(layout.box);
    EXPECT_EQ(a.getBounds(), juce::Rectangle<int>(0, 0, 100, 40));
    EXPECT_EQ(b.getBounds(), juce::Rectangle<int>(100, 0, 100, 40));
    EXPECT_EQ(c.getBounds(), juce::Rectangle<int>(200, 0, 100, 40));
}

// A third of 100 pixels is 33.33, which whole-number bounds cannot hold. The remainder has to live
// in the transform, so the edge is read through it: two thirds are 66.667, where plain bounds
// could give only 66 or 67.
TEST(FlexLayout, KeepsSubPixelPositions)
{
    juce::Component parent, a, b, c;
    for (auto* child : { &a, &b, &c })
        parent.addAndMakeVisible(child);
    parent.setSize(100, 10);
    juce::Component* row[] = { &a, &b, &c };
    Utils::layoutInRow(row, 3, { 0, 0, 100, 10 });

    const auto rightEdgeOfB = juce::Point<float>((float) b.getRight(), 0.0f).transformedBy(b.getTransform());
    EXPECT_NEAR(rightEdgeOfB.x, 200.0f / 3.0f, 1.0e-3f);
}

TEST(AreaRelativeTo, GivesTheSourceAsFractionsOfTheTargetThroughTransforms)
{
    juce::Component parent, child;
    parent.setSize(200, 100);
    parent.addAndMakeVisible(child);
    child.setBounds(50, 25, 100, 50);
    // 50 of 200, 25 of 100, 100 of 200 and 50 of 100.
    EXPECT_EQ(Utils::getAreaRelativeTo(child, parent), juce::Rectangle<float>(0.25f, 0.25f, 0.5f, 0.5f));

    // The child under a scaled parent, measured against the parent's parent.
    juce::Component top;
    top.setSize(400, 200);
    top.addAndMakeVisible(parent);
    // Scaling by 2 puts the child at (100, 50) with 200 x 100 pixels inside a top of 400 x 200, so
    // the fractions come out as before.
    parent.setTransform(juce::AffineTransform::scale(2.0f));
    EXPECT_EQ(Utils::getAreaRelativeTo(child, top), juce::Rectangle<float>(0.25f, 0.25f, 0.5f, 0.5f));
    // Replaces the scale instead of adding to it: the child is now at x 50 + 40 = 90 with its
    // plain size, and 90 / 400 = 0.225.
    parent.setTransform(juce::AffineTransform::translation(40.0f, 0.0f));
    EXPECT_EQ(Utils::getAreaRelativeTo(child, top), juce::Rectangle<float>(0.225f, 0.125f, 0.25f, 0.25f));

    // A target without a size leaves nothing to divide by, and a null on either side has no area,
    // so the answer is an empty rectangle.
    juce::Component empty;
    EXPECT_TRUE(Utils::getAreaRelativeTo(child, empty).isEmpty());
    EXPECT_TRUE(Utils::getAreaRelativeTo(nullptr, parent).isEmpty());
    EXPECT_TRUE(Utils::getAreaRelativeTo(child, nullptr).isEmpty());
}

// Three heights are in play, 500 for the editor, 400 for the panel and 100 for the label. Only the
// editor's gives 0.02 x 500 = 10 pixels of text.
TEST(TextLine, TextScalesWithTheReferenceAndIsCentredInTheComponent)
{
    struct Editor : juce::Component, Utils::BoundsReference
    {
        // This is what marks the editor as the reference for the components inside it.
        juce::Rectangle<int> getReferenceBounds() const override { return getLocalBounds(); }
    };
    struct Label : juce::Component
    {
        void paint(juce::Graphics& g) override
        {
            g.setColour(juce::Colours::white);
            Utils::drawTextLine(g, "HHHH", *this, juce::Justification::centred, 0.02f);
        }
    };
    Editor editor;
    juce::Component panel;
    Label label;
    editor.setSize(500, 500);
    editor.addAndMakeVisible(panel);
    panel.setBounds(0, 0, 400, 400);
    panel.addAndMakeVisible(label);
    label.setBounds(0, 0, 200, 100);
    EXPECT_EQ(Utils::getReferenceHeight(label), 500);

    // 10-pixel text: every lit row lies in the middle band of 10 rows, and the capitals fill most
    // of it.
    const auto image = label.createComponentSnapshot(label.getLocalBounds());
    // Start values that no pixel can produce. If nothing is drawn they stay, and the height check
    // below fails with -1 - 100 + 1 = -100.
    int top = 100, bottom = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.getPixelAt(x, y).getAlpha() > 128)
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // The label is 100 pixels high, so a centred band of 10 runs from 45 to 55. The alpha
    // threshold of 128 leaves out faint edge pixels.
    EXPECT_GE(top, 45);
    EXPECT_LE(bottom, 55);
    EXPECT_GE(bottom - top + 1, 5);

    // Without a reference, the top-level component's height counts.
    juce::Component alone;
    alone.setSize(10, 300);
    EXPECT_EQ(Utils::getReferenceHeight(alone), 300);
}

TEST(Warnings, GoThroughTheCurrentSinkAndTheDefaultComesBack)
{
    juce::StringArray seen;
    {
        // The inner scope matters: the recorder gives the sink back when it is destroyed, which
        // the empty previous sink below confirms.
        Testing::WarningRecorder recorder;
        Helpers::showWarning("Missing image A.png");
        EXPECT_EQ(recorder.messages, juce::StringArray("Missing image A.png"));
    }
    // The sink refers to the local list, so it has to be replaced before the test returns.
    const auto previous = Helpers::setWarningSink([&seen](const juce::String& m) { seen.add(m); });
    EXPECT_FALSE(previous);
    Helpers::showWarning("B");
    EXPECT_EQ(seen, juce::StringArray("B"));
    // An empty function brings the default back.
    Helpers::setWarningSink({});

    // Without a display the default writes to the log instead of opening a window it cannot show.
    // (With one, the test opens no box on a screen that may be someone else's.)
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        return;
    Testing::LogCapture log;
    Helpers::showWarning("C");
    EXPECT_TRUE(log.messages.contains("Warning: C"));
}
} // namespace
