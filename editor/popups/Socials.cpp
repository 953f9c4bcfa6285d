/*
 * Opens the maker's social pages from a row of five icons. Each icon runs a static opener, which
 * gets its address from the matching function and passes it to the links code. The addresses are
 * macros, and the build stops if one of the five is undefined.
 */
#include "editor/popups/Socials.h"

#include "online/links/Manager.h"

#if ! defined(VELORIN_FACEBOOK_ADDRESS) || ! defined(VELORIN_INSTAGRAM_ADDRESS) || ! defined(VELORIN_LINKEDIN_ADDRESS) \
    || ! defined(VELORIN_YOUTUBE_ADDRESS) || ! defined(VELORIN_DISCORD_ADDRESS)
#error "The social addresses are set by the build"
#endif

namespace Kesh::GUI::Plugins::VelorinArp
{
// The openers are static members, so plain function pointers are enough and the icons need no
// pointer back to this component.
Socials::Socials()
    : facebookIcon("Facebook.svg", &Socials::fb),
      instagramIcon("Instagram.svg", &Socials::insta),
      linkedInIcon("LinkedIn.svg", &Socials::linkedIn),
      youtubeIcon("Youtube.svg", &Socials::youtube),
      discordIcon("discord.svg", &Socials::discord)
{
    for (auto* icon : { &facebookIcon, &instagramIcon, &linkedInIcon, &youtubeIcon, &discordIcon })
        addAndMakeVisible(icon);
}

void Socials::resized()
{
    // Each icon is placed by its own element name, so these calls need not follow the order of the
    // children.
    placeElement(facebookIcon, "Facebook");
    placeElement(instagramIcon, "Instagram");
    placeElement(youtubeIcon, "Youtube");
    placeElement(linkedInIcon, "LinkedIn");
    placeElement(discordIcon, "Discord");
}

juce::String Socials::facebookAddress() { return VELORIN_FACEBOOK_ADDRESS; }
juce::String Socials::instagramAddress() { return VELORIN_INSTAGRAM_ADDRESS; }
juce::String Socials::linkedInAddress() { return VELORIN_LINKEDIN_ADDRESS; }
juce::String Socials::youtubeAddress() { return VELORIN_YOUTUBE_ADDRESS; }
juce::String Socials::discordAddress() { return VELORIN_DISCORD_ADDRESS; }

void Socials::fb() { Links::openLink(facebookAddress()); }
void Socials::insta() { Links::openLink(instagramAddress()); }
void Socials::linkedIn() { Links::openLink(linkedInAddress()); }
void Socials::youtube() { Links::openLink(youtubeAddress()); }
void Socials::discord() { Links::openLink(discordAddress()); }
} // namespace Kesh::GUI::Plugins::VelorinArp
