/*
 * Supplies the default answers to the host's questions and drives each audio block. Both block
 * callbacks meet in runBlock, except that a bypassed block outside LV2 goes to JUCE's own
 * handling. For LV2 the choice of callback carries the bypass, so it is written into the state's
 * parameter first and runBlock then reads it from there as for any other format. The state pointer
 * may be null throughout: bypass handling is then skipped and the block still runs.
 */
#include "plugin/processor/ProcessorBase.h"

#include "plugin/processor/DenormalGuard.h"

#include "plugin/editor/generic/GenericEditor.h"
#include "plugin/params/StateBase.h"

namespace Kesh::Audio
{
ProcessorBase::ProcessorBase(const BusesProperties& buses) : juce::AudioProcessor(buses)
{
}

ProcessorBase::~ProcessorBase() = default;

juce::AudioProcessor::BusesProperties ProcessorBase::getDefaultBusesProperties()
{
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

bool ProcessorBase::isPluginInstance() const
{
    // Both checks are needed: a processor made outside any wrapper has the undefined type, one
    // made by JUCE's standalone wrapper has its own.
    return wrapperType != wrapperType_Undefined && wrapperType != wrapperType_Standalone;
}

const juce::String ProcessorBase::getName() const
{
    return isPluginInstance() ? "Velorin-Arp MIDI" : "Velorin-Arp";
}

void ProcessorBase::prepareToPlay(double, int)
{
}

void ProcessorBase::releaseResources()
{
}

void ProcessorBase::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) KESH_NONBLOCKING
{
    // An LV2 host that calls this has the plug-in enabled, so a bypass left on by an earlier block
    // is taken back before runBlock reads it.
    if (wrapperType == wrapperType_LV2)
        setBypassFromPort(false);
    runBlock(buffer, midi);
}

void ProcessorBase::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) KESH_NONBLOCKING
{
    if (wrapperType != wrapperType_LV2)
    {
        juce::AudioProcessor::processBlockBypassed(buffer, midi);
        return;
    }
    setBypassFromPort(true);
    runBlock(buffer, midi);
}

void ProcessorBase::setBypassFromPort(bool bypassed) noexcept
{
    if (state == nullptr)
        return;
    auto* parameter = static_cast<juce::AudioProcessorParameter*>(state->bypass.parameter);
    // Written only on a change, so a run of blocks with the same bypass leaves the parameter
    // untouched.
    if (const auto value = bypassed ? 1.0f : 0.0f; parameter->getValue() != value)
        parameter->setValue(value);
}

void ProcessorBase::runBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) KESH_NONBLOCKING
{
    // Restores the saved status on every way out, whatever process did to it.
    const DenormalGuard noDenormals;

    if (state != nullptr)
    {
        const auto bypassed = static_cast<const juce::AudioProcessorParameter*>(state->bypass.parameter)->getValue() >= 0.5f;
        // Compared before the old value is overwritten. With parameter values 0, 1, 1 over three
        // blocks and the latch off at first, bypassChanged is false, true, false.
        state->bypassChanged = bypassed != state->bypassed;
        state->bypassed = bypassed;
    }

    // Comes after the latch, so both preProcess and process see this block's bypass.
    preProcess();

    if (! isMidiEffect())
    {
        process(buffer, midi);
        return;
    }

    // A MIDI effect hands on the audio it is given, sample for sample: process sees a block without
    // channels. Outputs without an input of their own would hold whatever the host left there.
    for (auto channel = getTotalNumInputChannels(); channel < buffer.getNumChannels(); ++channel)
        buffer.clear(channel, 0, buffer.getNumSamples());
    // Shares the host's channel pointers but counts none of them: a block of 2 channels and 512
    // samples becomes 0 channels and 512 samples, so process still learns the length for timing
    // its MIDI.
    juce::AudioBuffer<float> noAudio(buffer.getArrayOfWritePointers(), 0, buffer.getNumSamples());
    process(noAudio, midi);
}

double ProcessorBase::getTailLengthSeconds() const
{
    return 0.0;
}

bool ProcessorBase::acceptsMidi() const
{
    return true;
}

bool ProcessorBase::producesMidi() const
{
    return false;
}

bool ProcessorBase::isMidiEffect() const
{
    return isPluginInstance();
}

juce::AudioProcessorParameter* ProcessorBase::getBypassParameter() const
{
    if (state == nullptr || wrapperType == wrapperType_LV2)
        return nullptr;
    return state->bypass.parameter;
}

juce::AudioProcessorEditor* ProcessorBase::createEditor()
{
    return new GUI::GenericEditor::Editor(*this);
}

bool ProcessorBase::hasEditor() const
{
    return true;
}

int ProcessorBase::getNumPrograms()
{
    // JUCE expects at least one program even from a plug-in without programs, as some hosts cope
    // badly with 0.
    return 1;
}

int ProcessorBase::getCurrentProgram()
{
    return 0;
}

void ProcessorBase::setCurrentProgram(int)
{
}

const juce::String ProcessorBase::getProgramName(int)
{
    // Never empty: VST3 validation refuses a plug-in whose one program has no name.
    return "Default";
}

void ProcessorBase::changeProgramName(int, const juce::String&)
{
}

void ProcessorBase::getStateInformation(juce::MemoryBlock&)
{
}

void ProcessorBase::setStateInformation(const void*, int)
{
}

bool ProcessorBase::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();
    const auto monoOrStereo = [](const juce::AudioChannelSet& set)
    { return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo(); };

    // Mono to mono, mono to stereo and stereo to stereo pass. A disabled main bus is neither mono
    // nor stereo, so a layout lacking an input or output is refused.
    return monoOrStereo(input) && monoOrStereo(output)
           && ! (input == juce::AudioChannelSet::stereo() && output == juce::AudioChannelSet::mono());
}

void ProcessorBase::process(juce::AudioBuffer<float>&, juce::MidiBuffer&) KESH_NONBLOCKING
{
}

void ProcessorBase::preProcess() KESH_NONBLOCKING
{
}

ParamList* ProcessorBase::getStateParams()
{
    return state != nullptr ? state->getStateParams() : nullptr;
}
} // namespace Kesh::Audio
