/*
 * Fills the scheme, builds the main content over a full-size background and decides when the
 * new-version notice is shown. The scheme is loaded before Main is built, so no widget can look up
 * an element in an empty table. Afterwards the work comes from outside: the version server's
 * broadcast re-runs the notice check, and widgets below call in for bubbles, the menu look and the
 * reference size.
 */
#include "editor/Editor.h"

#include "editor/Main.h"
#include "editor/ProgramVersion.h"
#include "editor/lookandfeel/PopupLnf.h"
#include "editor/popups/OutOfDate.h"
#include "engine/product/state/State.h"
#include "gui/fonts/StaticFontMap.h"
#include "gui/tooltips/ValueLabel.h"
#include "online/links/LinksManager.h"
#include "online/versions/Server.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
const char* const Editor::layoutFiles[6] = { "ArpParamModule.json", "BrushModule.json", "ArpHeader.json",
                                             "Main.json",           "Popups.json",      "SoundModule.json" };

Editor::Editor(Audio::Plugins::VelorinArp::State& stateToUse)
    : state(stateToUse), background("GalaxyBack3.png"), resizer("Resizer.svg", Binaries::Namespaces::binaryData)
{
    // A check that has already answered shows its notice as the editor opens.
    auto& server = Versions::Servers::get(OutOfDate::product);
    // Set before the listener is added, so a broadcast cannot find it without a callback.
    versionListener.callback = [this] { showOrHideNotice(); };
    server.broadcaster.add(versionListener);
    showOrHideNotice();

    loadScheme();

    // The pattern previews read these as held keys; the handler then keeps their presses from the
    // host.
    state.keyMap.addKey('c');
    state.keyMap.addKey('v');

    mainHolder.setContent(std::make_unique<Main>(state));

    // Later children lie in front: the resize corner stays reachable above Main, and the notice
    // covers everything.
    for (auto* child : std::initializer_list<juce::Component*> { &background, &mainHolder, &resizer, &noticeHolder })
        addAndMakeVisible(child);
}

// The version listener is the last member, so it leaves the version record before any child goes.
Editor::~Editor() = default;

void Editor::loadScheme()
{
    base.colors.addFile({ "Colors.json" });
    for (const auto* file : layoutFiles)
        base.dims.addFile({ file });
    base.constants.addFile({ "Constants.json" });
}

void Editor::resized()
{
    // The notice takes the middle half each way: in a 500 x 500 editor, 250 x 250 at 125, 125.
    Utils::setRelativeBounds(noticeHolder, { 0.25f, 0.25f, 0.5f, 0.5f });
    Utils::setRelativeBounds(background, { 0.0f, 0.0f, 1.0f, 1.0f });
    Utils::setRelativeBounds(mainHolder, { 0.0f, 0.0f, 1.0f, 1.0f });
    placeElement(resizer, "Resizer");
}

juce::Component* Editor::createToolTip(const Parameters::Connector& connector)
{
    auto bubble = std::make_unique<ToolTips::ValueLabelWithBackground>(connector, Binaries::Resource { "ArpToolTipBack.svg" });
    bubble->valueText.font = Binaries::StaticFontMap::getFont("Orbitron-Bold.ttf");
    bubble->valueText.fontHeight = bubbleTextHeight;
    bubble->valueText.repaint();
    return bubble.release();
}

void Editor::update()
{
    state.keepSynthOffInPlugin();
    state.livePatterns.rebuildSlots();
}

juce::LookAndFeel& Editor::getPopupLookAndFeel()
{
    return PopupLnf::getInstance();
}

juce::Rectangle<int> Editor::getReferenceBounds() const
{
    return { 0, 0, getWidth(), getHeight() };
}

Main& Editor::getMain() const
{
    // The cast is unchecked: it relies on the holder still having the Main that the constructor
    // put there.
    return *static_cast<Main*>(mainHolder.getContent());
}

void Editor::showOrHideNotice()
{
    const auto& server = Versions::Servers::get(OutOfDate::product);
    const auto& latest = server.latest;
    // Dismissing silences one version, not the later ones. With program 1.1.0 and latest 1.2.0, a
    // dismissed 1.2.0 hides the notice; once latest is 1.3.0 it shows again.
    const auto show = server.cache.enable && getProgramVersion() < latest && server.cache.dismissed < latest;
    if (show)
        noticeHolder.setContent(std::make_unique<OutOfDate>(LinksManager::get()));
    else if (noticeHolder.getContent() != nullptr)
        noticeHolder.setContent(nullptr);
}
} // namespace Kesh::GUI::Plugins::VelorinArp
