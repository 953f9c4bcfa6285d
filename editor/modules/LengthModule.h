#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/Pads.h"
#include "editor/controls/ProductButtons.h"
#include "editor/pianoroll/SeqController.h"
#include "engine/product/patterns/Pattern.h"
#include "engine/product/ui/UIState.h"
#include "framework/parameters/Listener.h"
#include "gui/scheme/SolidFill.h"
#include "plugin/editor/OptionalComp.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The split knob's connector: runs `onChange` after every change made through it, and through any
// copy of it, that moves the grid count to another integer, whichever setter made it (a drag, a
// typed count, a menu choice). The check lives in a parameter that the connector owns, so the
// plain copies that controls keep run it too. Message thread only.
class GridConnector : public Parameters::Connector
{
public:
    GridConnector(const Parameters::Connector& grid, const CallbackFunc& onChange);
};

// The left part of the tool bar for one pattern: the length of its first bar (numerator and
// denominator pads), whether that is the length of a step or of the whole pattern (the division
// button with its "Step"/"Pattern" caption), the grid count (the split knob), and the piano roll's
// quantise button and snap toggle. The tool bar builds a new module whenever the edited pattern
// changes. Message thread only; the pattern, controller and UI state must outlive it.
class LengthModule : public Widget
{
public:
    LengthModule(Audio::Plugins::VelorinArp::Pattern& pattern, SeqController& controller,
                 Audio::Plugins::VelorinArp::UIState& ui);
    ~LengthModule() override;

    void resized() override;

    // After the grid count changed: clears the selection, snaps the starts to the new grid when
    // snap is on, clears overlaps, tells the piano roll, updates the editor and records "Piano
    // Roll".
    void gridChanged();
    // The quantise button: every selected pulse's start (every pulse's without a selection) to
    // the grid, committed as "Quantize".
    void quantizeClicked();
    // Shows "Step" while "Multiply" is set, else "Pattern".
    void patternStepTextListener();

    Audio::Plugins::VelorinArp::Pattern& pattern;
    SeqController& controller;
    Audio::Plugins::VelorinArp::UIState& ui;
    Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer;

    Generic::SolidFill divider;
    Parameters::Connector gridConnector;
    Parameters::Connector numConnector;
    Parameters::Connector denumConnector;
    GridConnector gridControl;
    PadSlider splitKnob;
    Labels::ParamValue splitValue;
    OptionalComp patternStepCaption;
    PadSlider numPad;
    PadSlider denumPad;
    DivisionButton divisionButton;
    ArpLabel stepsCaption;
    ArpLabel snapCaption;
    QuantizeButton quantizeButton;
    ToggleParam snapToggle;
    // Declared last: stops polling before anything it touches goes.
    Parameters::Listener captionListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
