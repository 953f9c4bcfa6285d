/*
 * Edits one pattern's bar length, grid and snapping through connectors over fields of the pattern
 * and the UI state. The split knob and its value text go through gridControl, whose GridChange
 * compares the grid count before and after a set and calls gridChanged when it moved. gridChanged
 * then adapts the pulses and commits, whereas the quantise button hands its work to the
 * controller. The Step/Pattern caption follows the parameter through a listener, not through the
 * button.
 */
#include "editor/modules/LengthModule.h"

#include "engine/product/ui/LengthParams.h"
#include "framework/parameters/IntLike.h"
#include "gui/sliders/UpdateParamConnector.h"

#include <memory>

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
namespace
{
using Audio::Plugins::VelorinArp::DenumParam;
using Audio::Plugins::VelorinArp::NumParam;
using Audio::Plugins::VelorinArp::SnapParam;

// What a GridConnector owns: the grid with the change check around every setter.
class GridChange : public Parameters::Connector
{
public:
    GridChange(const Connector& grid, const CallbackFunc& onChangeToUse) : Connector(grid), onChange(onChangeToUse) {}

    void setValue(float value) override
    {
        changing([&] { Connector::setValue(value); });
    }
    void setPlainValue(float value) override
    {
        changing([&] { Connector::setPlainValue(value); });
    }
    void setBool(bool value) override
    {
        changing([&] { Connector::setBool(value); });
    }
    void setFromText(const juce::String& text) override
    {
        changing([&] { Connector::setFromText(text); });
    }
    void setIndex(int index) override
    {
        changing([&] { Connector::setIndex(index); });
    }
    void setValueNotifyingHost(float value) override
    {
        changing([&] { Connector::setValueNotifyingHost(value); });
    }
    // Menu entries carry their own functions, which need not pass through the setters above, so
    // each entry is wrapped in the same check. The wrappers capture this, so the menu must not be
    // used after this object is gone.
    MenuItems::Item getMenuChoices() override
    {
        auto menu = Connector::getMenuChoices();
        wrapEntries(menu);
        return menu;
    }

private:
    template <typename Set>
    void changing(const Set& set)
    {
        // Compares whole counts: a drag that leaves a grid of 8 at 8 calls nothing, while one that
        // moves it to 9 runs the callback.
        const auto before = getIndex();
        set();
        if (getIndex() != before)
        {
            // A local copy keeps the function alive while it runs, even if the call leads to this
            // object being destroyed; no member may be touched after it.
            const auto callback = onChange;
            callback();
        }
    }

    void wrapEntries(MenuItems::Item& item)
    {
        for (auto& sub : item.subItems)
            wrapEntries(sub);
        // The capture copies the old function before the assignment replaces it, so the wrapper
        // calls the original and not itself.
        if (item.kind == MenuItems::Item::entry)
            item.func = [this, set = item.func] { changing(set); };
    }

    CallbackFunc onChange;
};

Parameters::Connector own(std::shared_ptr<Parameters::Parameter> parameter)
{
    return Parameters::Connector(std::move(parameter));
}
} // namespace

GridConnector::GridConnector(const Parameters::Connector& grid, const CallbackFunc& onChange)
    : Connector(std::make_shared<GridChange>(grid, onChange))
{
}

// gridControl is built from gridConnector, and the split knob and its value from gridControl, so
// the declarations must keep that order. Binding those two to gridConnector directly would change
// the grid without running gridChanged.
LengthModule::LengthModule(Audio::Plugins::VelorinArp::Pattern& patternToUse, SeqController& controllerToUse,
                           Audio::Plugins::VelorinArp::UIState& uiToUse)
    : pattern(patternToUse),
      controller(controllerToUse),
      ui(uiToUse),
      sequencer(pattern.sequencer),
      divider("LengthDivider"),
      gridConnector(own(std::make_shared<Parameters::IntRef<int>>(
          sequencer.grid, juce::Range<float>(1.0f, (float) Sequencer::Modifiers::StepPulseSequencer::maxGrid)))),
      numConnector(own(std::make_shared<NumParam>(pattern.time, this))),
      denumConnector(own(std::make_shared<DenumParam>(pattern.time, this))),
      gridControl(gridConnector, [this] { gridChanged(); }),
      splitKnob({ gridControl, "Split" }),
      splitValue(gridControl),
      numPad({ numConnector, "Label" }),
      denumPad({ denumConnector, "Label" }),
      divisionButton(UpdateParamConnector(this, Parameters::Connector(pattern.multiply))),
      stepsCaption("Steps"),
      snapCaption("Snap"),
      quantizeButton([this] { quantizeClicked(); }),
      snapToggle(own(std::make_shared<SnapParam>(ui.snap))),
      captionListener(Parameters::Connector(pattern.multiply), [this] { patternStepTextListener(); }, true)
{
    for (auto* child : std::initializer_list<juce::Component*> { &numPad, &denumPad, &splitKnob, &splitValue, &divider,
                                                                 &divisionButton, &stepsCaption, &quantizeButton,
                                                                 &patternStepCaption, &snapCaption, &snapToggle })
        addAndMakeVisible(child);
}

LengthModule::~LengthModule() = default;

void LengthModule::resized()
{
    placeElement(divider, "LengthDivider");
    placeElement(numPad, "NumLengthPad");
    placeElement(denumPad, "DenumLengthPad");
    placeElement(divisionButton, "DivisionButton");
    placeElement(splitKnob, "SplitKnob");
    placeElement(splitValue, "SplitValue");
    placeElement(stepsCaption, "StepsText");
    placeElement(quantizeButton, "AutoQToggle");
    placeElement(snapToggle, "SnapToggle");
    placeElement(snapCaption, "SnapText");
    placeElement(patternStepCaption, "PatternStepText");
}

void LengthModule::gridChanged()
{
    controller.clearSelection();

    const SnapParam snap(ui.snap);
    // Two starts on separate lines of a finer grid can land on the same line of a coarser one, so
    // overlaps are cleared after this step. With snap off the starts stay put, but the clearing
    // and the commit still run.
    if (snap.getBool())
        for (auto& pulse : sequencer.pulses)
            pulse.time.start = sequencer.quantizeStart(pulse.time.start);

    controller.clearOverlaps();
    controller.commit("Piano Roll");
    // Called last, so its listeners find the pulses already snapped, cleared of overlaps and
    // committed.
    controller.changeBroadcaster.call();
}

void LengthModule::quantizeClicked()
{
    controller.quantize(true, false);
}

void LengthModule::patternStepTextListener()
{
    patternStepCaption.setContent(std::make_unique<ArpLabel>(pattern.multiply ? "Step" : "Pattern"));
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
