/*
 * Connects one oscillator's parameters to its controls and places them by the element names of the
 * layout. The constructors build the controls and add them as children, and resized gives them
 * their areas. The arrows, the wavetable menu and the name label have no links to each other: a
 * step or a choice changes the type parameter, and the others follow from there.
 */
#include "editor/modules/OSCModule.h"

#include "audio/wavetable/OSCForwarder.h"
#include "editor/modules/ValueArea.h"
#include "gui/fonts/StaticFontMap.h"

#include <memory>

namespace Kesh::GUI::Plugins::VelorinArp
{
Parameters::Connector makeWavetableConnector(Audio::WavetableSynth::OSCParams& params)
{
    // Each call makes a new forwarder, so no two controls share one; they meet only in the type
    // parameter beneath.
    return Parameters::Connector(std::make_shared<Audio::WavetableSynth::OSCForwarder>(*params.type.parameter));
}

NextPrevOSCWidget::NextPrevOSCWidget(Audio::WavetableSynth::OSCParams& paramsToUse)
    : params(paramsToUse),
      previous(makeWavetableConnector(params)),
      next(makeWavetableConnector(params)),
      screen("OSCSelectorScreen.png"),
      menu(makeWavetableConnector(params))
{
    addAndMakeVisible(screen);
    // Later children lie on top, so the menu must follow the screen picture to receive the clicks
    // on it.
    addAndMakeVisible(menu);
    addAndMakeVisible(next);
    addAndMakeVisible(previous);
}

void NextPrevOSCWidget::resized()
{
    placeElement(next, "NextOsc");
    placeElement(previous, "PrevOsc");
    placeElement(screen, "OscScreen");
    placeElement(menu, "OscScreen");
}
} // namespace Kesh::GUI::Plugins::VelorinArp

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
namespace
{
constexpr const char* headerPicture = "ModuleHeaderBack.svg";
} // namespace

// Members are initialised in the header's order, not this list's: volumeValue is built on the
// volume slider, which must therefore stay declared before it.
OSCModule::OSCModule(Audio::WavetableSynth::OSCParams& paramsToUse, int indexToUse)
    : params(paramsToUse),
      index(indexToUse),
      header(headerPicture, Binaries::Namespaces::binaryData),
      enable(Parameters::Connector(params.enable)),
      levelCaption("Level"),
      octaveCaption("OCT"),
      oscillatorCaption("OSC"),
      volume({ Parameters::Connector(params.volume), "Label" }),
      octave({ Parameters::Connector(params.octave), "Label" }),
      selector(params),
      name(makeWavetableConnector(params)),
      volumeValue(volume, Parameters::Connector(params.volume))
{
    name.font = Binaries::StaticFontMap::getFont("Orbitron-Regular.ttf");
    name.fontHeight = 0.015f;
    name.repaint();

    // The header picture comes first to lie behind the rest. volumeValue is left out because its
    // bubble shows over the editor, not inside this panel.
    for (auto* child : std::initializer_list<juce::Component*> { &header, &selector, &name, &volume, &levelCaption,
                                                                 &enable, &octaveCaption, &octave, &oscillatorCaption })
        addAndMakeVisible(child);
}

OSCModule::~OSCModule() = default;

void OSCModule::resized()
{
    placeElement(header, "OscFill");
    placeElement(name, "OscName");
    placeElement(enable, "BypassOsc");
    placeElement(volume, "OscVolume");
    placeElement(selector, "OscSelection");
    placeElement(octave, "OscOctave");
    placeElement(levelCaption, "VolLabel");
    placeElement(octaveCaption, "OctLabel");
    placeElement(oscillatorCaption, "OscLabel");
    // Index 0 takes the first area; any other index takes the second.
    placeValueArea(*this, volumeValue, index == 0 ? "Osc1VolumeValue" : "Osc2VolumeValue");
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
