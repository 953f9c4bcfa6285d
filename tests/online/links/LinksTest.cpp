/*
 * Checks how the product and website links are put together, that one shared manager hands them
 * out, and that opening a link goes through the browser service. The last test puts a recording
 * script first on PATH, so opened addresses land in a file. It compares the service's own `url`
 * right after each call, but collects the script's output once at the end.
 */
#include "framework/links/CurrentBrowserInfo.h"
#include "online/links/LinksManager.h"
#include "online/links/WebAddresses.h"
#include "tests/online/support/RecordingOpener.h"

#include <gtest/gtest.h>

namespace
{
using Kesh::GUI::Plugins::VelorinArp::LinksManager;

TEST(ProductLinks, InstallerAndManualShareTheProductFolderOnTheDownloadServer)
{
    const auto base = Kesh::Links::getDownloadServerAddress();
    ASSERT_TRUE(base.startsWith("https://") || base.startsWith("http://"));
    // The product folder is appended with its own leading slash, so a base that ended in one would
    // put a double slash into both links.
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

TEST(ProductLinks, OpenInTheDefaultBrowserThroughTheBrowserService)
{
    // Has to exist before the first link is opened, because its constructor changes PATH; the
    // destructor puts the old value back.
    Kesh::Testing::RecordingOpener opener;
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
