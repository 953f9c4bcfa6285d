/*
 * Checks how named layout elements become pixel bounds inside a widget, and how widgets find their
 * scheme and hold children. A fixture loads a small JSON layout into an editor, hangs a widget in
 * it and reads back the child that the widget placed on being resized. Bounds are whole numbers,
 * so an exact position is split between rounded bounds and a transform, and some tests read both.
 */
#include "gui/scheme/SolidFill.h"
#include "gui/widgets/PadderComp.h"
#include "gui/widgets/Widget.h"
#include "plugin/editor/OptionalComp.h"
#include "plugin/editor/Utils.h"
#include "tests/gui/support/GuiTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::GUI;

// Where a point of the child's own bounds lands in its parent, through the child's transform.
juce::Point<float> inParent(const juce::Component& child, float x, float y)
{
    // The transform applies in the parent's coordinates, so the child's position has to be added
    // before it.
    juce::Point<float> p { (float) child.getX() + x, (float) child.getY() + y };
    return p.transformedBy(child.getTransform());
}

// A fixture layout under the design root "Plugin" (1000 x 1000), with the shipped "Preset" element.
constexpr const char* layout = R"({
    "Plugin": { "width": 1000, "height": 1000 },
    "ArpHeader": { "parent": "Plugin", "width": 1000, "height": 70 },
    "Preset": { "parent": "ArpHeader", "x": 250, "y": 10, "width": 500, "height": 50 },
    "Centred": { "parent": "Plugin", "width": 1000, "height": 1000, "placement": "center" },
    "Misspelt": { "parent": "Plugin", "x": 100, "width": 100, "height": 50, "placement": "Center" },
    "Panel": { "parent": "Plugin", "x": 100, "y": 200, "width": 400, "height": 300 },
    "Flat": { "width": 100, "height": 0, "placement": "center" }
})";

// A widget that places one child by element name.
struct Placer : Widget
{
    // The child is visible from the start, and its placement waits for the first resize.
    explicit Placer(juce::String nameToUse) : name(std::move(nameToUse)) { addAndMakeVisible(child); }
    // JUCE calls this when the size changes, so setting the bounds in place() is enough to run the
    // placement.
    void resized() override { placeElement(child, name); }

    juce::String name;
    juce::Component child;
};

struct Placement : ::testing::Test
{
    Placement() { editor.loadLayout(layout); }

    // Places the element inside a parent of the given size, which hangs inside the editor.
    juce::Component& place(const juce::String& element, int width, int height)
    {
        // Destroys the previous placer and its child, so a reference from an earlier call must not
        // be used after the next one.
        placer = std::make_unique<Placer>(element);
        // Goes into the editor before it gets a size, because placement on resize looks the name
        // up in the scheme known by then.
        editor.addAndMakeVisible(*placer);
        placer->setBounds(0, 0, width, height);
        return placer->child;
    }

    // Declared before the placer, so the widget is destroyed while its editor still exists.
    Testing::SchemeEditor editor;
    std::unique_ptr<Placer> placer;
};

TEST_F(Placement, AnElementGetsItsRectangleInThePartsOfItsParent)
{
    struct Case
    {
        const char* element;
        int parentWidth, parentHeight;
        juce::Rectangle<int> bounds;
    };
    const Case cases[] = {
        { "Preset", 1000, 70, { 250, 10, 500, 50 } },
        // 83.25 and 166.5 round to 83 and 166 (halves to even); the transform does the rest.
        { "Preset", 333, 70, { 83, 10, 166, 50 } },
        // "center" keeps the element's 1:1 shape inside a wide area.
        { "Centred", 300, 150, { 75, 0, 150, 150 } },
        // A misspelt word stretches: x 100 of 1000, width 100, height 50 of 1000.
        { "Misspelt", 300, 300, { 30, 0, 30, 15 } },
        // An absent element lands just outside the parent, at the parent's size.
        { "Nowhere", 300, 200, { 300, 200, 300, 200 } },
        // No height and no parent to divide by: hidden like an absent one, whatever its word.
        { "Flat", 300, 200, { 300, 200, 300, 200 } },
    };
    for (const auto& c : cases)
    {
        const auto& child = place(c.element, c.parentWidth, c.parentHeight);
        EXPECT_EQ(child.getBounds(), c.bounds) << c.element << " in " << c.parentWidth << " x " << c.parentHeight;
    }

    // At 333 pixels wide the exact span is 250 x 0.333 = 83.25 to 83.25 + 166.5 = 249.75. The
    // corners of the rounded 166 x 50 child must land there through the transform.
    const auto& preset = place("Preset", 333, 70);
    EXPECT_FLOAT_EQ(inParent(preset, 0, 0).x, 83.25f);
    EXPECT_FLOAT_EQ(inParent(preset, 166, 50).x, 83.25f + 166.5f);
    EXPECT_FLOAT_EQ(inParent(preset, 166, 50).y, 60.0f);
    // At the design size everything is a whole number, so no correction may remain in the
    // transform.
    EXPECT_TRUE(place("Preset", 1000, 70).getTransform().isIdentity());
}

// The 2:1 shape fills the width of the 300 x 300 area and leaves 150 rows over. The word decides
// where they go: half above gives y 75, none gives 0 and all gives 150. Stretch or an empty word
// gives up the shape.
TEST_F(Placement, AKeptAspectIsAlignedByThePlacementWord)
{
    struct Case
    {
        const char* word;
        juce::Rectangle<int> bounds;
    };
    // An element of 100 x 50 in a 300 x 300 area ends 300 x 150.
    const Case cases[] = {
        { "center", { 0, 75, 300, 150 } },  { "topLeft", { 0, 0, 300, 150 } },
        { "bottomMid", { 0, 150, 300, 150 } }, { "stretch", { 0, 0, 300, 300 } },
        { "", { 0, 0, 300, 300 } },
    };
    for (const auto& c : cases)
    {
        // The word is spliced into the JSON text between two raw strings, so it must not contain a
        // quote.
        editor.loadLayout(juce::String(R"({"Box": {"parent": "Area", "width": 100, "height": 50, "placement": ")") + c.word
                          + R"("}, "Area": {"width": 100, "height": 50}})");
        EXPECT_EQ(place("Box", 300, 300).getBounds(), c.bounds) << c.word;
    }

    // The shape is the element's own; a tall area aligns across.
    editor.loadLayout(R"({"Tall": {"parent": "Area", "width": 100, "height": 50, "placement": "midRight"}})");
    // At 100 wide the shape is 50 high, which leaves 250 rows over, and half of them give y 125.
    // No width is left, so the right alignment does not show.
    EXPECT_EQ(place("Tall", 100, 300).getBounds(), juce::Rectangle<int>(0, 125, 100, 50));
}

TEST_F(Placement, AWidgetPlacedByNameLandsOnItsRectangleAtEveryEditorSize)
{
    struct Host : Widget
    {
        Host() { addAndMakeVisible(fill); }
        // Runs at both editor sizes, since the rectangle depends on the widget's current size.
        void resized() override { placeElement(fill, "Panel"); }
        Generic::SolidFill fill { "PanelColour" };
    };
    // Loaded before the fill is first drawn, because the fill knows its colour only by name.
    editor.loadColours(R"({"PanelColour": {"r": 255, "g": 0, "b": 0, "a": 255}})");
    Host host;
    editor.addAndMakeVisible(host);

    for (const auto& [size, area] : { std::pair { 1000, juce::Rectangle<int>(100, 200, 400, 300) },
                                      std::pair { 500, juce::Rectangle<int>(50, 100, 200, 150) } })
    {
        editor.setSize(size, size);
        // The host does not follow the editor by itself. At 500 pixels every edge of the panel is
        // half of its design value.
        host.setBounds(editor.getLocalBounds());
        EXPECT_TRUE(Testing::fillsExactly(Testing::snapshot(editor), area, juce::Colours::red)) << size;
    }
}

// The same child goes through four calls that cannot give usable bounds: no parent, a parent of
// size 0, a width of 0 and a negative height. Its old bounds must survive each of them, so one
// comparison value serves throughout.
TEST(RelativeBounds, NothingMovesWithoutAParentWithASizeOrWithAnEmptyRectangle)
{
    juce::Component parent, child;
    child.setBounds(1, 2, 3, 4);
    Utils::setRelativeBounds(child, { 0.0f, 0.0f, 1.0f, 1.0f });
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(1, 2, 3, 4));

    parent.addChildComponent(child);
    Utils::setRelativeBounds(child, { 0.0f, 0.0f, 1.0f, 1.0f });
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(1, 2, 3, 4));

    parent.setSize(100, 100);
    Utils::setRelativeBounds(child, { 0.0f, 0.0f, 0.0f, 1.0f });
    Utils::setRelativeBounds(child, { 0.0f, 0.0f, 1.0f, -1.0f });
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(1, 2, 3, 4));
}

TEST(ExactBounds, ASizeThatRoundsToNothingKeepsThePreviousTransform)
{
    juce::Component parent, child;
    parent.setSize(100, 100);
    parent.addChildComponent(child);
    // 20.5 cannot be a whole width, so the transform has to make up the difference and is not the
    // identity.
    Utils::setExactBounds(child, { 10.0f, 10.0f }, { 20.5f, 20.0f });
    const auto transform = child.getTransform();
    ASSERT_FALSE(transform.isIdentity());

    // A side of 0.4 rounds to 0, and no scale can stretch 0 pixels to 0.4. The position is still
    // set, but the earlier transform stays. The two sizes try one axis each.
    for (const auto size : { juce::Point<float> { 0.4f, 20.0f }, juce::Point<float> { 20.0f, 0.4f } })
    {
        Utils::setExactBounds(child, { 5.0f, 6.0f }, size);
        EXPECT_EQ(child.getPosition(), juce::Point<int>(5, 6));
        EXPECT_TRUE(child.getTransform() == transform);
    }
}

TEST(Widget, UsesTheDefaultSchemeUntilItHangsInsideAProviderThenKeepsThatOne)
{
    Testing::SchemeEditor editor;
    juce::Component panel;
    Widget widget;
    panel.addAndMakeVisible(widget);

    auto& defaultBase = *AssetScheme::getDefaultRef().getBase();
    EXPECT_EQ(&widget.scheme.get(), &defaultBase);
    // Falling back to the default must not fill the cache, or the widget would never take the
    // scheme of an editor it joins later.
    EXPECT_EQ(widget.scheme.cached, nullptr);

    // The widget is not added directly but hangs inside the panel, so it has to notice that an
    // ancestor got a new parent.
    editor.addAndMakeVisible(panel);
    EXPECT_EQ(widget.scheme.cached, editor.getBase());

    // Moved elsewhere, it keeps the scheme it found.
    Testing::SchemeEditor other;
    // Adding it here takes it out of the panel, so the first editor is no longer among its
    // parents.
    other.addAndMakeVisible(widget);
    EXPECT_EQ(&widget.scheme.get(), editor.getBase());
}

TEST(Widget, TakesNoClicksItselfButItsChildrenDoAndOutlinesOnlyWhenAsked)
{
    Widget widget;
    // Start as the opposite of the expected answers, so both have to be written by the call.
    bool self = true, children = false;
    widget.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_TRUE(children);

    widget.setSize(20, 20);
    EXPECT_EQ(Testing::snapshot(widget).getPixelAt(0, 0).getAlpha(), 0);
    // The outline covers only the edge: the corner turns white and the middle stays transparent.
    widget.showOutline = true;
    EXPECT_EQ(Testing::snapshot(widget).getPixelAt(0, 0), juce::Colours::white);
    EXPECT_EQ(Testing::snapshot(widget).getPixelAt(10, 10).getAlpha(), 0);
}

TEST(Holders, APadderKeepsItsChildAtItsRectangleAndAnOptionalCompFillsItselfWithItsContent)
{
    // The padder takes a reference to the child, so the child is declared first and outlives it.
    juce::Component child;
    PadderComp padder(child, { 0.25f, 0.5f, 0.5f, 0.25f });
    padder.setSize(200, 100);
    EXPECT_EQ(child.getParentComponent(), &padder);
    EXPECT_TRUE(child.isVisible());
    // 0.25 and 0.5 of 200 wide give x 50 and width 100, and 0.5 and 0.25 of 100 high give y 50 and
    // height 25.
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(50, 50, 100, 25));
    padder.relative = { 0.0f, 0.0f, 1.0f, 1.0f };
    // A plain field change triggers nothing, so the layout has to be run again by hand.
    padder.resized();
    EXPECT_EQ(child.getBounds(), padder.getLocalBounds());

    OptionalComp slot;
    slot.setSize(40, 30);
    // Becomes null when the component is deleted, which makes the slot's ownership visible below.
    juce::Component::SafePointer<juce::Component> first;
    {
        auto content = std::make_unique<juce::Component>();
        first = content.get();
        slot.setContent(std::move(content));
    }
    EXPECT_EQ(first->getParentComponent(), &slot);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getBounds(), slot.getLocalBounds());

    slot.setContent(std::make_unique<juce::Component>());
    // New content deletes the old instead of only detaching it, so a caller must not keep a plain
    // pointer to what it handed over.
    EXPECT_EQ(first.getComponent(), nullptr);
    EXPECT_EQ(slot.getNumChildComponents(), 1);
    // Null is the way to empty the slot.
    slot.setContent(nullptr);
    EXPECT_EQ(slot.getNumChildComponents(), 0);
}
} // namespace
