/*
 * Checks how the layout, colour and constant tables are filled from JSON and kept in step with
 * their files. Text goes through AssetScheme::applyText, which either updates a table and returns
 * true or leaves it alone and returns false. The same tables sit in AssetScheme::Base, where
 * addFile loads a file by name, links layout elements to their parents and broadcasts. LiveReload
 * covers the rest of the path: a watched developer copy gets a new modification time, a tick reads
 * it, and a widget places its child again.
 */
#include "gui/scheme/Base.h"
#include "gui/scheme/Documents.h"
#include "gui/scheme/SolidFill.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "gui/widgets/Widget.h"
#include "tests/gui/support/GuiTesting.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <tuple>

namespace
{
using namespace Kesh;
using namespace Kesh::GUI;
using Entry = Dimensions::Entry;

TEST(LayoutFormat, ReadsMissingKeysAsDefaultsAndNumbersGivenAsText)
{
    Dimensions::Container layout;
    ASSERT_TRUE(AssetScheme::applyText(layout, R"({
        "Plugin": {"width": 1000, "height": 1000},
        "Text": {"parent": "Plugin", "x": "12", "y": "abc", "width": 12.7, "height": -5, "placement": "center"}
    })", "fixture"));

    const auto& plugin = layout.get("Plugin");
    EXPECT_EQ(plugin.x, 0);
    EXPECT_EQ(plugin.y, 0);
    EXPECT_TRUE(plugin.parent.isEmpty());
    const auto& text = layout.get("Text");
    EXPECT_EQ(text.x, 12);
    // "abc" holds no number and reads as 0, and 12.7 below loses its fraction. Text in a number
    // field is tolerated, unlike a bool or a list, which gets the document refused.
    EXPECT_EQ(text.y, 0);
    EXPECT_EQ(text.width, 12);
    EXPECT_EQ(text.height, -5);
    EXPECT_EQ(text.getPlacementFlags(), 36);
}

TEST(LayoutFormat, PlacementWordsGiveTheirFlagsAndEverythingElseStretches)
{
    // Apart from stretch, a flag is one horizontal bit (left 1, right 2, middle 4) plus one
    // vertical bit (top 8, bottom 16, middle 32): topRight is 2 + 8 = 10, center 4 + 32 = 36.
    // Unknown words fall back to 64, and case matters, so "Center" does too.
    const std::pair<const char*, int> words[] = {
        { "center", 36 },     { "topLeft", 9 },     { "topRight", 10 }, { "topMid", 12 },   { "bottomLeft", 17 },
        { "bottomRight", 18 }, { "bottomMid", 20 }, { "midLeft", 33 },  { "midRight", 34 }, { "stretch", 64 },
        { "", 64 },           { "Center", 64 },    { "middle", 64 },
    };
    for (const auto& [word, flags] : words)
        EXPECT_EQ(Dimensions::getPlacementFlags(word), flags) << word;
}

TEST(ColourAndConstantFormats, KeepTheLowByteOfEachComponentAndReadTextAsNumbers)
{
    AssetScheme::Colors colours;
    ASSERT_TRUE(AssetScheme::applyText(colours, R"({
        "Red": {"r": 300, "g": 0, "b": 0},
        "Text": {"r": "16", "g": 32, "b": 48, "a": 255}
    })", "fixture"));
    // 300 is 0x12c, of which the low byte 0x2c (44) stays. With no "a" given, alpha is 0 and the
    // colour is fully transparent.
    EXPECT_EQ(colours.get("Red"), juce::Colour(0x002c0000));
    EXPECT_EQ(colours.get("Text"), juce::Colour(16, 32, 48));

    AssetScheme::Constants constants;
    ASSERT_TRUE(AssetScheme::applyText(constants, R"({"Half": {"value": "0.5"}, "Whole": {"value": 2}, "None": {}})",
                                       "fixture"));
    EXPECT_EQ(constants.get("Half"), 0.5);
    EXPECT_EQ(constants.get("Whole"), 2.0);
    EXPECT_EQ(constants.get("None"), 0.0);
}

TEST(ColourAndConstantFormats, ColoursLoadedWithoutReplacingOnlyUpdateNamesAlreadyThere)
{
    AssetScheme::Colors colours;
    colours.set("Kept", juce::Colours::red);
    // With this off, a load starts from the colour in the table and changes just the components
    // the document names, so red keeps its r of 255. "New" has no entry to start from and is left
    // out.
    colours.replaceOnLoad = false;
    nlohmann::json document = nlohmann::json::parse(R"({"Kept": {"g": 255, "a": 255}, "New": {"r": 1}})");
    Json::Loader loader({}, document);
    colours.reflect(loader);
    // Read over the colour it had: red with green added.
    EXPECT_EQ(colours.get("Kept"), juce::Colours::yellow);
    EXPECT_EQ(colours.map.count("New"), 0u);
}

TEST(LayoutFormats, TheTablesWriteTheFormatsTheyRead)
{
    // Saves a table through the same reflect that loads it, then reads the JSON into a fresh
    // table. A key written under one name and read under another would come back as a default.
    const auto roundTrip = [](auto& table, auto& copy) {
        Json::Saver saver;
        table.reflect(saver);
        return AssetScheme::applyDocument(copy, saver.getJson(), "saved");
    };

    Dimensions::Container layout, layoutCopy;
    AssetScheme::applyText(layout, R"({"A": {"parent": "B", "x": -3, "y": 4, "width": 5, "height": 6, "placement": "topMid"}})",
                           "fixture");
    ASSERT_TRUE(roundTrip(layout, layoutCopy));
    const auto& a = layoutCopy.get("A");
    EXPECT_EQ(std::tie(a.parent, a.placement, a.x, a.y, a.width, a.height),
              std::make_tuple(juce::String("B"), juce::String("topMid"), -3, 4, 5, 6));

    AssetScheme::Colors colours, coloursCopy;
    colours.set("C", juce::Colour(0x80102030));
    ASSERT_TRUE(roundTrip(colours, coloursCopy));
    EXPECT_EQ(coloursCopy.get("C"), juce::Colour(0x80102030));

    AssetScheme::Constants constants, constantsCopy;
    constants.set("K", 12.3);
    ASSERT_TRUE(roundTrip(constants, constantsCopy));
    EXPECT_EQ(constantsCopy.get("K"), 12.3);
}

TEST(ParentLinks, AnElementWhoseParentComesInALaterFileIsLinkedOnceThatFileLoads)
{
    Testing::registerFixture("LinkChild.json", R"({"Child": {"parent": "Holder", "x": 50, "width": 100, "height": 10}})");
    Testing::registerFixture("LinkHolder.json", R"({"Holder": {"width": 200, "height": 20}})");

    AssetScheme::Base base;
    base.dims.addFile({ "LinkChild.json" });
    EXPECT_EQ(base.dims.table.get("Child").getRelativeBounds(), juce::Rectangle<float>(1.0f, 1.0f, 1.0f, 1.0f));

    base.dims.addFile({ "LinkHolder.json" });
    // Child over Holder: 50 / 200 = 0.25, 0 / 20 = 0, 100 / 200 = 0.5 and 10 / 20 = 0.5. Child was
    // loaded first, so adding a file must link the elements already in the table again, not just
    // the new ones.
    EXPECT_EQ(base.dims.table.get("Child").getRelativeBounds(), juce::Rectangle<float>(0.25f, 0.0f, 0.5f, 0.5f));
}

TEST(ParentLinks, CyclesRunawayChainsAndEmptyParentsEndTheChainInsteadOfFailing)
{
    juce::String chain = R"({"Link0": {"width": 100, "height": 100})";
    // Runs one past maxParentDepth, so the last element has one link more than a chain may hold.
    // Link0 names no parent and ends the chain.
    for (int i = 1; i <= Dimensions::maxParentDepth + 1; ++i)
        chain << ", \"Link" << i << "\": {\"parent\": \"Link" << (i - 1) << "\", \"x\": 10, \"width\": 50, \"height\": 50}";
    chain << "}";

    AssetScheme::Base base;
    AssetScheme::applyText(base.dims.table, chain, "fixture");
    AssetScheme::applyText(base.dims.table, R"({
        "Self": {"parent": "Self", "x": 10, "width": 10, "height": 10},
        "A": {"parent": "B", "x": 10, "width": 10, "height": 10},
        "B": {"parent": "A", "x": 10, "width": 10, "height": 10},
        "Flat": {"width": 100, "height": 0},
        "OnFlat": {"parent": "Flat", "x": 50, "y": 5, "width": 50, "height": 5},
        "Orphan": {"parent": "Undefined", "x": 5, "width": 5, "height": 5}
    })", "fixture");
    // The text went straight into the table, past addFile, so the linking step is started by hand
    // before the bounds are read.
    base.dims.onChange();

    const juce::Rectangle<float> unlinked { 1.0f, 1.0f, 1.0f, 1.0f };
    auto& table = base.dims.table;
    for (const auto* name : { "Self", "A", "B" })
        EXPECT_EQ(table.get(name).getRelativeBounds(), unlinked) << name;

    // Sixteen links are still a chain; the seventeenth element's chain is cut.
    EXPECT_EQ(table.get("Link16").getRelativeBounds(), juce::Rectangle<float>(0.2f, 0.0f, 1.0f, 1.0f));
    // Link16 divides by its direct parent, hence 10 / 50 = 0.2. This element has the same sizes
    // but sits one link too deep, so it gets the unlinked value.
    EXPECT_EQ(table.get("Link" + juce::String(Dimensions::maxParentDepth + 1)).getRelativeBounds(), unlinked);

    // A parent of no height divides nothing: those fractions are missing links.
    EXPECT_EQ(table.get("OnFlat").getRelativeBounds(), juce::Rectangle<float>(0.5f, 1.0f, 0.5f, 1.0f));
    EXPECT_EQ(table.get("Orphan").getRelativeBounds(), unlinked);
    EXPECT_TRUE(table.get("Undefined").parent.isEmpty());
}

TEST(LayoutFiles, ABrokenOrWronglyTypedFileLeavesTheTablesAsTheyWereAndSaysSo)
{
    // Cut-off text, a list or string in place of the table object, an element that is no object,
    // and fields of the wrong type. "Other" is valid in itself but must stay out too: a document
    // is applied whole or not at all.
    const char* layouts[] = {
        R"({"Box": {"x": 1,)",
        R"([{"Box": {"x": 1}}])",
        R"({"Box": 5})",
        R"({"Box": {"x": true}})",
        R"({"Box": {"x": [1]}})",
        R"({"Box": {"parent": 5}})",
        R"({"Box": {"placement": {"word": "center"}}, "Other": {"x": 3}})",
        R"("Box")",
    };
    for (const auto* text : layouts)
    {
        Dimensions::Container layout;
        layout.get("Box").x = 7;
        Testing::LogCapture log;
        EXPECT_FALSE(AssetScheme::applyText(layout, text, "Main.json")) << text;
        EXPECT_EQ(layout.get("Box").x, 7) << text;
        EXPECT_EQ(layout.map.count("Other"), 0u) << text;
        ASSERT_EQ(log.messages.size(), 1) << text;
        EXPECT_TRUE(log.messages[0].contains("Main.json")) << log.messages[0];
    }

    AssetScheme::Colors colours;
    colours.set("A", juce::Colours::red);
    AssetScheme::Constants constants;
    constants.set("C", 1.5);
    Testing::LogCapture log;
    // An explicit null counts as a wrong type, not as a missing key, so it is refused instead of
    // read as 0.
    EXPECT_FALSE(AssetScheme::applyText(colours, R"({"A": {"r": null}})", "Colors.json"));
    EXPECT_FALSE(AssetScheme::applyText(constants, R"({"C": {"value": {"v": 2}}})", "Constants.json"));
    EXPECT_EQ(colours.get("A"), juce::Colours::red);
    EXPECT_EQ(constants.get("C"), 1.5);
    EXPECT_EQ(log.messages.size(), 2);

    // Nothing at all is no error: a missing resource reads as empty data.
    EXPECT_FALSE(AssetScheme::applyText(constants, "", "Constants.json"));
    // False therefore covers both a refusal and a document with nothing in it; the log, still at
    // two messages, tells them apart.
    EXPECT_FALSE(AssetScheme::applyText(constants, "{}", "Constants.json"));
    EXPECT_EQ(log.messages.size(), 2);
}

// A corrupt or crafted developer copy nested far deeper than any layout is refused by the one JSON
// parser, like a deep host state or preset, instead of crashing the editor in the recursive copies
// after it; the tables keep what they had.
TEST(LayoutFiles, ADocumentNestedFarTooDeepIsRefusedAndChangesNothing)
{
    // Closes as many lists as it opens, so the finished text is well-formed JSON and depth is the
    // one reason to refuse it. The valid field ahead of "junk" would show if anything had been
    // applied.
    const auto deep = [](const char* prefix, const char* suffix) {
        constexpr size_t depth = 20000;
        return juce::String(prefix) + juce::String(std::string(depth, '[')) + juce::String(std::string(depth, ']')) + suffix;
    };

    Dimensions::Container layout;
    layout.get("Box").x = 7;
    AssetScheme::Colors colours;
    colours.set("A", juce::Colours::red);
    AssetScheme::Constants constants;
    constants.set("C", 1.5);

    EXPECT_FALSE(AssetScheme::applyText(layout, deep(R"({"Box": {"x": 1, "junk": )", "}}"), "Main.json"));
    EXPECT_FALSE(AssetScheme::applyText(colours, deep(R"({"A": {"r": 1, "junk": )", "}}"), "Colors.json"));
    EXPECT_FALSE(AssetScheme::applyText(constants, deep(R"({"C": {"value": 2.0, "junk": )", "}}"), "Constants.json"));
    EXPECT_EQ(layout.get("Box").x, 7);
    EXPECT_EQ(colours.get("A"), juce::Colours::red);
    EXPECT_EQ(constants.get("C"), 1.5);
}

TEST(LayoutFiles, ALaterFileOverwritesTheNamesItHoldsAndKeepsTheRest)
{
    Testing::registerFixture("MergeColours.json", R"({"A": {"r": 1, "a": 255}, "B": {"g": 2, "a": 255}})");
    Testing::registerFixture("MergeColours2.json", R"({"B": {"b": 3, "a": 255}})");
    AssetScheme::Base base;
    int broadcasts = 0;
    Events::Listener listener;
    listener.callback = [&] { ++broadcasts; };
    base.broadcaster.add(listener);

    base.colors.addFile({ "MergeColours.json" });
    base.colors.addFile({ "MergeColours2.json" });
    base.colors.addFile({ "NotEmbedded.json" });
    EXPECT_EQ(base.colors.table.get("A"), juce::Colour(1, 0, 0));
    // The later B replaces the earlier one as a whole: g drops from 2 to 0 because the second file
    // does not name it.
    EXPECT_EQ(base.colors.table.get("B"), juce::Colour(0, 0, 3));
    // Every load broadcasts, even one that found nothing.
    EXPECT_EQ(broadcasts, 3);
    // These names have no developer copy to watch, so no FileParser is made and the pointers stay
    // null.
    for (const auto& parser : base.colors.parsers)
        EXPECT_EQ(parser->parser, nullptr);
}

// A scheme whose layout comes from a developer-folder copy of "Main.json", with a widget that
// places a red fill at "Panel".
struct LiveReload : ::testing::Test
{
    struct Host : Widget
    {
        Host() { addAndMakeVisible(fill); }
        // The fill takes its bounds from the layout here, so a reload moves it only once the host
        // is laid out again.
        void resized() override { placeElement(fill, "Panel"); }
        Generic::SolidFill fill { "Red" };
    };

    static juce::String layoutAt(int x)
    {
        return R"({"Plugin": {"width": 1000, "height": 1000}, "Panel": {"parent": "Plugin", "x": )" + juce::String(x)
               + R"(, "y": 100, "width": 200, "height": 100}})";
    }

    // A skip leaves SetUp before editor is made. GoogleTest then runs no test body, so the tests
    // use editor and watcher() unchecked.
    void SetUp() override
    {
        if (! dev.isUsable())
            GTEST_SKIP() << "the developer folder exists already; run the test through CTest (fresh HOME)";
        // The resource puts Panel at 600 and the copy at 100, so its position shows which was
        // read. Both must be in place before addFile.
        Testing::registerFixture("Main.json", layoutAt(600).toStdString());
        file = dev.write("Main.json", layoutAt(100));
        editor = std::make_unique<Testing::SchemeEditor>();
        editor->loadColours(R"({"Red": {"r": 255, "a": 255}})");
        editor->base.dims.addFile({ "Main.json" });
        editor->addAndMakeVisible(host);
        host.setBounds(editor->getLocalBounds());
    }

    AssetScheme::FileParser& watcher() { return *editor->base.dims.parsers.front()->parser; }

    // Rewrites the copy and waits until its new time is visible (some file systems keep coarse
    // times).
    void rewrite(const juce::String& text)
    {
        const auto before = AssetScheme::FileParser::getModificationTime(file.getFullPathName());
        for (int attempt = 0; attempt < 200; ++attempt)
        {
            // Only a write moves the file's time, so the text is written again on each attempt,
            // for about a second before giving up.
            file.replaceWithText(text);
            if (AssetScheme::FileParser::getModificationTime(file.getFullPathName()) != before)
                return;
            juce::Thread::sleep(5);
        }
        FAIL() << "the file's time never changed";
    }

    // Destruction runs from the bottom up: host goes before the editor that is its parent and
    // holds the scheme, and the editor with its watcher before dev.
    Testing::DevFolder dev;
    juce::File file;
    std::unique_ptr<Testing::SchemeEditor> editor;
    Host host;
};

TEST_F(LiveReload, TheDeveloperCopyIsReadInsteadOfTheResource)
{
    EXPECT_EQ(host.fill.getBounds(), juce::Rectangle<int>(100, 100, 200, 100));
    EXPECT_EQ(watcher().path, file.getFullPathName());
}

TEST_F(LiveReload, ASavedCopyMovesThePlacedWidgetWithinOneWatchInterval)
{
    // One tick of the 200 ms watch picks the change up.
    EXPECT_EQ(watcher().timer.getTimerInterval(), 200);
    rewrite(layoutAt(300));
    // rewrite sleeps without running the message loop, so the timer has not fired and this direct
    // call is what reads the change.
    watcher().tick();
    EXPECT_TRUE(Testing::fillsExactly(Testing::snapshot(*editor), { 300, 100, 200, 100 }, juce::Colours::red));

    // And the message loop's own timer does it unaided.
    rewrite(layoutAt(500));
    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Two seconds is ten watch intervals, which leaves slack on a busy machine. The actual delay
    // is recorded, not asserted.
    ASSERT_TRUE(Testing::pumpUntil([this] { return host.fill.getX() == 500; }, 2000));
    RecordProperty("reloadMilliseconds", (int) (juce::Time::getMillisecondCounterHiRes() - start));
}

TEST_F(LiveReload, ACopySavedWithItsOldTimeIsNotReadAgain)
{
    const auto path = file.getFullPathName();
    struct stat before {};
    ASSERT_EQ(::stat(path.toRawUTF8(), &before), 0);
    file.replaceWithText(layoutAt(300));
    // utimensat takes the access time first, then the modification time, both to the nanosecond.
    // The new text then carries exactly the old time, and the watch goes by that time, so the 300
    // is not noticed.
    const timespec times[] = { before.st_atim, before.st_mtim };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.toRawUTF8(), times, 0), 0);

    watcher().tick();
    EXPECT_EQ(host.fill.getX(), 100);
}

TEST_F(LiveReload, ABrokenCopyChangesNothingAndAFixedOneIsReadAgain)
{
    const auto before = Testing::snapshot(*editor);
    for (const auto* broken : { R"({"Panel": {"parent": "Plugin", "x": 300,)", R"({"Panel": {"x": false}})" })
    {
        Testing::LogCapture log;
        rewrite(broken);
        watcher().tick();
        EXPECT_EQ(log.messages.size(), 1);
        EXPECT_EQ(host.fill.getBounds(), juce::Rectangle<int>(100, 100, 200, 100));
        EXPECT_TRUE(Testing::fillsExactly(Testing::snapshot(*editor), { 100, 100, 200, 100 }, juce::Colours::red));
    }

    rewrite(layoutAt(300));
    watcher().tick();
    EXPECT_EQ(host.fill.getX(), 300);
}

TEST_F(LiveReload, AnElementRemovedFromTheCopyKeepsItsLastValuesAndADeletedCopyLoadsNothing)
{
    rewrite(R"({"Other": {"parent": "Plugin", "width": 10, "height": 10}})");
    watcher().tick();
    EXPECT_EQ(host.fill.getBounds(), juce::Rectangle<int>(100, 100, 200, 100));

    int broadcasts = 0;
    Events::Listener listener;
    listener.callback = [&] { ++broadcasts; };
    editor->base.broadcaster.add(listener);
    ASSERT_TRUE(file.deleteFile());
    watcher().tick();
    watcher().tick();
    // The first tick sees the file gone and loads empty data, which broadcasts although the tables
    // stay as they were. The second sees no further change and stays quiet.
    EXPECT_EQ(broadcasts, 1);
    EXPECT_EQ(host.fill.getBounds(), juce::Rectangle<int>(100, 100, 200, 100));

    // Back again, it is read again.
    file.replaceWithText(layoutAt(700));
    // No wait for a different time is needed: the last tick found no file, so one that exists
    // again counts as changed.
    watcher().tick();
    EXPECT_EQ(host.fill.getX(), 700);
}
} // namespace
