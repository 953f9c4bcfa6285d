#include "targets/plugin/ParameterEditor.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
namespace
{
juce::AudioProcessor& processorOf(Audio::Plugins::VelorinArp::State& state)
{
    // The shell builds its editor only for a processor that set itself as the state's processor.
    jassert(state.processor != nullptr);
    return *state.processor;
}
} // namespace

ParameterEditor::ParameterEditor(Audio::Plugins::VelorinArp::State& state) : parameters(processorOf(state))
{
    addAndMakeVisible(parameters);
}

void ParameterEditor::resized()
{
    parameters.setBounds(getLocalBounds());
}
} // namespace Kesh::GUI::Plugins::VelorinArp
