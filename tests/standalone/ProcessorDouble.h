#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace Kesh::Testing
{
// A processor that records what each block gives it and answers with a marked output: every output
// channel c holds outputValue + c, and every MIDI message it got comes back out. Its buses are the
// product's: a stereo input and a stereo output; like the product it takes an input bus only with
// two channels (or none).
class ProcessorDouble : public juce::AudioProcessor
{
public:
    ProcessorDouble()
        : juce::AudioProcessor(BusesProperties()
                                   .withInput("Input", juce::AudioChannelSet::stereo(), true)
                                   .withOutput("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    const juce::String getName() const override { return "Double"; }
    void prepareToPlay(double rate, int size) override
    {
        ++prepareCount;
        preparedRate = rate;
        preparedSize = size;
    }
    void releaseResources() override { ++releaseCount; }

    bool isBusesLayoutSupported(const BusesLayout& layout) const override
    {
        if (layout.outputBuses.size() != 1 || layout.getMainOutputChannels() != 2)
            return false;
        return layout.inputBuses.isEmpty() || layout.getMainInputChannels() == 0 || layout.getMainInputChannels() == 2;
    }

    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        ++blocks;
        lastChannels = buffer.getNumChannels();
        lastInputs.clear();
        for (int c = 0; c < getTotalNumInputChannels() && c < buffer.getNumChannels(); ++c)
            lastInputs.push_back(buffer.getSample(c, 0));
        for (const auto event : midi)
            received.push_back({ event.getMessage(), event.samplePosition });
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(c), outputValue + (float) c, buffer.getNumSamples());
    }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    // The state is one text; a block that does not start with "state:" is ignored.
    void getStateInformation(juce::MemoryBlock& block) override
    {
        block.reset();
        block.append(("state:" + stateText).toRawUTF8(), (size_t) ("state:" + stateText).getNumBytesAsUTF8());
    }
    void setStateInformation(const void* data, int size) override
    {
        ++restores;
        const auto text = juce::String::fromUTF8((const char*) data, size);
        if (text.startsWith("state:"))
            stateText = text.fromFirstOccurrenceOf("state:", false, false);
    }

    struct Event
    {
        juce::MidiMessage message;
        int position;
    };

    float outputValue = 0.25f;
    juce::String stateText = "initial";
    int blocks = 0, prepareCount = 0, releaseCount = 0, restores = 0, lastChannels = 0;
    double preparedRate = 0.0;
    int preparedSize = 0;
    std::vector<float> lastInputs;
    std::vector<Event> received;
};
} // namespace Kesh::Testing
