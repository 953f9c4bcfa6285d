/*
 * Checks how processor state is saved to and loaded from files, when a replace question is asked,
 * and how the last file, the window position and the user settings are kept. The StateFilesTest
 * cases swap the shared dialog callbacks for recorders, run the save and load helpers in a
 * temporary folder, then compare the files, the processor's text and the recorded errors and
 * questions. The StandaloneSettings cases do without a holder and work on property sets in memory,
 * or on a user file backed by an all-users file.
 */
#include "standalone/app/SettingsFiles.h"
#include "standalone/window/StateFiles.h"
#include "standalone/window/Window.h"
#include "tests/framework/files/TempFolder.h"
#include "tests/standalone/HolderFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace Kesh::Testing;
namespace Helpers = Kesh::GUI::Standalone::Helpers;
namespace Keys = Kesh::Standalone::SettingsKeys;

// The boxes are recorded, never opened; the replace question is answered as `replace` says.
struct StateFilesTest : HolderFixture
{
    void SetUp() override
    {
        // A copy, taken before the callbacks below overwrite the shared object. Those capture
        // this, so they must not outlive the test.
        saved = Helpers::Dialogs::get();
        Helpers::Dialogs::get().showError = [this](const juce::String& title, const juce::String& message)
        { errors.add(title + ": " + message); };
        Helpers::Dialogs::get().askToReplace = [this](const juce::File& file, std::function<void(bool)> answer)
        {
            questions.add(file.getFileName());
            // Answers inside the call, so a test can check the file as soon as the save returns.
            answer(replace);
        };
    }

    // Runs before the members are destroyed, so the folder is writable again by the time temp
    // goes: an ordinary user cannot remove entries from a folder left at 0555.
    void TearDown() override
    {
        ::chmod(folder.getFullPathName().toRawUTF8(), 0755);
        Helpers::Dialogs::get() = saved;
    }

    Helpers::Dialogs saved;
    juce::StringArray errors, questions;
    bool replace = true;
    // Its own folder: the tests run side by side in separate processes.
    TempFolder temp;
    // Initialised from temp, so it has to stay declared after it.
    juce::File folder = temp.folder;
};

TEST_F(StateFilesTest, SaveLoadSaveGivesTheSameBytes)
{
    auto holder = makeHolder();
    processorOf(*holder).stateText = "pattern data";
    const auto first = folder.getChildFile("first"), second = folder.getChildFile("second");
    Helpers::saveChosenStateFile(*holder, first);
    // Differs from the saved text, so only a load that really restores the state can bring
    // "pattern data" back.
    processorOf(*holder).stateText = "something else";
    Helpers::loadChosenStateFile(*holder, first);
    EXPECT_EQ(processorOf(*holder).stateText, "pattern data");
    Helpers::saveChosenStateFile(*holder, second);

    juce::MemoryBlock a, b;
    ASSERT_TRUE(first.loadFileAsData(a));
    ASSERT_TRUE(second.loadFileAsData(b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.toString(), "state:pattern data") << "a state file is the processor's blob, nothing more";
    EXPECT_TRUE(errors.isEmpty());
    // The second save came last, so its path replaces the one remembered for first.
    EXPECT_EQ(Helpers::getLastStateFile(settings), second);
}

TEST_F(StateFilesTest, LoadingAMissingFileShowsTheErrorAndChangesNothing)
{
    auto holder = makeHolder();
    Helpers::loadChosenStateFile(*holder, folder.getChildFile("gone"));
    EXPECT_EQ(errors, juce::StringArray { "Error whilst loading: Couldn't read from the specified file!" });
    EXPECT_EQ(processorOf(*holder).stateText, "initial");
    // The unchanged text alone would not rule out a restore that failed halfway; the count shows
    // that none was attempted.
    EXPECT_EQ(processorOf(*holder).restores, 0);
}

TEST_F(StateFilesTest, SavingIntoAReadOnlyFolderShowsTheErrorAndChangesNothing)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    auto holder = makeHolder();
    const auto file = folder.getChildFile("state");
    // Written before the folder loses its write bit, since no entry can be created there
    // afterwards. The file itself stays writable, so a save that merely opened it in place would
    // succeed and fail this test.
    ASSERT_TRUE(file.replaceWithText("old"));
    ::chmod(folder.getFullPathName().toRawUTF8(), 0555);
    Helpers::saveChosenStateFile(*holder, file);
    EXPECT_EQ(errors, juce::StringArray { "Error whilst saving: Couldn't write to the specified file!" });
    EXPECT_EQ(file.loadFileAsString(), "old");
}

TEST_F(StateFilesTest, SavingIntoAFolderThatCannotTakeTheFileShowsTheError)
{
    // Works as root too: the chosen "file" lies below a plain file.
    auto holder = makeHolder();
    // A path below a plain file cannot be created whatever the permissions, so this case needs no
    // chmod and no skip.
    const auto blocker = folder.getChildFile("plain");
    ASSERT_TRUE(blocker.replaceWithText("x"));
    Helpers::saveChosenStateFile(*holder, blocker.getChildFile("state"));
    EXPECT_EQ(errors, juce::StringArray { "Error whilst saving: Couldn't write to the specified file!" });
    EXPECT_EQ(blocker.loadFileAsString(), "x");
}

TEST_F(StateFilesTest, SavingOverAnExistingFileAsksFirst)
{
    auto holder = makeHolder();
    const auto file = folder.getChildFile("state");
    ASSERT_TRUE(file.replaceWithText("old"));

    // A refusal has to leave the old content alone, and it is no error either: the check of errors
    // further down covers this save too.
    replace = false;
    Helpers::saveChosenStateFile(*holder, file);
    EXPECT_EQ(questions, juce::StringArray { "state" });
    EXPECT_EQ(file.loadFileAsString(), "old");

    replace = true;
    Helpers::saveChosenStateFile(*holder, file);
    EXPECT_EQ(file.loadFileAsString(), "state:initial");
    EXPECT_TRUE(errors.isEmpty());

    // Still holds the names asked about above, which would hide whether the next save asks.
    questions.clear();
    Helpers::saveChosenStateFile(*holder, folder.getChildFile("new"));
    EXPECT_TRUE(questions.isEmpty()) << "a new file is written without asking";
}

TEST_F(StateFilesTest, PatternsFollowTheSuffix)
{
    // No suffix gives no pattern at all, and the leading dot is optional: "state" and ".state"
    // both end as "*.state".
    EXPECT_EQ(Helpers::stateFilePatterns(""), "");
    EXPECT_EQ(Helpers::stateFilePatterns(".state"), "*.state");
    EXPECT_EQ(Helpers::stateFilePatterns("state"), "*.state");
}

TEST(StandaloneSettings, TheLastStateFileDefaultsToTheDocumentsFolder)
{
    juce::PropertySet settings;
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    EXPECT_EQ(Helpers::getLastStateFile(settings), documents);
    settings.setValue(Keys::lastStateFile, "relative/path");
    EXPECT_EQ(Helpers::getLastStateFile(settings), documents) << "a hand-edited relative path is not taken";
    // Stored as the full path, the only kind that the check above lets back in.
    Helpers::setLastStateFile(settings, juce::File("/tmp/some state"));
    EXPECT_EQ(settings.getValue(Keys::lastStateFile), "/tmp/some state");
}

TEST(StandaloneSettings, TheSavedWindowPositionCentresOrPlaces)
{
    // x and y are the texts as stored, with nullptr leaving the key unset; px and py are compared
    // only when centred is false.
    struct Case
    {
        const char* x;
        const char* y;
        bool centred;
        int px, py;
    };
    // The limits differ by axis: x is taken at -100 but not at -101, while y is already refused at
    // -100. One refused coordinate drops the whole position, so "300" is lost along with "-100".
    // Text that is no number reads as 0, hence "abc" gives x = 0.
    for (const auto& c : { Case { nullptr, nullptr, true, 0, 0 }, Case { "-101", "50", true, 0, 0 }, Case { "300", "-100", true, 0, 0 },
                           Case { "-100", "50", false, -100, 50 }, Case { "12", "34", false, 12, 34 }, Case { "abc", "7", false, 0, 7 } })
    {
        juce::PropertySet settings;
        if (c.x != nullptr)
            settings.setValue(Keys::windowX, c.x);
        if (c.y != nullptr)
            settings.setValue(Keys::windowY, c.y);
        const auto position = Kesh::GUI::Standalone::WindowBase::savedPosition(settings);
        EXPECT_EQ(! position.has_value(), c.centred) << (c.x ? c.x : "none") << "," << (c.y ? c.y : "none");
        if (position)
            EXPECT_EQ(*position, juce::Point<int>(c.px, c.py));
    }
    juce::PropertySet settings;
    Helpers::saveWindowPosition(settings, { 5, -6 });
    EXPECT_EQ(settings.getValue(Keys::windowX), "5");
    EXPECT_EQ(settings.getValue(Keys::windowY), "-6");
}

TEST(StandaloneSettings, TheFilesLieInTheUserDataFolderAndFallBackOnTheAllUsersFile)
{
    // Only the end is compared, because the home folder in front of it differs from user to user.
    EXPECT_TRUE(Kesh::Standalone::SettingsFiles::getDefaultUserFile().getFullPathName().endsWith(
        ".config/Tarnwell/Velorin-arp/Velorin-arp.settings"));

    const TempFolder temp;
    const auto folder = temp.folder;
    const auto user = folder.getChildFile("user.settings"), common = folder.getChildFile("common.settings");
    ASSERT_TRUE(common.replaceWithText("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"shouldMuteInput\" val=\"0\"/></PROPERTIES>"));
    {
        // The block destroys this object before the two files are read back, so a write made on
        // destruction would show up as well.
        Kesh::Standalone::SettingsFiles files(user, common);
        // The default passed is true and the user file does not exist yet, so false can only come
        // from the all-users file.
        EXPECT_FALSE(files.getUserSettings().getBoolValue(Keys::shouldMuteInput, true));
        EXPECT_EQ(files.getUserSettings().getValue("FilterState", "none"), "none") << "keys are case-sensitive";
        // The same value as the fallback already gives; it must still reach the user's own file,
        // as checked after the block.
        files.getUserSettings().setValue(Keys::shouldMuteInput, false);
        EXPECT_TRUE(files.saveIfNeeded());
    }
    EXPECT_TRUE(user.loadFileAsString().contains("shouldMuteInput"));
    EXPECT_EQ(common.loadFileAsString(), "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"shouldMuteInput\" val=\"0\"/></PROPERTIES>")
        << "the all-users file is never written";
}
} // namespace
