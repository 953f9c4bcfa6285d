#pragma once

#include "audio/dsp/AnalogDelayParams.h"
#include "editor/controls/ArpLabel.h"
#include "editor/controls/Knobs.h"
#include "editor/controls/ProductButtons.h"
#include "framework/parameters/Listener.h"
#include "gui/images/SVGImage.h"
#include "gui/labels/ParamValue.h"
#include "gui/tooltips/Label.h"
#include "plugin/editor/OptionalComp.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The delay time control: a knob with its value text, on the free time or the synced division.
// Message thread only.
class DelayTime : public Widget
{
public:
    explicit DelayTime(const Parameters::Connector& connector);

    void resized() override;

    Parameters::Connector connector;
    Labels::ParamValue value;
    ArpKnobNoLabel knob;
};

// The delay: mix and feedback, the sync/free mode button and the time control, which is rebuilt on
// the free time or the synced division whenever the mode changes, whoever changed it (the button,
// the host, a sound preset). Its analog parameter has no control here. Message thread only.
class DelayModule : public Widget
{
public:
    explicit DelayModule(Audio::AnalogDelay::Params& params);
    ~DelayModule() override;

    void resized() override;

    // Puts a new time control for the current mode into the slot.
    void typeListener();

    // The time control's parameter for the mode's current index: the division in "Sync" (index
    // 0), the free time otherwise.
    Parameters::Connector makeTimeConnector() const;

    Audio::AnalogDelay::Params& params;
    SVGImage header;
    ArpLabel mixCaption;
    ArpKnobNoLabel mix;
    ArpLabel feedbackCaption;
    ArpKnobNoLabel feedback;
    TimeSyncButton mode;
    OptionalComp timeSlot;
    ToolTips::Label mixValue;
    ToolTips::Label feedbackValue;

private:
    // Declared last: no time control is built while the panel dies.
    Parameters::Listener modeListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
