/*
 * Stacks a full-size background, a text picture and a website button, of which only the button is
 * given an action.
 */
#include "editor/modules/MIDILinkModule.h"

#include "online/links/Manager.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
MIDILinkModule::MIDILinkModule()
    : background("MIDISynthBack.png"), versionText("MIDISynthText.png"), website([] { Links::openWebsite(); })
{
    // Added first so that it is drawn behind the other two.
    addAndMakeVisible(background);
    addAndMakeVisible(versionText);
    addAndMakeVisible(website);
}

void MIDILinkModule::resized()
{
    Utils::setRelativeBounds(background, { 0.0f, 0.0f, 1.0f, 1.0f });
    placeElement(versionText, "MIDIVersionText");
    placeElement(website, "MIDIVersionWebsiteButton");
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
