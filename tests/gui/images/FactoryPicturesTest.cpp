// The pictures the editor names, as the program embeds and draws them. The list comes from the
// generator (tools/images/generate.py writes Catalogue.json beside this file), so a picture added to
// or dropped from the generator is tested without a second list to keep.
#include "framework/binaries/Registry.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <regex>
#include <set>

namespace
{
using namespace Kesh::Binaries;

struct Entry
{
    juce::String name;
    // Whole pixels, derived by pictures() from sizes that may be fractional in the catalogue.
    int width = 0, height = 0;
    bool isSvg() const { return name.endsWithIgnoreCase(".svg"); }
};

const juce::var& catalogue()
{
    // Parsed once, on the first call, and shared by all tests. A file that cannot be read or
    // parsed leaves a void value here, which pictures() turns into an empty list.
    static const juce::var document = juce::JSON::parse(
        juce::File(VELORIN_SOURCE_DIR).getChildFile("tests/gui/images/Catalogue.json"));
    return document;
}

// Adding 0.499 before rounding takes a fractional size up to the next whole pixel: 24.0 stays 24,
// while 24.3 becomes 24.799 and so 25. Each call builds a new list.
std::vector<Entry> pictures()
{
    std::vector<Entry> entries;
    if (auto* list = catalogue()["pictures"].getArray())
        for (const auto& item : *list)
            entries.push_back({ item["name"].toString(),
                                juce::roundToInt((double) item["width"] + 0.499),
                                juce::roundToInt((double) item["height"] + 0.499) });
    return entries;
}

// The result points into the caller's vector, so that vector must be kept in a variable and left
// unchanged while the pointer is in use. Names are compared exactly, including case, and an
// unknown one gives null.
const Entry* findPicture(const std::vector<Entry>& entries, const juce::String& name)
{
    for (const auto& entry : entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// Gives null when the resource is absent, when its bytes are not XML or when no drawable can be
// made from it, so each caller has to check.
std::unique_ptr<juce::Drawable> parseSvg(const juce::String& name)
{
    const auto info = getResource(name);
    if (info.data == nullptr)
        return nullptr;
    auto xml = juce::parseXML(juce::String::createStringFromData(info.data, info.size));
    return xml != nullptr ? juce::Drawable::createFromSVG(*xml) : nullptr;
}

// Draws a picture the way the widgets do: an SVG's viewBox stretched over the area, a bitmap scaled
// to it.
juce::Image render(const Entry& entry, int width, int height)
{
    // The final argument clears the image, so whatever the picture does not cover stays fully
    // transparent. The pixel counts of the tests rely on this.
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    const juce::Rectangle<float> area(0.0f, 0.0f, (float) width, (float) height);
    if (entry.isSvg())
    {
        // An SVG that cannot be parsed draws nothing and leaves the image blank, which the pixel
        // counts then report.
        if (auto drawable = parseSvg(entry.name))
        {
            // The content area includes empty margins of the viewBox, whereas the drawable bounds
            // cover just the drawn shapes. Fitting those would blow up a picture that has a
            // margin.
            auto* composite = dynamic_cast<juce::DrawableComposite*>(drawable.get());
            const auto content = composite != nullptr ? composite->getContentArea() : drawable->getDrawableBounds();
            drawable->draw(g, 1.0f, juce::RectanglePlacement(juce::RectanglePlacement::stretchToFit)
                                        .getTransformToFit(content, area));
        }
    }
    else
    {
        const auto info = getResource(entry.name);
        const auto bitmap = juce::ImageFileFormat::loadFrom(info.data, (size_t) info.size);
        g.drawImage(bitmap, area, juce::RectanglePlacement::stretchToFit);
    }
    return image;
}

int visiblePixels(const juce::Image& image)
{
    // An alpha of 8 or less out of 255 counts as empty, so faint traces at an edge do not make a
    // picture visible.
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt(x, y).getAlpha() > 8 ? 1 : 0;
    return count;
}

// Pixels whose colour or coverage differ by more than a rounding step.
int differingPixels(const juce::Image& a, const juce::Image& b)
{
    // The loops follow the size of the first image, so both must be rendered at the same size for
    // the count to mean anything.
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            const int d = std::abs(p.getRed() - q.getRed()) + std::abs(p.getGreen() - q.getGreen())
                        + std::abs(p.getBlue() - q.getBlue()) + std::abs(p.getAlpha() - q.getAlpha());
            // The limit applies to the sum over four channels: a difference of 6 in each gives 24
            // and is ignored, 7 in each gives 28 and counts.
            count += d > 24 ? 1 : 0;
        }
    return count;
}

// A fixed number guards the tests that merely loop over the list: with an unreadable catalogue
// they would have nothing to check and would pass. It has to be changed whenever a picture is
// added or dropped.
TEST(FactoryPictures, CatalogueHoldsEveryNamedPicture)
{
    // The editor, its panels and the update notice name 136 distinct pictures.
    EXPECT_EQ(pictures().size(), 136u);
}

TEST(FactoryPictures, EveryPictureIsEmbeddedUnderItsName)
{
    for (const auto& entry : pictures())
        EXPECT_TRUE(exists({ entry.name, Namespaces::binaryData })) << entry.name;
}

TEST(FactoryPictures, EverySvgRendersThroughJuceAtItsOwnSize)
{
    for (const auto& entry : pictures())
    {
        if (! entry.isSvg())
            continue;
        auto drawable = parseSvg(entry.name);
        // A failed ASSERT leaves the whole test, so the pictures after the first broken one are
        // not checked in that run.
        ASSERT_NE(drawable, nullptr) << entry.name;

        // The viewBox is the on-screen shape; a different one would be distorted by the stretch.
        auto* composite = dynamic_cast<juce::DrawableComposite*>(drawable.get());
        ASSERT_NE(composite, nullptr) << entry.name;
        // One pixel of tolerance absorbs the rounding up in pictures(): a width of 23.4 is listed
        // as 24, which is 0.6 off.
        EXPECT_NEAR(composite->getContentArea().getWidth(), entry.width, 1.0f) << entry.name;
        EXPECT_NEAR(composite->getContentArea().getHeight(), entry.height, 1.0f) << entry.name;

        const auto image = render(entry, entry.width, entry.height);
        // More than one percent of the area must be covered: a 40 x 40 picture has 1600 pixels, so
        // 16 are too few and 17 pass. Below 100 pixels the division gives 0 and a single pixel is
        // enough.
        EXPECT_GT(visiblePixels(image), entry.width * entry.height / 100) << entry.name << " draws (next to) nothing";
    }
}

TEST(FactoryPictures, EveryPngLoadsThroughJuceWithItsCataloguedSize)
{
    for (const auto& entry : pictures())
    {
        if (entry.isSvg())
            continue;
        const auto info = getResource(entry.name);
        const auto image = juce::ImageFileFormat::loadFrom(info.data, (size_t) info.size);
        ASSERT_TRUE(image.isValid()) << entry.name;
        EXPECT_EQ(image.getWidth(), entry.width) << entry.name;
        EXPECT_EQ(image.getHeight(), entry.height) << entry.name;
        // Rendering at the catalogued size needs no scaling, and one visible pixel is enough here,
        // since a bitmap that loads may still be fully transparent.
        EXPECT_GT(visiblePixels(render(entry, entry.width, entry.height)), 0) << entry.name;
    }
}

TEST(FactoryPictures, DistinctPicturesOfAButtonSetLookDifferent)
{
    // Kept for the whole test because the pointers from findPicture refer to its elements.
    const auto entries = pictures();
    auto* sets = catalogue()["buttonSets"].getArray();
    ASSERT_NE(sets, nullptr);
    ASSERT_FALSE(sets->isEmpty());

    for (const auto& set : *sets)
    {
        const auto owner = set["owner"].toString();
        // Empty names are skipped and repeated ones dropped, so a set that uses one picture for
        // several states is not compared with itself. At least two names must remain, or there
        // would be no pair to compare.
        juce::StringArray names;
        if (auto* images = set["images"].getArray())
            for (const auto& name : *images)
                if (name.toString().isNotEmpty())
                    names.addIfNotAlreadyThere(name.toString());
        ASSERT_GE(names.size(), 2) << owner;

        std::vector<juce::Image> images;
        // The first picture sets the size for the whole set, so the images can be compared pixel
        // by pixel even if their own sizes differ.
        const auto* first = findPicture(entries, names[0]);
        ASSERT_NE(first, nullptr) << owner << ": " << names[0];
        for (const auto& name : names)
        {
            const auto* entry = findPicture(entries, name);
            ASSERT_NE(entry, nullptr) << owner << ": " << name;
            images.push_back(render(*entry, first->width, first->height));
        }
        // At least one pixel in a hundred changes between any two states of a button.
        const int needed = std::max(4, first->width * first->height / 100);
        // Compares each pair once: three images give three comparisons. For 40 x 40 the limit is
        // 16 differing pixels, and for 10 x 10 the computed 1 is raised to 4, so small pictures
        // cannot pass on a stray pixel or two.
        for (size_t i = 0; i < images.size(); ++i)
            for (size_t j = i + 1; j < images.size(); ++j)
                EXPECT_GT(differingPixels(images[i], images[j]), needed)
                    << owner << ": " << names[(int) i] << " and " << names[(int) j] << " look alike";
    }
}

// Two checks pin the tip down from both sides: something solid must be drawn around the hot spot,
// and everything further up or left must be almost clear. With the hot spot at (5, 5) the clear
// zone is columns 0 to 2 and rows 0 to 2.
TEST(FactoryPictures, CursorHotSpotIsTheTipOfTheDrawing)
{
    const auto& cursors = catalogue()["cursors"];
    const int hx = cursors["hotSpot"][0], hy = cursors["hotSpot"][1];
    ASSERT_EQ(hx, 5);
    ASSERT_EQ(hy, 5);
    const auto entries = pictures();
    for (const auto& name : *cursors["names"].getArray())
    {
        const auto* entry = findPicture(entries, name.toString());
        ASSERT_NE(entry, nullptr) << name.toString();
        const auto image = render(*entry, entry->width, entry->height);

        // Takes the strongest of the nine pixels from 4 to 6 in both directions, since a smoothed
        // tip may have its most solid pixel beside the exact point.
        int nearest = 0;
        for (int y = hy - 1; y <= hy + 1; ++y)
            for (int x = hx - 1; x <= hx + 1; ++x)
                nearest = std::max(nearest, (int) image.getPixelAt(x, y).getAlpha());
        EXPECT_GT(nearest, 128) << name.toString() << ": nothing drawn at the hot spot";

        // Nothing lies further up and left than the tip (beyond its outline).
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (x < hx - 2 || y < hy - 2)
                    ASSERT_LT(image.getPixelAt(x, y).getAlpha(), 16) << name.toString() << " at " << x << ", " << y;
    }
}

TEST(FactoryPictures, KnobHandlesPointUpAtMidRange)
{
    const auto entries = pictures();
    for (const auto& name : *catalogue()["knobHandles"].getArray())
    {
        const auto* entry = findPicture(entries, name.toString());
        ASSERT_NE(entry, nullptr) << name.toString();
        const auto image = render(*entry, entry->width, entry->height);

        // The coverage-weighted centre of the drawing lies straight above the middle.
        double sum = 0, sumX = 0, sumY = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                // Alpha is the weight, so half-covered edge pixels pull on the centre less than
                // solid ones.
                const double a = image.getPixelAt(x, y).getAlpha();
                sum += a;
                // The half moves from the pixel's corner to its centre. Without it, a symmetric
                // drawing would come out slightly left of the middle: in 40 columns, 0 and 39
                // average 19.5 instead of 20.
                sumX += a * (x + 0.5);
                sumY += a * (y + 0.5);
            }
        // Guards the divisions below against a blank image.
        ASSERT_GT(sum, 0.0) << name.toString();
        EXPECT_NEAR(sumX / sum / image.getWidth(), 0.5, 0.02) << name.toString();
        // y grows downwards, so a value below 0.4 means that the weight of the drawing lies in the
        // upper part.
        EXPECT_LT(sumY / sum / image.getHeight(), 0.4) << name.toString();
    }
}

TEST(FactoryPictures, EveryPictureTheSourcesNameIsEmbedded)
{
    // A literal picture name anywhere in the program's sources must be a picture the generator draws.
    const std::regex literal("\"([A-Za-z0-9_ -]+\\.(png|svg))\"");
    // The pattern accepts a quoted string only if the whole of it is a name with a lower-case
    // ending. Names with a slash or a further dot, and names put together at run time, are not
    // found by this test.
    const auto root = juce::File(VELORIN_SOURCE_DIR);
    std::set<std::string> named;
    // The tests folder is not in this list, so names made up for tests need not be embedded.
    for (const auto* folder : { "framework", "online", "plugin", "audio", "engine", "gui", "editor", "standalone", "targets" })
        for (const auto& file : root.getChildFile(folder).findChildFiles(juce::File::findFiles, true, "*.cpp;*.h"))
        {
            const auto text = file.loadFileAsString().toStdString();
            // Group 1 is the name without its quotes, and the set keeps a name used in several
            // places just once.
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
                named.insert((*it)[1].str());
        }
    for (const auto& name : named)
        EXPECT_TRUE(exists({ juce::String(name), Namespaces::binaryData })) << name;
}

TEST(FactoryPictures, TheWholeSetStaysWithinAFewMegabytes)
{
    // Adds up the embedded, still encoded bytes, not the decoded pixels; the sum has to stay below
    // 4,194,304.
    size_t total = 0;
    for (const auto& entry : pictures())
        total += (size_t) getResource(entry.name).size;
    EXPECT_LT(total, (size_t) 4 * 1024 * 1024);
}
} // namespace
