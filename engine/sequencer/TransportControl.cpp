#include "engine/sequencer/TransportControl.h"

namespace Kesh::Sequencer
{
TransportControl::TransportControl()
    : swing("Swing", "Swing", SwingParam::minSwing, SwingParam::maxSwing, 0),
      swingRef("SwingRef", "SwingRef", juce::StringArray { "1/8", "1/4", "1/2" }, 1)
{
}

SwingSettings TransportControl::getSwingSettings() const
{
    // JUCE makes getValue private in the integer parameter; the host-parameter face has it public.
    const juce::AudioProcessorParameter& swingParameter = *swing.parameter;
    return SwingSettings::fromParameters(swingParameter.getValue(), static_cast<float>(swingRef.parameter->getIndex()));
}
} // namespace Kesh::Sequencer
