// The plug-in's entry point: JUCE's LV2 and VST3 wrappers call createPluginFilter for every
// instance the host makes.

#include "engine/product/processor/Processor.h"
#include "plugin/processor/WithEditor.h"
#include "targets/plugin/ParameterEditor.h"

namespace
{
using Deliverable = Kesh::Audio::Plugin::WithEditor<Kesh::Audio::Plugins::VelorinArp::Processor,
                                                    Kesh::GUI::Plugins::VelorinArp::ParameterEditor>;
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Deliverable();
}
