/*
 * Exercises the preset base class through small test classes: saving to a file, judging JSON and
 * files, loading, and the folders it picks by default. A save writes an envelope (name, product,
 * version, id) together with the class's content, and a load takes both back, with the name coming
 * from the file. File verdicts are cached in one Validator shared by the presets, so several tests
 * change a file between checks to see when a verdict is renewed. The tests write real files below
 * the fixture's root folder.
 */
#include "PresetTestSupport.h"

#include "framework/json/JsonFiles.h"
#include "framework/json/Loader.h"

#include <csignal>
#include <sys/resource.h>

namespace
{
using namespace Kesh;
using Kesh::Testing::TestSound;
using Kesh::Testing::TestState;

using PresetBase = Kesh::Testing::PresetFolderTest;

// Reads the raw bytes, so the closing zero byte is kept. A file that cannot be read gives an empty
// block, which is why callers assert the size before they rely on the content.
juce::MemoryBlock bytesOf(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return block;
}

TEST_F(PresetBase, SaveWritesTheEnvelopeAsJsonTextAndOneZeroByteAndTakesTheFileName)
{
    TestState state(root);
    state.level = 5;
    state.label = juce::CharPointer_UTF8("Ch\xc3\xb6r");
    state.width = 321;
    const auto file = state.getUserFolder().getChildFile("My Preset.json");

    ASSERT_TRUE(state.save(juce::URL(file)));

    const auto bytes = bytesOf(file);
    // The back() calls below are undefined on an empty string, both for the whole data and for the
    // text without its last byte, so the test has to stop here if the file is too short.
    ASSERT_GT(bytes.getSize(), 2u);
    const auto* data = static_cast<const char*>(bytes.getData());
    const std::string all(data, bytes.getSize());
    EXPECT_EQ(all.back(), '\0');
    // A single zero, already known to be the last byte, means that none lies inside the text.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\0'), 1);
    const auto text = all.substr(0, all.size() - 1);
    EXPECT_EQ(text.back(), '}');
    EXPECT_NE(text.find("\n    \"Label\": \"Ch\xc3\xb6r\""), std::string::npos) << text;

    const auto json = nlohmann::json::parse(text);
    // Parsing and dumping again must give the same bytes, which pins the key order and the indent
    // of the whole file.
    EXPECT_EQ(text, json.dump(4));
    EXPECT_EQ(json["name"], "Init"); // the name before the save
    EXPECT_EQ(json["product"], "Velorin-arp");
    EXPECT_EQ(json["version"], "1.1.0");
    EXPECT_EQ(json["dirty"], false);
    EXPECT_EQ(json["Level"], 5);
    EXPECT_FALSE(json.contains("Width")) << "instance-only content stays out of preset files";
    EXPECT_EQ(juce::String(json["id"].get<std::string>()), state.id);
    // The name changes only after the envelope is written: the file says "Init" while the state is
    // already "My Preset".
    EXPECT_EQ(state.name, "My Preset");
}

TEST_F(PresetBase, SaveTimeIdIsDayMonthYearAndTime)
{
    // Months count from zero in juce::Time, so 11 is December. The day and the hour carry no
    // leading zero, but minutes and seconds have two digits.
    EXPECT_EQ(Presets::Base::makeId(juce::Time(2026, 11, 20, 6, 56, 0, 0, true)), "20 Dec 2026 6:56:00");
    EXPECT_EQ(Presets::Base::makeId(juce::Time(2024, 2, 7, 9, 5, 3, 0, true)), "7 Mar 2024 9:05:03");
    EXPECT_EQ(Presets::Base::makeId(juce::Time(2025, 0, 31, 23, 59, 9, 0, true)), "31 Jan 2025 23:59:09");
}

TEST_F(PresetBase, SaveNameComesFromTheUrlsLastSegmentUpToItsLastPoint)
{
    TestState state(root);
    const auto folder = state.getUserFolder();
    struct Case
    {
        juce::String fileName, expected;
    } cases[] = { { "a.b.json", "a.b" }, { "Deep Pad.json", "Deep Pad" }, { "noextension", "noextension" } };

    // Only the part after the last point is dropped, so "a.b.json" gives "a.b". A name without a
    // point is taken whole.
    for (const auto& c : cases)
    {
        ASSERT_TRUE(state.save(juce::URL(folder.getChildFile(c.fileName))));
        EXPECT_EQ(state.name, c.expected) << c.fileName;
    }
}

TEST_F(PresetBase, SavingTwiceInOneSecondGivesBothFilesTheSameId)
{
    TestState state(root);
    juce::String first, second;
    // Retry across a second boundary, which a slow machine may cross between the two saves.
    for (int attempt = 0; attempt < 3 && (first.isEmpty() || first != second); ++attempt)
    {
        // The id has no part finer than a second, so two saves within the same second cannot be
        // told apart by it.
        state.save(juce::URL(state.getUserFolder().getChildFile("One.json")));
        first = state.id;
        state.save(juce::URL(state.getUserFolder().getChildFile("Two.json")));
        second = state.id;
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(Json::loadFromFile(state.getUserFolder().getChildFile("One.json"))["id"],
              Json::loadFromFile(state.getUserFolder().getChildFile("Two.json"))["id"]);
}

TEST_F(PresetBase, FailedSaveKeepsTheExistingFileNameAndIdAndReportsFailure)
{
    // Two ways a write fails as root: the data hits a file-size limit (as on a full disk) and the
    // file beside the target cannot be created at all (its name is too long).
    struct Case
    {
        const char* what;
        juce::String fileName;
        bool limitFileSize;
    } cases[] = { { "write fails part-way", "Existing.json", true },
                  { "temporary file cannot be created", juce::String::repeatedString("n", 245) + ".json", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestState state(root);
        state.name = "Before";
        state.id = "1 Jan 2020 0:00:00";
        // The 4000 characters push the text well past the 1024 bytes allowed below, so the write
        // starts and then fails.
        state.label = juce::String::repeatedString("x", 4000);
        const auto file = state.getUserFolder().getChildFile(c.fileName);
        // The long name has 245 + 5 = 250 characters. That still fits the usual limit of 255, so
        // this file can be written, but a longer name derived from it for a temporary file may not
        // fit.
        const auto existing = writePreset(file, presetJson("old", 1));
        const auto before = bytesOf(existing);
        ASSERT_GT(before.getSize(), 0u);

        bool saved = true;
        if (c.limitFileSize)
        {
            rlimit original {};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
            auto limited = original;
            // Only the soft limit is lowered. The hard limit stays, so the process may raise the
            // soft one back to its original value.
            limited.rlim_cur = 1024;
            // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
            // signal ignored, the write returns an error that save can report. This has to be in
            // place before the limit is.
            const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
            saved = state.save(juce::URL(file));
            // The limit holds for the whole process, so it is lifted before anything else writes a
            // file, and only then does the signal get its old handler back.
            setrlimit(RLIMIT_FSIZE, &original);
            std::signal(SIGXFSZ, previousHandler);
        }
        else
        {
            saved = state.save(juce::URL(file));
        }

        EXPECT_FALSE(saved);
        // The old content must survive byte for byte, so a failed save may not have opened the
        // target for writing first.
        EXPECT_EQ(bytesOf(existing), before);
        EXPECT_EQ(state.name, "Before");
        EXPECT_EQ(state.id, "1 Jan 2020 0:00:00");
        EXPECT_EQ(state.getUserFolder().findChildFiles(juce::File::findFiles, false, "*").size(), 1) << "no temporary file left";
        // Both cases use the same user folder and expect exactly one file in it. Left in place,
        // this one would make the second case count two.
        existing.deleteFile();
    }
}

TEST_F(PresetBase, SaveToAUrlThatIsNoLocalFileChangesNothing)
{
    TestState state(root);
    state.id = "kept";
    // The refusal comes before any change to the state: the id stays "kept" and the name does not
    // become "Remote".
    EXPECT_FALSE(state.save(juce::URL("https://example.invalid/presets/Remote.json")));
    EXPECT_EQ(state.id, "kept");
    EXPECT_EQ(state.name, "Init");
}

TEST_F(PresetBase, ValidateNeedsTheMinimumVersionAndTheExactProductText)
{
    // Version parts are compared as numbers: 0.10.0 passes a minimum of 0.5.3 because 10 is more
    // than 5, though as text it would sort below. A missing key, a value of the wrong type or JSON
    // that is no object gives false and must not throw.
    struct Case
    {
        const char* what;
        nlohmann::json json;
        bool valid;
    } cases[] = {
        { "at the minimum", { { "version", "0.5.3" }, { "product", "Velorin-arp" } }, true },
        { "above the minimum", { { "version", "0.10.0" }, { "product", "Velorin-arp" } }, true },
        { "below the minimum", { { "version", "0.5.2" }, { "product", "Velorin-arp" } }, false },
        { "no version", { { "product", "Velorin-arp" } }, false },
        { "version not text", { { "version", 1 }, { "product", "Velorin-arp" } }, false },
        { "no product", { { "version", "1.1.0" } }, false },
        { "product in another case", { { "version", "1.1.0" }, { "product", "velorin-arp" } }, false },
        { "another class's product", { { "version", "1.1.0" }, { "product", "Velorin-arp Sounds" } }, false },
        { "product not text", { { "version", "1.1.0" }, { "product", true } }, false },
        { "an array", nlohmann::json::array({ 1, 2 }), false },
        { "null", nullptr, false },
        { "an empty object", nlohmann::json::object(), false },
    };

    TestState state(root);
    state.minimum = Version::fromString("0.5.3");
    for (const auto& c : cases)
    {
        EXPECT_EQ(state.validate(c.json), c.valid) << c.what;
        // loadJson has to agree with validate in every case, so nothing that fails the check gets
        // loaded.
        EXPECT_EQ(state.loadJson(c.json), c.valid) << c.what;
    }

    // The same file is fine for a class without a minimum.
    TestSound sound(root);
    EXPECT_TRUE(sound.validate({ { "version", "0.5.2" }, { "product", "Velorin-arp Sounds" } }));
}

TEST_F(PresetBase, OnlyFilesWithTheExactExtensionAndValidContentLoad)
{
    TestState state(root);
    const auto folder = state.getUserFolder();
    struct Case
    {
        const char* what;
        juce::File file;
        bool loads;
    } cases[] = {
        { "with the zero byte", writePreset(folder.getChildFile("Zero.json"), presetJson("a", 11)), true },
        { "without the zero byte", writePreset(folder.getChildFile("NoZero.json"), presetJson("b", 12), false), true },
        { "upper-case extension", writePreset(folder.getChildFile("Upper.JSON"), presetJson("c", 13)), false },
        { "another extension", writePreset(folder.getChildFile("Other.txt"), presetJson("d", 14)), false },
        { "a folder", folder.getChildFile("Folder.json"), false },
        { "a missing file", folder.getChildFile("Missing.json"), false },
        { "not JSON", folder.getChildFile("Broken.json"), false },
        { "foreign product", writePreset(folder.getChildFile("Foreign.json"), presetJson("e", 15, "1.1.0", "Other")), false },
    };
    // The table above only names these two paths. They have to exist before the loop starts, or
    // both cases would merely repeat the missing file.
    folder.getChildFile("Folder.json").createDirectory();
    folder.getChildFile("Broken.json").replaceWithText("{ \"version\": ");

    for (const auto& c : cases)
    {
        // Level and name are reset so that a case cannot pass on what an earlier one loaded. The
        // stored levels run from 11 to 15, so 0 means that nothing was read.
        state.level = 0;
        state.name = "Before";
        const auto json = state.loadFromFile(c.file);
        EXPECT_EQ(! json.is_null(), c.loads) << c.what;
        EXPECT_EQ(state.level != 0, c.loads) << c.what;
        EXPECT_EQ(state.name, c.loads ? c.file.getFileNameWithoutExtension() : juce::String("Before")) << c.what;
    }
}

TEST_F(PresetBase, AcceptedLoadReplacesEnvelopeAndContentAndTakesTheFileName)
{
    TestState state(root);
    // The stored version 1.0.0 differs from the 1.1.0 that a new preset carries, so the checks
    // below can tell which of the two was kept.
    const auto file = writePreset(state.getUserFolder().getChildFile("Bright.json"), presetJson("9 May 2024 1:02:03", 42, "1.0.0"));

    const auto json = state.loadFromFile(file);

    EXPECT_EQ(json["Level"], 42);
    EXPECT_EQ(state.level, 42);
    EXPECT_EQ(state.label, "L42");
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.name, "Bright") << "the file name, not the stored \"Stored\"";
    EXPECT_EQ(state.id, "9 May 2024 1:02:03");
    EXPECT_EQ(state.version.toString(), "1.0.0");

    // The version travels with the preset into the next save.
    const auto copy = state.getUserFolder().getChildFile("Copy.json");
    ASSERT_TRUE(state.save(juce::URL(copy)));
    EXPECT_EQ(Json::loadFromFile(copy)["version"], "1.0.0");
    // The envelope is written before the state takes its new name, so Copy.json still holds
    // "Bright".
    EXPECT_EQ(Json::loadFromFile(copy)["name"], "Bright");
}

// The checks use one path and one validator, so a verdict kept too long would show up here. A file
// written by hand is noticed by its time and size, while a save has to renew the verdict by
// itself.
TEST_F(PresetBase, RewrittenFileIsJudgedAgain)
{
    TestState state(root);
    const auto file = state.getUserFolder().getChildFile("Changing.json");
    auto& validator = Presets::Validation::Validator::getInstance();

    // Missing at the first check, then written by hand.
    EXPECT_FALSE(validator.check(state, file));
    writePreset(file, presetJson("a", 1));
    EXPECT_TRUE(validator.check(state, file));

    // Overwritten by hand with a foreign preset (another size), then back.
    writePreset(file, presetJson("a", 1, "1.1.0", "Someone Else's Product"));
    EXPECT_FALSE(validator.check(state, file));
    // Loading has to refuse the file too, although it was valid one step earlier.
    EXPECT_TRUE(state.loadFromFile(file).is_null());
    writePreset(file, presetJson("a", 2));
    EXPECT_FALSE(state.loadFromFile(file).is_null());
    EXPECT_EQ(state.level, 2);

    // A foreign file overwritten through save is valid at once, whatever its time and size.
    writePreset(file, presetJson("a", 1, "1.1.0", "Someone Else's Product"));
    EXPECT_FALSE(validator.check(state, file));
    ASSERT_TRUE(state.save(juce::URL(file)));
    EXPECT_TRUE(validator.check(state, file));
}

TEST_F(PresetBase, FileChangedUnnoticedByTheCacheIsNotLoadedNorTakesTheName)
{
    TestState state(root);
    const auto file = writePreset(state.getUserFolder().getChildFile("Swapped.json"), presetJson("a", 1));
    // This puts a positive verdict into the cache, which the rest of the test then makes outdated.
    ASSERT_TRUE(Presets::Validation::Validator::getInstance().check(state, file));

    // Same size and modification time, so the cached verdict still stands.
    const auto time = file.getLastModificationTime();
    // Filler of exactly the file's length, so that overwriting it leaves the size unchanged.
    const std::string garbage((size_t) file.getSize(), '#');
    juce::FileOutputStream out(file);
    // A FileOutputStream on an existing file starts at its end. Without this step the garbage
    // would be appended and the size would change.
    out.setPosition(0);
    out.write(garbage.data(), garbage.size());
    // The data must reach the disk before the old time is put back, since a later write would set
    // a new time.
    out.flush();
    file.setLastModificationTime(time);
    // The check still passes on garbage, which proves that the cached verdict is being used.
    ASSERT_TRUE(Presets::Validation::Validator::getInstance().check(state, file));

    state.name = "Before";
    // A passing verdict is not enough to load: the content no longer parses, so the result is null
    // and neither name nor level changes.
    EXPECT_TRUE(state.loadFromFile(file).is_null());
    EXPECT_EQ(state.name, "Before");
    EXPECT_EQ(state.level, 0);
}

TEST_F(PresetBase, VerdictsBelongToOnePresetClassAndOneExactPath)
{
    TestState state(root);
    TestSound sound(root);
    const auto arp = writePreset(root.getChildFile("arp.json"), presetJson("a", 1));
    // The two names differ only in case and the products differ too, so a cache that ignored case
    // would hand one file's verdict to the other.
    const auto upper = writePreset(root.getChildFile("ARP.json"), presetJson("b", 1, "1.1.0", "Velorin-arp Sounds"));
    auto& validator = Presets::Validation::Validator::getInstance();

    EXPECT_TRUE(validator.check(state, arp));
    // The verdict just stored for this path belongs to the other class. Reusing it would wrongly
    // give true.
    EXPECT_FALSE(validator.check(sound, arp));
    EXPECT_FALSE(validator.check(state, upper));
    EXPECT_TRUE(validator.check(sound, upper));
    EXPECT_TRUE(sound.loadFromFile(arp).is_null());
}

TEST_F(PresetBase, VersionBelowTheMinimumLoadsNothingButStillBroadcasts)
{
    TestState state(root);
    state.minimum = Version::fromString("0.5.3");
    state.level = 3;
    int before = 0, after = 0;
    Events::Listener beforeListener, afterListener;
    beforeListener.callback = [&] { ++before; };
    afterListener.callback = [&] { ++after; };
    state.beforeLoad.add(beforeListener);
    state.afterLoad.add(afterListener);

    for (const auto* storedVersion : { "0.5.2", "0.5.3" })
    {
        auto json = presetJson("x", 9, storedVersion);
        // reflect is called directly, without validate before it, so a foreign product does not
        // stop the load. It does not change the state's own product name either.
        json["product"] = "ignored";
        Json::Loader loader({ 0, 0 }, json);
        state.reflect(loader);
    }

    // Both loads are counted, including the refused 0.5.2, so listeners that pair the two events
    // stay balanced.
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(state.level, 9) << "the second load, at the minimum, was read";
    EXPECT_EQ(state.version.toString(), "0.5.3");
    EXPECT_EQ(state.getProductName(), "Velorin-arp");
}

TEST_F(PresetBase, JsonRoundTripKeepsInstanceContentOnlyInInstanceMode)
{
    TestState source(root), target(root);
    source.level = 17;
    source.label = "Seventeen";
    source.name = "Named";
    source.width = 640;

    // The first argument is the mode: 0 gives preset content, 1 adds the instance-only width.
    const auto preset = source.toJson(0, 0);
    const auto instance = source.toJson(1, 2);
    EXPECT_FALSE(preset.contains("Width"));
    EXPECT_EQ(instance["Width"], 640);

    ASSERT_TRUE(target.loadJson(preset));
    EXPECT_EQ(target.level, 17);
    EXPECT_EQ(target.label, "Seventeen");
    EXPECT_EQ(target.name, "Named") << "loadJson leaves the stored name";
    // The preset holds no "Width", so the target keeps the 100 it started with and does not take
    // 640 from the source.
    EXPECT_EQ(target.width, 100);
}

TEST_F(PresetBase, FactoryFolderIsTheDevelopersWhileTheirPresetFolderExists)
{
    TestState state(root);
    EXPECT_EQ(state.getFactoryFolder(), state.getSharedFolder());
    // Nothing but the disk changes between the two calls, so the choice is made anew on each call
    // and not remembered by the state.
    state.getDeveloperFolder().createDirectory();
    EXPECT_EQ(state.getFactoryFolder(), root.getChildFile("Dev/Presets/Velorin-arp"));
}

TEST_F(PresetBase, DefaultFoldersLieInTheProductsDataFolders)
{
    // The empty subclass overrides nothing, so the values below are the base class's own defaults.
    struct Plain : Presets::Base
    {
    } plain;
    // Only the end of the path is compared, because the beginning depends on the machine and the
    // user.
    EXPECT_TRUE(plain.getUserFolder().getFullPathName().endsWith("Tarnwell/Velorin-arp/Presets"));
    EXPECT_TRUE(plain.getSharedFolder().getFullPathName().endsWith("Tarnwell/Velorin-arp/Presets"));
    EXPECT_TRUE(plain.getDeveloperFolder().getFullPathName().endsWith("TarnwellDev/Presets"));
    EXPECT_EQ(plain.getFileExtension(), "json");
    EXPECT_EQ(plain.getProductName(), "Velorin-arp");
    EXPECT_EQ(plain.getFactoryArchive(), (Binaries::Resource { "FactoryPresets.zip", "BinaryData" }));
    // An empty File stands for having no default preset.
    EXPECT_EQ(plain.getDefaultPresetFile(), juce::File());
    EXPECT_EQ(plain.version.toString(), "1.1.0");
    EXPECT_EQ(plain.name, "Init");
}
} // namespace
