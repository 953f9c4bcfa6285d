#pragma once

#include "gui/buttons/FixedImage.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// The row of the maker's social pages in the about popup: Facebook, Instagram, LinkedIn, YouTube and
// Discord, each icon opening its page in the system's browser. Message thread only.
class Socials : public Widget
{
public:
    Socials();

    void resized() override;

    // The build's addresses, in icon order.
    static juce::String facebookAddress();
    static juce::String instagramAddress();
    static juce::String linkedInAddress();
    static juce::String youtubeAddress();
    static juce::String discordAddress();

    static void fb();
    static void insta();
    static void linkedIn();
    static void youtube();
    static void discord();

    Buttons::FixedImage facebookIcon;
    Buttons::FixedImage instagramIcon;
    Buttons::FixedImage linkedInIcon;
    Buttons::FixedImage youtubeIcon;
    Buttons::FixedImage discordIcon;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
