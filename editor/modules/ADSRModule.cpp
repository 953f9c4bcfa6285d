/*
 * Builds the four envelope stages as parallel arrays of knobs, captions and value bubbles, then
 * places them by index from one table of layout element names. Only the position ties a knob to
 * its caption and its table row, so a change of order must be made in all of them together.
 */
#include "editor/modules/ADSRModule.h"

#include "editor/modules/ValueArea.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
namespace
{
// Knob element, caption element and value element of each stage, in the order attack, decay,
// sustain, release.
struct Stage
{
    const char* knob;
    const char* caption;
    const char* value;
};

// Indexed with the knob's index in resized, so a fifth knob without a row here would read past the
// end.
constexpr Stage stages[] { { "Attack", "A", "AttackValue" },
                           { "Decay", "D", "DecayValue" },
                           { "Sustain", "S", "SustainValue" },
                           { "Release", "R", "ReleaseValue" } };
} // namespace

// Each bubble is handed its knob on construction, which is why the knobs are declared before the
// bubbles.
ADSRModule::ADSRModule(Audio::WavetableSynth::ADSRParams& paramsToUse)
    : params(paramsToUse),
      header("ModuleHeaderBack.svg", Binaries::Namespaces::binaryData),
      knobs { MiniArpKnob({ Parameters::Connector(params.attack), "Label" }),
              MiniArpKnob({ Parameters::Connector(params.decay), "Label" }),
              MiniArpKnob({ Parameters::Connector(params.sustain), "Label" }),
              MiniArpKnob({ Parameters::Connector(params.release), "Label" }) },
      captions { ArpLabel("Attack"), ArpLabel("Decay"), ArpLabel("Sustain"), ArpLabel("Release") },
      values { ToolTips::Label(knobs[0], Parameters::Connector(params.attack)),
               ToolTips::Label(knobs[1], Parameters::Connector(params.decay)),
               ToolTips::Label(knobs[2], Parameters::Connector(params.sustain)),
               ToolTips::Label(knobs[3], Parameters::Connector(params.release)) }
{
    // Added first, so the header lies behind the knobs and captions.
    addAndMakeVisible(header);
    for (auto& knob : knobs)
        addAndMakeVisible(knob);
    for (auto& caption : captions)
        addAndMakeVisible(caption);
}

ADSRModule::~ADSRModule() = default;

void ADSRModule::resized()
{
    placeElement(header, "ADSRFill");
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        placeElement(knobs[i], stages[i].knob);
        placeElement(captions[i], stages[i].caption);
        // Index 2, for example, puts its knob at "Sustain", its caption at "S" and its bubble at
        // "SustainValue".
        placeValueArea(*this, values[i], stages[i].value);
    }
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
