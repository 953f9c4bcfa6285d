#pragma once

namespace juce
{
class AudioProcessorParameter;
}

namespace Kesh::Parameters
{
// Anything that holds a host parameter and hands it out, so that a connector can be made from the
// holder itself (the plug-in shell's parameter holders are the ones in this system).
class HostParameterHolder
{
public:
    virtual ~HostParameterHolder() = default;
    virtual juce::AudioProcessorParameter* get() const = 0;
};
} // namespace Kesh::Parameters
