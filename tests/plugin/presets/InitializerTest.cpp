/*
 * Exercises the one-time setup of a preset class: taking a snapshot of its first state, unpacking
 * the factory archive into the factory folder and then loading the default preset. A test
 * registers a zip under a name, points the state's archive at that name and calls loadDefault or
 * Initializer::initialise. The result is remembered for the class, so later instances share the
 * snapshot and do not unpack again. The archive name therefore has to be set before the first of
 * these calls.
 */
#include "PresetTestSupport.h"

#include "framework/json/JsonFiles.h"

#include <cstdlib>

namespace
{
using namespace Kesh;
using Kesh::Testing::TestSound;
using Kesh::Testing::TestState;

using FactoryPresets = Kesh::Testing::PresetFolderTest;

// Builds a preset as a save would write it, with the closing zero byte. The byte is added as a
// string of length one, because appending the literal "\0" would add nothing.
std::string presetText(int level, const std::string& product = "Velorin-arp")
{
    return nlohmann::json { { "version", "1.1.0" }, { "product", product }, { "id", "" }, { "name", "x" }, { "Level", level } }.dump(4)
           + std::string(1, '\0');
}

// The shape of a factory archive: the default at the root, presets in folders (one nested), and
// the metadata that some archivers add.
juce::MemoryBlock factoryArchive()
{
    // The presets have different levels (77, 1, 2, 3), so the level found after a load tells which
    // file was read.
    return Testing::makeZip({ { "WELCOME.json", presetText(77) },
                              { "Arps/One.json", presetText(1) },
                              { "Arps/Deep/Two.json", presetText(2) },
                              { "Arps/__MACOSX/._One.json", "meta" },
                              { "__MACOSX/._WELCOME.json", "meta" },
                              { "XMACOSY/Meta.json", "meta" },
                              { "macos lower/Kept.json", presetText(3) },
                              { ".DS_Store", "meta" } });
}

// Points the temporary folder at a folder of the test's own while it lives, so that copies made by
// tests running beside it do not count.
struct OwnTemporaryFolder
{
    explicit OwnTemporaryFolder(const juce::File& folderToUse) : folder(folderToUse)
    {
        folder.createDirectory();
        // The old value is copied into a string, since the pointer from getenv may not stay valid
        // after setenv.
        if (const char* existing = getenv("TMPDIR"))
            previous = existing;
        setenv("TMPDIR", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~OwnTemporaryFolder()
    {
        // An empty string means that the variable was unset or empty before, and in both cases it
        // is removed again.
        if (previous.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", previous.c_str(), 1);
    }

    int numFiles() const { return folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"); }

    juce::File folder;
    std::string previous;
};

TEST_F(FactoryPresets, ArchiveReplacesTheFactoryFolderAndTheDefaultLoads)
{
    Testing::registerArchive("Factory.zip", factoryArchive());
    TestState state(root);
    state.archive.fileName = "Factory.zip";
    const auto factory = state.getFactoryFolder();
    const auto savedIntoFactory = factory.getChildFile("Mine.json");
    const auto user = state.getUserFolder().getChildFile("Own.json");
    // create also makes the missing parent folders, so the factory folder exists with a file in it
    // before the archive is unpacked.
    savedIntoFactory.create();
    user.create();
    // Has to stand before loadDefault, so that the temporary copy lands in the folder that is
    // counted below.
    const OwnTemporaryFolder temporary(root.getChildFile("Tmp"));

    state.loadDefault();

    EXPECT_TRUE(factory.getChildFile("WELCOME.json").existsAsFile());
    EXPECT_TRUE(factory.getChildFile("Arps/One.json").existsAsFile());
    EXPECT_TRUE(factory.getChildFile("Arps/Deep/Two.json").existsAsFile());
    EXPECT_FALSE(savedIntoFactory.exists()) << "the factory folder is emptied first";
    EXPECT_TRUE(user.existsAsFile()) << "the user folder is never touched";

    // Top-level folders whose name holds "MACOS" go; lower case and nested ones stay.
    EXPECT_FALSE(factory.getChildFile("__MACOSX").exists());
    EXPECT_FALSE(factory.getChildFile("XMACOSY").exists());
    EXPECT_TRUE(factory.getChildFile("macos lower/Kept.json").existsAsFile());
    EXPECT_TRUE(factory.getChildFile("Arps/__MACOSX").isDirectory());

    EXPECT_EQ(temporary.numFiles(), 0) << "the temporary archive copy is removed";

    EXPECT_EQ(state.level, 77);
    EXPECT_EQ(state.name, "WELCOME");
}

TEST_F(FactoryPresets, DeveloperPresetFolderIsNeverReplaced)
{
    Testing::registerArchive("Factory.zip", factoryArchive());
    TestState state(root);
    state.archive.fileName = "Factory.zip";
    state.level = 5;
    // The folder's existence alone makes getFactoryFolder return the developer's one, so it is
    // created before loadDefault runs.
    state.getDeveloperFolder().createDirectory();

    state.loadDefault();

    const auto factory = root.getChildFile("Dev/Presets/Velorin-arp");
    EXPECT_TRUE(factory.isDirectory()) << "created empty";
    EXPECT_EQ(factory.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE(state.getSharedFolder().getChildFile("WELCOME.json").exists());
    EXPECT_EQ(state.level, 5) << "no default to load";
    EXPECT_EQ(state.name, "Init");
}

TEST_F(FactoryPresets, MissingOrUnreadableArchiveLeavesTheFactoryFolderAsItWas)
{
    // The length 24 covers the text without its closing zero.
    juce::MemoryBlock garbage("not a zip archive at all", 24);
    Testing::registerArchive("Garbage.zip", garbage);

    for (const auto* archiveName : { "Missing.zip", "Garbage.zip" })
    {
        SCOPED_TRACE(archiveName);
        // Drops what the initializer remembers. Otherwise the second archive name would find the
        // class already set up, and its archive would not be tried at all.
        Singleton::Holder<Presets::Initializer>::instance.reset();
        TestState state(root);
        state.archive.fileName = archiveName;
        const auto kept = state.getFactoryFolder().getChildFile("Kept.json");
        // Removed so that the last check proves that initialise creates the user folder even when
        // the archive fails.
        state.getUserFolder().deleteRecursively();
        kept.getParentDirectory().createDirectory();
        kept.create();

        Presets::Initializer::initialise(state);

        // The factory folder may be emptied only once the archive is known to open, or a bad
        // archive would cost the user the presets already there.
        EXPECT_TRUE(kept.existsAsFile());
        EXPECT_TRUE(state.getUserFolder().isDirectory());
    }
}

TEST_F(FactoryPresets, InitSnapshotIsTheStateAtTheClassesFirstUse)
{
    Testing::registerArchive("Factory.zip", factoryArchive());
    TestState first(root);
    first.archive.fileName = "Factory.zip";
    first.level = 7;

    const auto& snapshot = Presets::Initializer::initialise(first);
    // The snapshot holds the 7 set above and not the 77 of the default preset, so it is taken
    // before any preset is loaded.
    EXPECT_EQ(snapshot["Level"], 7);
    EXPECT_EQ(snapshot["product"], "Velorin-arp");

    // A later instance of the class neither snapshots nor unpacks again.
    const auto added = first.getFactoryFolder().getChildFile("Added.json");
    // A second unpacking would empty the folder and delete this file, so its survival shows that
    // none took place.
    added.create();
    TestState second(root);
    second.archive.fileName = "Factory.zip";
    second.level = 99;
    second.loadDefault();
    // The default is still loaded for each instance, from the files already unpacked: 99 becomes
    // 77.
    EXPECT_EQ(second.level, 77);
    // The state passed in now has level 77, yet the stored 7 comes back, because a later instance
    // does not renew the snapshot.
    EXPECT_EQ(Presets::Initializer::initialise(second)["Level"], 7);
    EXPECT_TRUE(added.existsAsFile());

    // "Init Preset" brings back that first state, not the last load.
    EXPECT_TRUE(second.loadJson(Presets::Initializer::initialise(second)));
    EXPECT_EQ(second.level, 7);

    // Another class is initialised on its own.
    TestSound sound(root);
    sound.level = 3;
    EXPECT_EQ(Presets::Initializer::initialise(sound)["Level"], 3);
    EXPECT_EQ(Presets::Initializer::initialise(sound)["product"], "Velorin-arp Sounds");
}

TEST_F(FactoryPresets, ForeignDefaultPresetIsNotLoaded)
{
    Testing::registerArchive("Foreign.zip", Testing::makeZip({ { "WELCOME.json", presetText(55, "Another Product") } }));
    TestState state(root);
    state.archive.fileName = "Foreign.zip";
    state.level = 4;

    state.loadDefault();

    // Unpacking does not look at the product. The file is on disk, and only the load refuses it,
    // which leaves level and name alone.
    EXPECT_TRUE(state.getFactoryFolder().getChildFile("WELCOME.json").existsAsFile());
    EXPECT_EQ(state.level, 4);
    EXPECT_EQ(state.name, "Init");
}
} // namespace
