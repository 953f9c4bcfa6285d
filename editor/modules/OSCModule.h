#pragma once

#include "audio/wavetable/Params.h"
#include "editor/controls/ArpLabel.h"
#include "editor/controls/ArpSliders.h"
#include "editor/controls/Arrows.h"
#include "editor/controls/Selectors.h"
#include "editor/controls/ProductButtons.h"
#include "gui/images/ImageComponent.h"
#include "gui/images/SVGImage.h"
#include "gui/labels/ParamValue.h"
#include "gui/menus/DropDownButton.h"
#include "gui/tooltips/Label.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// An oscillator's wavetable selector: a screen with the grouped wavetable menu over it and arrows
// that step through the list (wrapping at both ends). Message thread only.
class NextPrevOSCWidget : public Widget
{
public:
    explicit NextPrevOSCWidget(Audio::WavetableSynth::OSCParams& params);

    void resized() override;

    Audio::WavetableSynth::OSCParams& params;
    PreviousArrowGeneric previous;
    NextArrowGeneric next;
    ImageComponent screen;
    DropDownMenu::Button menu;
};

// The wavetable choice as the selector shows it (Audio::WavetableSynth::OSCForwarder), owned by the
// connector.
Parameters::Connector makeWavetableConnector(Audio::WavetableSynth::OSCParams& params);
} // namespace Kesh::GUI::Plugins::VelorinArp

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// One oscillator: enable toggle, wavetable selector and name, level slider and octave pad. The
// two panels of the page differ only in the area of their level's value bubble. Message thread
// only.
class OSCModule : public Widget
{
public:
    OSCModule(Audio::WavetableSynth::OSCParams& params, int index);
    ~OSCModule() override;

    void resized() override;

    Audio::WavetableSynth::OSCParams& params;
    const int index;
    SVGImage header;
    Toggle enable;
    ArpLabel levelCaption;
    ArpLabel octaveCaption;
    ArpLabel oscillatorCaption;
    ArpHorizontalSlider volume;
    PadSelector octave;
    NextPrevOSCWidget selector;
    Labels::ParamValue name;
    ToolTips::Label volumeValue;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
