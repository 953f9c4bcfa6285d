// The plug-in's entry point: JUCE's LV2 and VST3 wrappers call createPluginFilter for every
// instance the host makes.

#include "engine/product/processor/Processor.h"
#include "plugin/editor/StateEditor.h"
#include "plugin/processor/WithEditor.h"
#include "targets/plugin/ParameterEditor.h"

namespace
{
using Deliverable = Kesh::Audio::Plugin::WithEditor<Kesh::Audio::Plugins::VelorinArp::Processor,
                                                    Kesh::GUI::Plugins::VelorinArp::ParameterEditor>;

// Until WithEditor builds the editor shell itself.
class PluginProcessor final : public Deliverable
{
public:
    juce::AudioProcessorEditor* createEditor() override
    {
        return Kesh::Audio::Plugin::createStateEditor<Kesh::GUI::Plugins::VelorinArp::ParameterEditor>(*this);
    }
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
