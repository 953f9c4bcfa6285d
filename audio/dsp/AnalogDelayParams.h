#pragma once

#include "audio/dsp/DelayStage.h"
#include "plugin/params/ParamList.h"

namespace Kesh::Audio::AnalogDelay
{
// The delay's parameter group ("Delay" in the synthesiser's parameters). The product state gives
// them their host ids. Built on the message thread; getSettings is for the audio thread.
class Params : public ParamList
{
public:
    Params();

    // Audio thread: reads every value through the parameters' atomics (choices to the nearest
    // index). Neither locks nor allocates.
    Settings getSettings() const noexcept;

    ParamHolder<juce::AudioParameterChoice> mode;
    ParamHolder<juce::AudioParameterFloat> time;
    ParamHolder<juce::AudioParameterChoice> timeSync;
    ParamHolder<juce::AudioParameterFloat> feedback;
    ParamHolder<juce::AudioParameterFloat> mix;
    ParamHolder<juce::AudioParameterFloat> analog;
};
} // namespace Kesh::Audio::AnalogDelay
