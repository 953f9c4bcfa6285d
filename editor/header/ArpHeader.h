#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/Knobs.h"
#include "editor/controls/ProductButtons.h"
#include "editor/controls/Selectors.h"
#include "editor/header/PresetBrowser.h"
#include "editor/header/TempoArea.h"
#include "editor/header/VelorinLogoButton.h"
#include "framework/parameters/Listener.h"
#include "gui/images/ImageComponent.h"
#include "gui/popups/PopupComp.h"
#include "gui/scheme/SolidFill.h"
#include "gui/tooltips/Label.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
class Params;
class State;
} // namespace Kesh::Audio::Plugins::VelorinArp

namespace Kesh::Sequencer
{
struct LiveState;
}

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The bar across the top of the editor: product logo, swing caption, knob and reference, the map
// button, the pattern-preset browser, the tempo area and the maker logo. The map button and the
// maker logo only flip a flag of the State; a poll of each flag shows or hides its popup (the
// mapping popup, the about popup), and each popup clears its flag when it goes, so a button always
// shows whether its popup is open. Message thread only.
class ArpHeader : public Widget
{
public:
    explicit ArpHeader(Audio::Plugins::VelorinArp::State& state);
    ~ArpHeader() override;

    void resized() override;

    Audio::Plugins::VelorinArp::State& state;
    Audio::Plugins::VelorinArp::Params& params;
    Kesh::Sequencer::LiveState& sequencer;
    NextPrevPreset presetBrowser;
    MapButton mapButton;
    PopupComp mappingPopup;
    Generic::SolidFill connectorLine;
    ImageComponent headerBack;
    TempoArea tempoArea;
    PopupComp aboutPopup;
    VelorinLogoButton productLogo;
    TarnwellLogoButton makerLogo;
    ArpLabel swingText;
    ArpKnobNoLabel swingKnob;
    ToolTips::Label swingTooltip;
    PadSelectorNoArrows swingRef;

private:
    void aboutChanged();
    void mappingChanged();
    void placeSwingBubble();

    // Declared last: unregistered first, before the popups they fill go.
    Parameters::Listener aboutListener;
    Parameters::Listener mapPopupListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
