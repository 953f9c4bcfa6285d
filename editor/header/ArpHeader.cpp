#include "editor/header/ArpHeader.h"

#include "editor/mapping/MapPopup.h"
#include "editor/popups/LogoPopup.h"
#include "engine/product/state/State.h"
#include "online/links/LinksManager.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
namespace
{
// Fills or empties a popup host from its flag: a set flag always gets fresh content; a cleared one
// empties a host that still holds some (the content's own destructor may have done it already).
template <typename MakeContent>
void showWhile(bool shown, PopupComp& host, MakeContent&& make)
{
    if (shown)
        host.setContent(make());
    else if (host.getContent() != nullptr)
        host.setContent(nullptr);
}
} // namespace

ArpHeader::ArpHeader(Audio::Plugins::VelorinArp::State& stateToUse)
    : state(stateToUse),
      params(stateToUse.params),
      sequencer(stateToUse.livePatterns.live),
      presetBrowser(stateToUse),
      mapButton(Parameters::Connector(stateToUse.uiState.mappingShown)),
      mappingPopup(*this),
      connectorLine("LengthDivider"),
      headerBack("HeaderBackStroke.png"),
      tempoArea(stateToUse),
      aboutPopup(*this),
      makerLogo(Parameters::Connector(stateToUse.params.aboutShown)),
      swingText("Swing"),
      swingKnob({ Parameters::Connector(sequencer.transport.swing), "Label" }),
      swingTooltip(swingKnob, Parameters::Connector(sequencer.transport.swing)),
      swingRef({ Parameters::Connector(sequencer.transport.swingRef), "Label" }),
      aboutListener(Parameters::Connector(stateToUse.params.aboutShown), [this] { aboutChanged(); }, true),
      mapPopupListener(Parameters::Connector(stateToUse.uiState.mappingShown), [this] { mappingChanged(); }, true)
{
    for (auto* child : std::initializer_list<juce::Component*> { &headerBack, &productLogo, &makerLogo, &aboutPopup,
                                                                 &presetBrowser, &tempoArea, &connectorLine,
                                                                 &swingKnob, &swingRef, &swingText, &mapButton,
                                                                 &mappingPopup })
        addAndMakeVisible(child);
    swingText.repaint();
    // The bubble goes where resized puts it, from the first press on.
    swingTooltip.placedByParent = true;
}

// The listeners go first; then the popup hosts delete their content, which clears the flags, so a
// reopened editor starts with both popups closed.
ArpHeader::~ArpHeader() = default;

void ArpHeader::resized()
{
    Utils::setRelativeBounds(headerBack, { 0.0f, 0.0f, 1.0f, 1.0f });
    placeElement(presetBrowser, "Preset");
    placeElement(makerLogo, "TarnwellLogo");
    placeElement(tempoArea, "TempoWidget");
    placeElement(aboutPopup, "TarnwellLogoPopup");
    placeElement(mapButton, "MapButton");
    placeElement(mappingPopup, "MappingPopup");
    placeElement(productLogo, "VelorinLogo");
    placeElement(swingText, "SwingText");
    placeElement(swingKnob, "SwingKnob");
    placeElement(swingRef, "SwingRef");
    placeElement(connectorLine, "ConnectorLine");
    placeSwingBubble();
}

void ArpHeader::placeSwingBubble()
{
    // At the layout's "SwingValue" fractions of the editor, wherever the knob is: the bubble's
    // popup hangs in the editor once it shows.
    const auto& entry = scheme.getEntry("SwingValue");
    if (auto* bubble = swingTooltip.getBubble())
        if (auto* popup = bubble->getParentComponent())
            Utils::setRelativeBounds(*popup, entry.getRelativeBounds(), juce::RectanglePlacement::stretchToFit, 1.0);
    swingTooltip.placedByParent = true;
}

void ArpHeader::mappingChanged()
{
    showWhile(state.uiState.mappingShown, mappingPopup,
              [this] { return std::make_unique<MapPopup>(state.midiMap, state.uiState); });
}

void ArpHeader::aboutChanged()
{
    showWhile(params.aboutShown, aboutPopup, [this] {
        return std::make_unique<Popups::LogoPopup>(*LinksManager::get(), Parameters::Connector(params.aboutShown));
    });
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
