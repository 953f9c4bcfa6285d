/*
 * Exercises the scheme from the widgets' side: fills that take a colour by name, lookups that
 * insert absent names, the default scheme and reload callbacks. The tables are shared state, so
 * painting with an unknown name leaves an entry behind, and a reference taken before a load shows
 * the value loaded later. Reload callbacks depend on order: the developer folder has to exist
 * before a widget joins its editor.
 */
#include "gui/scheme/Interface.h"
#include "gui/scheme/SolidFill.h"
#include "gui/widgets/Widget.h"
#include "tests/gui/support/GuiTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::GUI;

TEST(SolidFill, PaintsItsSchemeColourOrItsFixedOneWithoutAName)
{
    Testing::SchemeEditor editor(10, 10);
    editor.loadColours(R"({"SynthOverlay": {"r": 15, "g": 5, "b": 10, "a": 200}})");

    Generic::SolidFill named("SynthOverlay"), absent("NoSuchColour"), unnamed("");
    unnamed.fixedColour = juce::Colour(0xff102030);
    for (auto* fill : { &named, &absent, &unnamed })
    {
        editor.addAndMakeVisible(*fill);
        fill->setBounds(editor.getLocalBounds());
    }

    const auto image = named.createComponentSnapshot(named.getLocalBounds(), false);
    // Alpha 200 (0xc8) makes this pixel partly transparent, and premultiplied image data rounds
    // its components, hence isClose. The opaque colour below can be compared exactly.
    EXPECT_TRUE(Testing::isClose(image.getPixelAt(5, 5), juce::Colour(0xc80f050a)));
    EXPECT_EQ(unnamed.createComponentSnapshot(unnamed.getLocalBounds(), false).getPixelAt(5, 5),
              juce::Colour(0xff102030));

    // An absent name paints nothing and is in the table from then on.
    EXPECT_EQ(absent.createComponentSnapshot(absent.getLocalBounds(), false).getPixelAt(5, 5).getAlpha(), 0);
    ASSERT_EQ(editor.base.colors.table.map.count("NoSuchColour"), 1u);
    EXPECT_EQ(editor.base.colors.table.map.at("NoSuchColour"), juce::Colour());
}

TEST(SolidFillStroke, FillsWithItsColourAndFramesInTheFixedStroke)
{
    Testing::SchemeEditor editor(20, 20);
    editor.loadColours(R"({"Back": {"r": 0, "g": 255, "b": 0, "a": 255}})");
    Generic::SolidFillStroke fill("Back");
    editor.addAndMakeVisible(fill);
    fill.setBounds(editor.getLocalBounds());

    const auto image = fill.createComponentSnapshot(fill.getLocalBounds(), false);
    EXPECT_EQ(image.getPixelAt(10, 10), juce::Colours::lime);
    // x = 0 lies in the frame along the left edge, while the middle pixel above shows the plain
    // fill.
    EXPECT_EQ(image.getPixelAt(0, 10), juce::Colour(Generic::SolidFillStroke::strokeColour));
}

TEST(Lookups, AbsentNamesAreInsertedWithTheirDefaultsAndKeepTheirPlace)
{
    AssetScheme::Base base;
    EXPECT_EQ(base.constants.table.get("DefaultStroke"), 0.0);
    base.constants.table.get("Other");
    // Taken before the load and read after it, so loading must assign to the existing entry and
    // not move it. The first lookup also fixed its place in the list, ahead of "Other".
    auto& stroke = base.constants.table.get("DefaultStroke");

    AssetScheme::applyText(base.constants.table, R"({"DefaultStroke": {"value": 0.003}})", "fixture");
    EXPECT_EQ(stroke, 0.003);
    ASSERT_EQ(base.constants.table.list.size(), 2u);
    EXPECT_EQ(base.constants.table.list[0].first, "DefaultStroke");

    const auto& entry = base.dims.table.get("Missing");
    EXPECT_TRUE(entry.parent.isEmpty());
    EXPECT_EQ(entry.getRelativeBounds(), juce::Rectangle<float>(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST(DefaultScheme, IsOneEmptyProcessWideBase)
{
    auto* base = AssetScheme::getDefaultRef().getBase();
    EXPECT_EQ(AssetScheme::getDefaultRef().getBase(), base);
    EXPECT_EQ(base->colors.table.get("Anything"), juce::Colour());
    EXPECT_TRUE(base->colors.parsers.empty());

    AssetScheme::Ref empty;
    // A default-made Ref wraps an empty std::function, and calling one throws. getDefaultRef hands
    // out a Ref with a base behind it.
    EXPECT_THROW(empty.getBase(), std::bad_function_call);
}

TEST(SchemeReload, WidgetsOfAProviderFoundWhileTheDeveloperFolderExistsFollowItsChanges)
{
    struct Counting : Widget
    {
        void resized() override { ++layouts; }
        int layouts = 0;
    };

    // Made before the developer folder exists, so its widget gets no reload listener. Creating dev
    // any earlier would change that result.
    Testing::SchemeEditor plainEditor;
    Counting plain;
    plainEditor.addAndMakeVisible(plain);
    EXPECT_EQ(plain.scheme.reloadListener, nullptr);

    Testing::DevFolder dev;
    KESH_REQUIRE_DEV_FOLDER(dev);
    Testing::SchemeEditor editor;
    Counting watched;
    editor.addAndMakeVisible(watched);
    ASSERT_NE(watched.scheme.reloadListener, nullptr);
    // Laid out once at registration, then at every change of the scheme.
    EXPECT_EQ(watched.layouts, 1);
    editor.loadColours(R"({"A": {"r": 1}})");
    EXPECT_EQ(watched.layouts, 2);

    // The widget may die before the scheme: its registration goes with it.
    auto late = std::make_unique<Counting>();
    editor.addAndMakeVisible(*late);
    late.reset();
    editor.loadColours(R"({"A": {"r": 2}})");
    // The count of watched goes from 2 to 3 as usual; a registration left behind by late would
    // call into a destroyed widget during this load.
    EXPECT_EQ(watched.layouts, 3);
}
} // namespace
