/*
 * Checks how the picture components load, warn and paint, and how the font map shares its fonts.
 * The Pictures fixture registers a few tiny resources once for its suite: a blue PNG, bytes that
 * are no picture, a red SVG bar and broken XML. Its render method sizes a component and takes a
 * snapshot, whose pixels the tests then read. A recorder made anew for each test collects the
 * warnings.
 */
#include "gui/fonts/StaticFontMap.h"
#include "gui/images/DynamicImage.h"
#include "gui/images/ImageComponent.h"
#include "gui/images/SVGImage.h"
#include "tests/gui/support/GuiTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::GUI;

// A 2:1 red bar, the whole drawing.
constexpr const char* redBar = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100" width="200" height="100">
  <rect x="0" y="0" width="200" height="100" fill="#ff0000"/></svg>)";

std::string pngOf(juce::Colour colour, int width, int height)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), colour);
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream(image, stream);
    // The length is passed along because PNG data contains zero bytes, at which a string built
    // from the pointer alone would end.
    return std::string((const char*) stream.getData(), stream.getDataSize());
}

struct Pictures : ::testing::Test
{
    static void SetUpTestSuite()
    {
        Testing::registerFixture("TestBlue.png", pngOf(juce::Colours::blue, 8, 8));
        Testing::registerFixture("TestJunk.png", "not a picture");
        Testing::registerFixture("TestBar.svg", redBar);
        Testing::registerFixture("TestNotXml.svg", "<svg unclosed");
    }

    juce::Image render(juce::Component& picture, int width, int height)
    {
        // The size comes first because the snapshot covers the component's local bounds. The
        // component need not be on screen for this.
        picture.setSize(width, height);
        return picture.createComponentSnapshot(picture.getLocalBounds(), true);
    }

    // As a member it exists before the test body makes its first picture, so warnings given during
    // construction are caught too.
    Testing::WarningRecorder warnings;
};

// The ending alone picks the kind of child, in either case of letters, so even an absent
// "TestAbsent.SVG" gets an SVGImage. The table also fixes a difference: bytes that are no PNG pass
// silently, while an SVG that is not XML is reported like a missing one.
TEST_F(Pictures, ADynamicImageTakesTheKindOfItsEndingAndWarnsOnlyForWhatIsMissing)
{
    struct Case
    {
        const char* name;
        bool svg;
        bool shown;
        const char* warning;
    };
    const Case cases[] = {
        { "TestBlue.png", false, true, nullptr },
        { "TestJunk.png", false, false, nullptr },
        { "TestAbsent.png", false, false, "Missing image TestAbsent.png" },
        { "TestBar.svg", true, true, nullptr },
        { "TestAbsent.SVG", true, false, "Missing Resource: TestAbsent.SVG" },
        { "TestNotXml.svg", true, false, "Missing Resource: TestNotXml.svg" },
    };
    for (const auto& c : cases)
    {
        warnings.messages.clear();
        DynamicImage picture(c.name);
        ASSERT_NE(picture.child, nullptr) << c.name;
        if (c.svg)
        {
            auto* svg = dynamic_cast<SVGImage*>(picture.child.get());
            ASSERT_NE(svg, nullptr) << c.name;
            EXPECT_EQ(svg->drawable != nullptr, c.shown) << c.name;
        }
        else
        {
            auto* bitmap = dynamic_cast<ImageComponent*>(picture.child.get());
            ASSERT_NE(bitmap, nullptr) << c.name;
            EXPECT_EQ(bitmap->image.isValid(), c.shown) << c.name;
        }
        EXPECT_EQ(warnings.messages, c.warning != nullptr ? juce::StringArray(c.warning) : juce::StringArray()) << c.name;
    }

    warnings.messages.clear();
    DynamicImage none("");
    EXPECT_EQ(none.child, nullptr);
    EXPECT_TRUE(warnings.messages.isEmpty());
}

// Used directly, the components report the reverse of what DynamicImage does: the junk PNG warns
// and the SVG that is not XML stays silent. TestBar.svg exists but is not found under the other
// namespace. The messages follow the order of construction.
TEST_F(Pictures, TheDirectComponentsWarnAsTheyStand)
{
    ImageComponent absent("TestAbsent.png"), junk("TestJunk.png");
    SVGImage svgAbsent("TestAbsent.svg", "BinaryData"), wrongSpace("TestBar.svg", "Wavetables"), notXml("TestNotXml.svg", "BinaryData");
    EXPECT_EQ(warnings.messages, juce::StringArray({ "Missing image TestAbsent.png", "Missing image TestJunk.png",
                                                     "Missing Resource: TestAbsent.svg", "Missing Resource: TestBar.svg" }));
    EXPECT_EQ(notXml.drawable, nullptr);
    EXPECT_EQ(notXml.getNumChildComponents(), 0);
}

TEST_F(Pictures, AnSvgKeepsItsShapeWhenCentredAndFillsTheComponentWhenStretched)
{
    // The 2:1 bar fits a 100 x 100 component as 100 x 50, from y = 25 to 75. So y = 30 is red,
    // while 20 and 80 stay clear.
    DynamicImage centred({ "TestBar.svg" }, juce::RectanglePlacement::centred);
    auto image = render(centred, 100, 100);
    EXPECT_EQ(image.getPixelAt(50, 50), juce::Colours::red);
    EXPECT_EQ(image.getPixelAt(50, 30), juce::Colours::red);
    EXPECT_EQ(image.getPixelAt(50, 20).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(50, 80).getAlpha(), 0);

    // Without a placement the bar fills the full height, so rows 2 and 97 are red as well.
    DynamicImage stretched("TestBar.svg");
    image = render(stretched, 100, 100);
    EXPECT_EQ(image.getPixelAt(50, 2), juce::Colours::red);
    EXPECT_EQ(image.getPixelAt(50, 97), juce::Colours::red);
}

TEST_F(Pictures, ABitmapPaintsWithItsPlacementAndNothingAtAlphaZero)
{
    ImageComponent picture("TestBlue.png");
    bool self = true, children = true;
    picture.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self || children);
    // The default placement stretches: an 8 x 8 picture that kept its shape would be 10 x 10 in
    // the middle, from x = 5 to 15, and leave (1, 1) clear.
    EXPECT_EQ(render(picture, 20, 10).getPixelAt(1, 1), juce::Colours::blue);

    // These flags keep the shape and push the picture to the left, where it covers x = 0 to 10;
    // (5, 5) is blue and (15, 5) is clear.
    picture.placement = juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop;
    const auto kept = render(picture, 20, 10);
    EXPECT_EQ(kept.getPixelAt(5, 5), juce::Colours::blue);
    EXPECT_EQ(kept.getPixelAt(15, 5).getAlpha(), 0);

    // paint is called directly on a canvas, because in a snapshot the component's alpha is applied
    // outside paint and would hide whether paint itself draws nothing.
    juce::Image canvas(juce::Image::ARGB, 20, 10, true);
    juce::Graphics g(canvas);
    picture.setAlpha(0.0f);
    picture.paint(g);
    EXPECT_EQ(canvas.getPixelAt(5, 5).getAlpha(), 0);
}

TEST(StaticFontMap, MakesEachEmbeddedFontOnceAndGivesCopies)
{
    const auto first = Binaries::StaticFontMap::getFont("Orbitron-Bold.ttf", "BinaryData");
    auto second = Binaries::StaticFontMap::getFont("Orbitron-Bold.ttf");
    // Equal typeface pointers show that the font was made once, and that leaving out the namespace
    // finds the same one as "BinaryData".
    EXPECT_EQ(first.getTypefacePtr().get(), second.getTypefacePtr().get());
    EXPECT_TRUE(first.getTypefaceName().containsIgnoreCase("Orbitron")) << first.getTypefaceName();
    second.setHeight(40.0f);
    // A font fetched anew must not have the height just given to the second copy, so callers may
    // change what they get.
    EXPECT_NE(Binaries::StaticFontMap::getFont("Orbitron-Bold.ttf").getHeight(), 40.0f);

    EXPECT_NE(Binaries::StaticFontMap::getFont("Montserrat-SemiBold.ttf").getTypefacePtr().get(),
              first.getTypefacePtr().get());
    // An unknown name still yields a usable Font object, just not the one loaded before.
    const auto missing = Binaries::StaticFontMap::getFont("Absent.ttf");
    EXPECT_FALSE(missing.getTypefaceName().containsIgnoreCase("Orbitron"));
}
} // namespace
