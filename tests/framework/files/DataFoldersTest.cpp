/*
 * Checks where the application's folders lie and which of two candidates serves as the data
 * folder. The paths are compared with ones built from HOME, so none of them has to be created for
 * that. The choice between shared and user folder is played through in a temporary folder, because
 * the real shared path lies outside HOME.
 */
#include "framework/files/DataFolders.h"
#include "framework/files/DevFlags.h"
#include "tests/framework/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using namespace Kesh::Files;

// CTest runs every test with a fresh temporary HOME, so the folders lie below it.
juce::File home()
{
    const auto* path = std::getenv("HOME");
    return juce::File(juce::String::fromUTF8(path != nullptr ? path : ""));
}

TEST(DataFolders, AreBuiltFromTheMakerAndProductNamesUnderTheUsersHome)
{
    // With HOME unset the path is empty and no directory, so the test ends here.
    ASSERT_TRUE(home().isDirectory());
    // Taken before the first getter runs, so a folder that was already there isn't mistaken for
    // one the getters made.
    const auto userDataExisted = home().getChildFile(".config/Tarnwell").exists();
    const auto documentsExisted = home().getChildFile("Documents").exists();
    const auto desktopExisted = home().getChildFile("Desktop").exists();

    const struct
    {
        const char* what;
        juce::File folder;
        juce::File expected;
    } cases[] = {
        { "application support", getApplicationSupportFolder(), home().getChildFile(".config") },
        { "user data", getUserDataFolder(), home().getChildFile(".config/Tarnwell/Velorin-arp") },
        { "documents", getUserDocumentsFolder(), home().getChildFile("Documents/Tarnwell/Velorin-arp") },
        { "developer", Kesh::DevFlags::getFolder(), home().getChildFile("Desktop/TarnwellDev") },
        { "shared data", getSharedDataFolder(), juce::File("/opt/Tarnwell/Velorin-arp") },
    };

    for (const auto& c : cases)
        EXPECT_EQ(c.folder.getFullPathName(), c.expected.getFullPathName()) << c.what;

    // Asking for a folder never creates it.
    EXPECT_EQ(home().getChildFile(".config/Tarnwell").exists(), userDataExisted);
    EXPECT_EQ(home().getChildFile("Documents").exists(), documentsExisted);
    EXPECT_EQ(home().getChildFile("Desktop").exists(), desktopExisted);
}

TEST(DataFolders, DataFolderIsTheSharedOneOnlyWhileItExistsAsAFolder)
{
    // The real machine may have a shared folder, so the fallback is certain only where nothing
    // stands at that path.
    if (! getSharedDataFolder().exists())
        EXPECT_EQ(getDataFolder(), getUserDataFolder());

    Kesh::Testing::TempFolder temp;
    const auto shared = temp / "shared";
    const auto user = temp / "user";

    // The user folder is the answer even though it doesn't exist either.
    EXPECT_EQ(Detail::chooseDataFolder(shared, user), user) << "shared folder missing";

    shared.replaceWithText("not a folder");
    EXPECT_EQ(Detail::chooseDataFolder(shared, user), user) << "a file of that name";

    // The file has to go first, since no folder can be made where a file stands.
    shared.deleteFile();
    shared.createDirectory();
    EXPECT_EQ(Detail::chooseDataFolder(shared, user), shared) << "decided again at each call";
}
} // namespace
