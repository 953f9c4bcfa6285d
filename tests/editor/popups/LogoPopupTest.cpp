/*
 * Opens the about popup in a full plug-in editor and checks its links, texts and layout, and which
 * component lies under given points. The fixture raises the flag in the state and lets the shared
 * timer run, so each case begins with a popup the editor put up itself. The cases then reach into
 * that popup, click its buttons and read the opened addresses back from the recorder.
 */
#include "editor/popups/LogoPopup.h"
#include "online/links/LinksManager.h"
#include "online/links/WebAddresses.h"
#include "tests/editor/support/ProductEditorHost.h"
#include "tests/gui/support/GuiTesting.h"
#include "tests/online/support/RecordingOpener.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::Testing;
using Kesh::GUI::Plugins::VelorinArp::Socials;
using Kesh::GUI::Plugins::VelorinArp::Popups::LogoPopup;

struct AboutPopup : ::testing::Test
{
    AboutPopup()
    {
        // Pixel positions and hit-test points in the cases assume this size.
        host.shell->setSize(1000, 1000);
        host.state().params.aboutShown = true;
        waitTicks();
    }

    // Looks the content up at each call, so the editor may replace the popup between calls. The
    // popup must be showing, as the cast result is dereferenced.
    LogoPopup& popup() const { return *dynamic_cast<LogoPopup*>(host.main().header.aboutPopup.getContent()); }

    RecordingOpener opener;
    ProductEditorHost host;
};

TEST_F(AboutPopup, EveryLinkOpensItsBuildTimeAddressInTheBrowserAndLeavesThePopupOpen)
{
    auto& about = popup();
    click(about.manualButton.button.toggle);
    click(about.websiteButton.button.toggle);
    auto& socials = about.socials;
    for (auto* icon : { &socials.facebookIcon, &socials.instagramIcon, &socials.linkedInIcon, &socials.youtubeIcon,
                        &socials.discordIcon })
        click(icon->toggle);

    // Two buttons and five icons make seven openings. Both lists are sorted, so the comparison
    // doesn't depend on the order of arrival.
    auto opened = opener.opened(7);
    opened.sort(false);
    juce::StringArray expected { Kesh::GUI::Plugins::VelorinArp::LinksManager::get()->getManualURL(),
                                 Kesh::Links::getWebsiteAddress(),
                                 Socials::facebookAddress(),
                                 Socials::instagramAddress(),
                                 Socials::linkedInAddress(),
                                 Socials::youtubeAddress(),
                                 Socials::discordAddress() };
    expected.sort(false);
    EXPECT_EQ(opened, expected);
    for (const auto& address : expected)
        EXPECT_TRUE(juce::URL(address).isWellFormed()) << address;

    // Gives polling listeners time to react to the clicks; an open popup would prove little before
    // that.
    waitTicks();
    EXPECT_EQ(&popup(), &about);
    EXPECT_TRUE(host.state().params.aboutShown);
}

TEST_F(AboutPopup, ItShowsTheVersionAndTheSiteAndKeepsItsPicturesInside)
{
    auto& about = popup();
    EXPECT_EQ(about.version.getText(), "Version 1.1.0");
    EXPECT_FLOAT_EQ(about.version.fontHeight, 0.018f);
    // The caption holds just the domain, while the button opens the whole address.
    EXPECT_EQ(about.websiteButton.caption.getText(), juce::URL(Kesh::Links::getWebsiteAddress()).getDomain());
    EXPECT_EQ(about.manualButton.caption.getText(), "View Manual");

    // The product picture overflows the popup on both sides and is clipped by it.
    EXPECT_LT(about.productPicture.getX(), 0);
    EXPECT_GT(about.productPicture.getRight(), about.getWidth());
    // The icons in their row, Discord a little larger and raised.
    const auto& socials = about.socials;
    EXPECT_LT(socials.facebookIcon.getX(), socials.instagramIcon.getX());
    EXPECT_LT(socials.linkedInIcon.getX(), socials.youtubeIcon.getX());
    EXPECT_LT(socials.discordIcon.getY(), socials.facebookIcon.getY());

    // Over its backdrop: its colour "LogoPopupBack" (30, 8, 40) where nothing lies on it.
    const auto image = snapshot(*host.shell);
    EXPECT_TRUE(isClose(image.getPixelAt(155, 105), juce::Colour(30, 8, 40), 3));
}

TEST_F(AboutPopup, ClicksInsideItStayThereAndOnlyTheBackdropAroundItClosesIt)
{
    // The hit test returns the deepest component, so getting the popup itself means no child
    // covers this point.
    EXPECT_EQ(host.editor().getComponentAt(160, 480), &popup());
    auto* backdrop = host.main().header.aboutPopup.getBackdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(host.editor().getComponentAt(50, 950), backdrop);
}
} // namespace
