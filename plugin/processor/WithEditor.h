#pragma once

namespace Kesh::Audio::Plugin
{
// The class both deliverables instantiate around the product processor.
//
// The editor shell that will build Editor from the product state is not in the tree yet; until it
// is, the processor's own editor (JUCE's generic editor over the host parameters) is shown and
// Editor is not built.
template <typename ProcessorType, typename Editor>
class WithEditor : public ProcessorType
{
public:
    using ProcessorType::ProcessorType;
};
} // namespace Kesh::Audio::Plugin
