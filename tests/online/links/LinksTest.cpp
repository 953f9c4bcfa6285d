#include "framework/links/CurrentBrowserInfo.h"
#include "online/links/LinksManager.h"
#include "online/links/WebAddresses.h"
#include "tests/framework/files/TempFolder.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using Kesh::GUI::Plugins::VelorinArp::LinksManager;

TEST(ProductLinks, InstallerAndManualShareTheProductFolderOnTheDownloadServer)
{
    const auto base = Kesh::Links::getDownloadServerAddress();
    ASSERT_TRUE(base.startsWith("https://") || base.startsWith("http://"));
    EXPECT_FALSE(base.endsWithChar('/'));

    LinksManager links;
    const auto folder = base + "/Velorin-Arp/";
    // The build's default Linux download.
    EXPECT_EQ(links.getDownloadURL(), folder + "Velorin-Arp-linux-x86_64.tar.gz");
    EXPECT_EQ(links.getManualURL(), folder + "VelorinArpManual.pdf");
    EXPECT_TRUE(juce::URL(links.getManualURL()).isWellFormed());

    const auto site = Kesh::Links::getWebsiteAddress();
    EXPECT_TRUE(site.startsWith("https://") || site.startsWith("http://"));
    EXPECT_FALSE(site.endsWithChar('/'));
}

TEST(ProductLinks, TheSharedManagerIsCreatedOnceAndKept)
{
    auto* first = LinksManager::get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LinksManager::get(), first);
    const Kesh::Links::Manager& asBase = *first;
    EXPECT_EQ(asBase.getDownloadURL(), first->getDownloadURL()); // reached through the interface
}

// A stand-in for the desktop's URL opener, first on PATH, that appends each address it is given
// to a file: links are then seen to leave through the framework's browser service.
struct RecordingOpener
{
    RecordingOpener()
    {
        const auto log = (temp / "opened.txt").getFullPathName();
        const auto script = temp.makeFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + log + "\"\n");
        script.setExecutePermission(true);
        const auto* path = std::getenv("PATH");
        previousPath = path != nullptr ? path : "";
        setenv("PATH", (script.getParentDirectory().getFullPathName() + ":" + juce::String(previousPath)).toRawUTF8(), 1);
    }

    ~RecordingOpener() { setenv("PATH", previousPath.c_str(), 1); }

    juce::StringArray opened(int expected) const
    {
        juce::StringArray lines;
        Kesh::Testing::pumpUntil([&]
        {
            lines.clear();
            (temp / "opened.txt").readLines(lines);
            lines.removeEmptyStrings();
            return lines.size() >= expected;
        });
        return lines;
    }

    Kesh::Testing::TempFolder temp;
    std::string previousPath;
};

TEST(ProductLinks, OpenInTheDefaultBrowserThroughTheBrowserService)
{
    RecordingOpener opener;
    auto& browser = Kesh::GeneralUtils::CurrentBrowserInfo::getInstance();
    auto* links = LinksManager::get();

    links->openManual();
    EXPECT_EQ(browser.url.toString(true), links->getManualURL());
    Kesh::Links::openWebsite();
    EXPECT_EQ(browser.url.toString(true), Kesh::Links::getWebsiteAddress());
    Kesh::Links::openLink(links->getDownloadURL());
    EXPECT_EQ(browser.url.toString(true), links->getDownloadURL());

    // Each opener runs detached, so their order is not guaranteed.
    auto opened = opener.opened(3);
    opened.sort(false);
    juce::StringArray expected { links->getManualURL(), Kesh::Links::getWebsiteAddress(), links->getDownloadURL() };
    expected.sort(false);
    EXPECT_EQ(opened, expected);
}
} // namespace
