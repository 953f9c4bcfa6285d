#include "framework/links/CurrentBrowserInfo.h"
#include "tests/framework/files/TempFolder.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using Kesh::GeneralUtils::CurrentBrowserInfo;

// Puts a fake URL opener first on PATH that writes the arguments it was given to a file.
struct FakeOpener
{
    FakeOpener()
    {
        const auto script = temp.makeFile("bin/xdg-open",
                                          "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + (temp / "args.txt").getFullPathName() + ".part\"\n"
                                          "mv \"" + (temp / "args.txt").getFullPathName() + ".part\" \"" + (temp / "args.txt").getFullPathName() + "\"\n");
        script.setExecutePermission(true);

        const auto* path = std::getenv("PATH");
        previousPath = path != nullptr ? path : "";
        setenv("PATH", (script.getParentDirectory().getFullPathName() + ":" + juce::String(previousPath)).toRawUTF8(), 1);
    }

    ~FakeOpener() { setenv("PATH", previousPath.c_str(), 1); }

    // The opener's argument count and first argument, once it has run.
    juce::StringArray arguments() const
    {
        const auto file = temp / "args.txt";
        if (! Kesh::Testing::pumpUntil([&] { return file.existsAsFile(); }))
            return {};
        juce::StringArray lines;
        file.readLines(lines);
        lines.removeEmptyStrings();
        return lines;
    }

    Kesh::Testing::TempFolder temp;
    std::string previousPath;
};

TEST(OpenURL, RecordsTheAddressAndPassesItToTheOpenerAsOneUninterpretedArgument)
{
    FakeOpener opener;
    // Shell syntax in an address must reach the opener as text, not run.
    const auto marker = opener.temp / "ran";
    const juce::String address = "https://example.invalid/\"$(touch " + marker.getFullPathName() + ")\"`touch " + marker.getFullPathName() + "` x?q=1";

    auto& browser = CurrentBrowserInfo::getInstance();
    browser.openURL(juce::URL(address), true);

    EXPECT_EQ(browser.url.toString(true), juce::URL(address).toString(true));
    EXPECT_EQ(opener.arguments(), juce::StringArray("1", juce::URL(address).toString(true)));
    EXPECT_FALSE(marker.exists());
}
} // namespace
