#pragma once

#include "engine/product/state/State.h"
#include "plugin/editor/generic/GenericEditor.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// What the plug-in's editor shell shows until the product editor exists: the generic grid of the
// processor's host parameters, built from the product state like the product editor will be.
// Message thread only.
class ParameterEditor : public juce::Component
{
public:
    explicit ParameterEditor(Audio::Plugins::VelorinArp::State& state);

    void resized() override;

    GenericEditor::ScrollableParameters parameters;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
