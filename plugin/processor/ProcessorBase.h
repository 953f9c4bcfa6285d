#pragma once

#include "framework/core/RealTime.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kesh::Audio
{
class ParamList;

namespace Plugin
{
class StateBase;
}

// The base of every processor: answers the plug-in questions every processor answers alike and
// turns the host's block call into one fixed sequence: denormal guard, bypass latch, pre-process
// hook, process.
//
// The same code serves both deliverables; which one it is follows from the wrapper JUCE records at
// construction: a processor made by a plug-in wrapper (LV2, VST3, ...) is the plug-in, one made
// outside any wrapper (wrapperType_Undefined, or JUCE's standalone wrapper) is the standalone
// program's.
class ProcessorBase : public juce::AudioProcessor
{
public:
    explicit ProcessorBase(const BusesProperties& buses = getDefaultBusesProperties());
    ~ProcessorBase() override;

    // One stereo "Input" and one stereo "Output" bus, both enabled.
    static BusesProperties getDefaultBusesProperties();

    // Whether this processor runs inside a plug-in wrapper.
    bool isPluginInstance() const;

    // "Velorin-Arp" in the standalone program, "Velorin-Arp MIDI" in the plug-in.
    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;

    // Audio thread. Saves the floating-point status and sets flush-to-zero and denormals-are-zero
    // for the call, latches the bypass (on at 0.5 and above; `bypassChanged` is true only in the
    // block where the latched value changed), then runs preProcess and process, and restores the
    // saved status. In the plug-in, a MIDI effect, the audio passes through unchanged (outputs
    // without an input are cleared) and process gets a block of the same length without channels.
    // No lock, no allocation.
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) KESH_NONBLOCKING override;
    using juce::AudioProcessor::processBlock;
    // Audio thread. In the LV2 plug-in (which offers the host no bypass parameter, see
    // getBypassParameter) the block of a host that disabled the plug-in: the same sequence with
    // the bypass on. Elsewhere JUCE's.
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) KESH_NONBLOCKING override;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    // False in the standalone program, true in the plug-in.
    bool isMidiEffect() const override;
    // The state's bypass parameter; null without a state. It is not among the host parameters.
    // Null in the LV2 plug-in too: JUCE's LV2 wrapper would set an offered one from the host's
    // "enabled" port in every block, notifying its listeners under a lock; without one it calls
    // processBlock or processBlockBypassed, which set the parameter themselves.
    juce::AudioProcessorParameter* getBypassParameter() const override;

    // JUCE's generic editor over the host parameters.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    // Nothing here: a bare processor has no state to give or take.
    void getStateInformation(juce::MemoryBlock& dest) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    // Main input and output each mono or stereo, but not stereo into mono.
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // Audio thread: the block's work; in the plug-in `buffer` has no channels. Nothing here.
    virtual void process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) KESH_NONBLOCKING;
    // Audio thread: runs before process in every block. Nothing here.
    virtual void preProcess() KESH_NONBLOCKING;
    // The state's parameter list; null without a state or when the state has none.
    virtual ParamList* getStateParams();

    // The state; null in a bare processor.
    Plugin::StateBase* getState() const { return state; }

protected:
    // Not owned: the state belongs to the processor class that made it.
    Plugin::StateBase* state = nullptr;

private:
    // The fixed block sequence, after the bypass of an LV2 block was set from the host's port.
    void runBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) KESH_NONBLOCKING;
    // The LV2 plug-in: the bypass parameter follows the host's "enabled" port (no notice: the
    // parameter is no host parameter, and JUCE's wrapper tells no one either).
    void setBypassFromPort(bool bypassed) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProcessorBase)
};
} // namespace Kesh::Audio
