/*
 * Assembles the arpeggiator settings from modules that each work on their own part of the State,
 * and places them by layout element name. The input toggle is bound straight to the MIDI player's
 * active parameter, so no code here handles the change of source. The two mode toggles instead get
 * connectors that wrap a member function.
 */
#include "editor/modules/ArpParamModule.h"

#include "framework/parameters/BoolFunc.h"

#include <memory>

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
namespace
{
constexpr const char* sectionBack = "ModuleHeaderBack.svg";
// Entry i names the layout element of sectionBacks[i], so the two must keep the same length and
// order: i = 2 puts the third back at "TransposeBack".
constexpr const char* sectionElements[] { "InputBack", "MidiPlayerBack", "TransposeBack", "OctRangeBack" };

// Wraps a function as a toggle parameter, so a button that expects a connector can call code
// instead of editing a value of the State.
Parameters::Connector pushButton(const CallbackFunc& onSet)
{
    return Parameters::Connector(std::make_shared<Parameters::FuncToggleParam>(onSet));
}
} // namespace

// The mode toggles' callbacks capture this, which holds because the toggles are members and go
// with the module. The octave range gets the lower and upper end of one State range as two
// separate parameters.
ArpParamModule::ArpParamModule(Audio::Plugins::VelorinArp::State& stateToUse)
    : state(stateToUse),
      inputCaption("INPUT"),
      modeCaption("MODE"),
      momentaryToggle(pushButton([this] { momentary(); })),
      holdToggle(pushButton([this] { hold(); }), "HOLD"),
      inputToggle(Parameters::Connector(state.midiPlayer.active)),
      sectionBacks { SVGImage(sectionBack, Binaries::Namespaces::binaryData),
                     SVGImage(sectionBack, Binaries::Namespaces::binaryData),
                     SVGImage(sectionBack, Binaries::Namespaces::binaryData),
                     SVGImage(sectionBack, Binaries::Namespaces::binaryData) },
      headerCaption("ARP"),
      quantizeCaption("Q VALUE"),
      octaveRange(state.octaveRange.getMinParam(), state.octaveRange.getMaxParam()),
      retrigger(state),
      midiPlayer(state.midiPlayer),
      transpose(state)
{
    // The backs are added before the controls, so they stay behind them.
    for (auto& back : sectionBacks)
        addAndMakeVisible(back);
    for (auto* child : std::initializer_list<juce::Component*> { &headerCaption, &modeCaption, &midiPlayer, &transpose,
                                                                 &octaveRange, &retrigger, &inputCaption, &inputToggle,
                                                                 &quantizeCaption, &momentaryToggle, &holdToggle })
        addAndMakeVisible(child);
}

ArpParamModule::~ArpParamModule() = default;

void ArpParamModule::resized()
{
    placeElement(inputToggle, "InputToggle");
    placeElement(holdToggle, "HoldToggle");
    placeElement(modeCaption, "ModeText");
    placeElement(momentaryToggle, "MomentaryToggle");
    for (size_t i = 0; i < sectionBacks.size(); ++i)
        placeElement(sectionBacks[i], sectionElements[i]);
    placeElement(headerCaption, "ArpParamHeaderText");
    placeElement(midiPlayer, "MidiPlayer");
    placeElement(transpose, "TransposeModule");
    placeElement(octaveRange, "OctaveRange");
    placeElement(retrigger, "RetriggerWidget");
    placeElement(inputCaption, "InputText");
    placeElement(quantizeCaption, "QValueText");
}

void ArpParamModule::hold()
{
}

void ArpParamModule::momentary()
{
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
