/*
 * Checks how version text is parsed, written back and compared. Parsing never fails: whatever
 * cannot be read becomes 0, so each text yields three numbers that can be compared.
 */
#include "framework/versions/Version.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using Kesh::Version;

TEST(Version, ParsesLenientlyWithMissingOrBadPartsReadingZero)
{
    // A bad part reads 0 without shifting the others: "2.x.5" gives 2, 0, 5. In " 4.5b.6rc1.9" the
    // leading space is skipped, each part ends at its first non-digit and the fourth part is
    // ignored. A number too large for int stops at the maximum.
    const struct
    {
        const char* text;
        int major, minor, patch;
    } cases[] = {
        { "1.1.0", 1, 1, 0 },
        { "1.2", 1, 2, 0 },
        { "", 0, 0, 0 },
        { "2.x.5", 2, 0, 5 },
        { "01.002.3", 1, 2, 3 },
        { "1..3", 1, 0, 3 },
        { " 4.5b.6rc1.9", 4, 5, 6 },
        { "-1.+2.3", -1, 2, 3 },
        { "abc", 0, 0, 0 },
        { "99999999999.1.1", std::numeric_limits<int>::max(), 1, 1 },
    };

    for (const auto& c : cases)
    {
        const auto v = Version::fromString(c.text);
        EXPECT_EQ(v.major, c.major) << c.text;
        EXPECT_EQ(v.minor, c.minor) << c.text;
        EXPECT_EQ(v.patch, c.patch) << c.text;
    }
}

TEST(Version, TextIsTheThreeNumbersJoinedByPoints)
{
    EXPECT_EQ(Version::fromString("01.002.3").toString(), "1.2.3");
    EXPECT_EQ(Version::fromString("1.2").toString(), "1.2.0");
    EXPECT_EQ((Version { -1, 0, 2 }).toString(), "-1.0.2");
    EXPECT_EQ(Version().toString(), "0.0.0");
}

TEST(Version, ComparesNumericallyPartByPart)
{
    // As text "1.10.0" would sort before "1.9.9"; as numbers 10 is above 9. A missing part counts
    // as 0, so "1.1" is below "1.1.1".
    const struct
    {
        const char* lower;
        const char* higher;
    } cases[] = {
        { "1.9.9", "1.10.0" },
        { "0.5.3", "0.10.0" },
        { "0.9.99", "1.0.0" },
        { "1.1", "1.1.1" },
        { "-1.5.5", "0.0.0" },
    };

    for (const auto& c : cases)
    {
        const auto a = Version::fromString(c.lower);
        const auto b = Version::fromString(c.higher);
        EXPECT_TRUE(a < b && b > a && a <= b && b >= a && a != b) << c.lower << " < " << c.higher;
        EXPECT_FALSE(b < a || a > b || a >= b || b <= a || a == b) << c.lower << " < " << c.higher;
    }

    EXPECT_TRUE(Version::fromString("1.2") == Version::fromString("1.2.0"));
    EXPECT_TRUE(Version::fromString("1.2") <= Version::fromString("1.2.0"));
    EXPECT_TRUE(Version::fromString("1.2") >= Version::fromString("1.2.0"));
}
} // namespace
