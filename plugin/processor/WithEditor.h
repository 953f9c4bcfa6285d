#pragma once

#include "plugin/editor/StateEditor.h"

namespace Kesh::Audio::Plugin
{
// The class both deliverables instantiate around the product processor: its editor is the editor
// shell holding an Editor built from the processor's state.
template <typename ProcessorType, typename Editor>
class WithEditor : public ProcessorType
{
public:
    using ProcessorType::ProcessorType;

    juce::AudioProcessorEditor* createEditor() override { return createStateEditor<Editor>(*this); }
};
} // namespace Kesh::Audio::Plugin
