/*
 * Checks switches that are turned on by the mere presence of a file in the developer folder. The
 * fixture makes that folder before a test and deletes it with its contents afterwards. Ordinary
 * switches are looked up on disk at each call, whereas the mobile one keeps its first answer.
 */
#include "framework/files/DevFlags.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::DevFlags;

// Switch files are made in the developer folder of the test's fresh HOME and removed afterwards.
struct DevFolder : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_FALSE(getFolder().exists()) << "the test needs a fresh HOME";
        getFolder().createDirectory();
    }

    void TearDown() override { getFolder().deleteRecursively(); }
};

TEST_F(DevFolder, ASwitchIsOnOnlyWhileAFileOfThatNameExists)
{
    EXPECT_FALSE(isSet(cpuMeterFile));

    getFolder().getChildFile(cpuMeterFile).create();
    EXPECT_TRUE(isSet(cpuMeterFile));
    EXPECT_TRUE(fileExists(cpuMeterFile));
    EXPECT_FALSE(isSet(genericEditorFile)) << "each switch has its own file";

    getFolder().getChildFile(cpuMeterFile).deleteFile();
    EXPECT_FALSE(isSet(cpuMeterFile)) << "tested again at each call";
}

TEST_F(DevFolder, AFolderWithASwitchNameIsNotASwitch)
{
    getFolder().getChildFile(cpuMeterFile).createDirectory();

    EXPECT_FALSE(isSet(cpuMeterFile));
    EXPECT_FALSE(fileExists(cpuMeterFile));
}

TEST_F(DevFolder, MobileIsDecidedAtItsFirstTestForTheLifeOfTheProcess)
{
    // This has to be the first call in the process: the file is still missing, so false is kept
    // even once the file exists.
    const auto first = isMobile();
    EXPECT_FALSE(first);

    getFolder().getChildFile(mobileFile).create();
    EXPECT_TRUE(fileExists(mobileFile));
    EXPECT_EQ(isMobile(), first);
}
} // namespace
