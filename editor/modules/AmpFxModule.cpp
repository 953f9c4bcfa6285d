/*
 * Splits the synthesiser's parameters among three child modules, one each for the envelope, the
 * filter and the delay, and sets a title for each. It handles no values itself, only the title
 * colour, the stacking and the layout.
 */
#include "editor/modules/AmpFxModule.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
AmpFxModule::AmpFxModule(Audio::WavetableSynth::Params& paramsToUse)
    : params(paramsToUse),
      ampTitle("AMP"),
      filterTitle("FILTER"),
      delayTitle("DELAY"),
      envelope(params.adsr),
      filter(params.filter),
      delay(params.delay)
{
    for (auto* title : { &ampTitle, &filterTitle, &delayTitle })
    {
        title->colour = juce::Colour(titleColour);
        title->repaint();
    }
    // The titles come after the modules, so a title is drawn on top where the two overlap.
    for (auto* child : std::initializer_list<juce::Component*> { &envelope, &filter, &delay, &ampTitle, &filterTitle,
                                                                 &delayTitle })
        addAndMakeVisible(child);
}

AmpFxModule::~AmpFxModule() = default;

void AmpFxModule::resized()
{
    placeElement(envelope, "ADSRModule");
    placeElement(filter, "FilterModule");
    placeElement(delay, "DelayModule");
    placeElement(ampTitle, "ADSRText");
    placeElement(filterTitle, "FilterText");
    placeElement(delayTitle, "DelayText");
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
