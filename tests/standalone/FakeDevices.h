/*
 * Stands in for audio hardware behind a juce::AudioDeviceManager, so that a test decides when a
 * block happens. FakeDeviceType copies its spec into each FakeDevice it creates; the device takes
 * channels, rate and size in open and a callback in start, then stays idle until runBlock calls
 * that callback on the test's own thread. The output can therefore be read as soon as runBlock
 * returns. Because the spec is copied, a later change to the type's spec reaches only devices
 * created after it.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

// A device type and device that run only when the test says so: the test calls runBlock with the
// input it wants and reads what came out. Counts, rates and sizes are set per type.
namespace Kesh::Testing
{
struct FakeDeviceSpec
{
    juce::String typeName = "Fake";
    juce::StringArray deviceNames { "Fake Device" };
    juce::StringArray inputNames { "Input 1", "Input 2" };
    juce::StringArray outputNames { "Output 1", "Output 2" };
    // The first rate and the first size are what open falls back to when it is asked for none, so
    // the order of both lists matters: as they stand, 44100 and 128.
    juce::Array<double> rates { 44100.0, 48000.0 };
    juce::Array<int> sizes { 128, 256, 512 };
    // What the device reports once open; 0 makes it report no usable rate or size.
    double reportedRate = -1.0;
    // A negative value means no override, and the device reports the size it was opened with. From
    // 0 up the value is reported as it stands, while runBlock goes on using bufferSize.
    int reportedSize = -1;
};

class FakeDevice : public juce::AudioIODevice
{
public:
    FakeDevice(const FakeDeviceSpec& specToUse, const juce::String& name) : juce::AudioIODevice(name, specToUse.typeName), spec(specToUse) {}
    ~FakeDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return spec.outputNames; }
    juce::StringArray getInputChannelNames() override { return spec.inputNames; }
    juce::Array<double> getAvailableSampleRates() override { return spec.rates; }
    juce::Array<int> getAvailableBufferSizes() override { return spec.sizes; }
    int getDefaultBufferSize() override { return spec.sizes[0]; }

    juce::String open(const juce::BigInteger& inputs, const juce::BigInteger& outputs, double rate, int size) override
    {
        activeInputs = inputs;
        // A request may name channels the device does not have. The 256 bits from the first
        // nameless channel on are cleared, so that runBlock can count set bits as real channels:
        // with two inputs, a request for bits 0 to 3 leaves bits 0 and 1.
        activeInputs.setRange(spec.inputNames.size(), 256, false);
        activeOutputs = outputs;
        activeOutputs.setRange(spec.outputNames.size(), 256, false);
        sampleRate = rate > 0 ? rate : spec.rates[0];
        bufferSize = size > 0 ? size : spec.sizes[0];
        isDeviceOpen = true;
        return {};
    }

    void close() override
    {
        // Stopping comes first, so the callback hears audioDeviceStopped while the device still
        // counts as open. The destructor comes through here too; a device without a callback
        // passes unnoticed.
        stop();
        isDeviceOpen = false;
    }

    bool isOpen() override { return isDeviceOpen; }

    void start(juce::AudioIODeviceCallback* callbackToUse) override
    {
        // A second start is ignored until stop has let the first callback go, so one callback gets
        // one audioDeviceAboutToStart per run.
        if (callbackToUse == nullptr || callback != nullptr)
            return;
        // The callback prepares itself before it is stored. By the time runBlock can reach it, it
        // has seen the device's rate and size.
        callbackToUse->audioDeviceAboutToStart(this);
        callback = callbackToUse;
    }

    void stop() override
    {
        if (auto* old = callback)
        {
            // Cleared before the call, so isPlaying is already false inside audioDeviceStopped and
            // a nested stop does not notify twice.
            callback = nullptr;
            old->audioDeviceStopped();
        }
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return spec.reportedSize >= 0 ? spec.reportedSize : bufferSize; }
    double getCurrentSampleRate() override { return spec.reportedRate >= 0 ? spec.reportedRate : sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    // One device block: `input` (one value per active input channel, held for the whole block)
    // in, the outputs returned. Runs on the calling thread, as the audio thread would.
    juce::AudioBuffer<float>& runBlock(float inputValue = 0.0f, int numSamples = -1)
    {
        // A positive numSamples sets the length of this one block and leaves bufferSize, and so
        // the reported size, alone.
        const auto n = numSamples > 0 ? numSamples : bufferSize;
        const auto ins = activeInputs.countNumberOfSetBits();
        const auto outs = activeOutputs.countNumberOfSetBits();
        // At least one channel is kept in the buffer even when none is active; the callback is
        // still told the true count, 0.
        inputBuffer.setSize(juce::jmax(1, ins), n);
        // Each channel gets its own value so that swapped channels show: an inputValue of 0.5
        // gives 0.5 on the first and 1.5 on the second.
        for (int c = 0; c < ins; ++c)
            juce::FloatVectorOperations::fill(inputBuffer.getWritePointer(c), inputValue + (float) c, n);
        outputBuffer.setSize(juce::jmax(1, outs), n);
        // What the callback leaves unwritten reads as silence, and so does the whole block when no
        // callback is attached.
        outputBuffer.clear();
        if (callback != nullptr)
            callback->audioDeviceIOCallbackWithContext(inputBuffer.getArrayOfReadPointers(), ins, outputBuffer.getArrayOfWritePointers(),
                                                       outs, n, {});
        // The next runBlock overwrites this same buffer, so results have to be read or copied
        // before it.
        return outputBuffer;
    }

    FakeDeviceSpec spec;
    juce::AudioIODeviceCallback* callback = nullptr;
    juce::BigInteger activeInputs, activeOutputs;
    double sampleRate = 0.0;
    int bufferSize = 0;
    bool isDeviceOpen = false;
    juce::AudioBuffer<float> inputBuffer, outputBuffer;
};

class FakeDeviceType : public juce::AudioIODeviceType
{
public:
    explicit FakeDeviceType(FakeDeviceSpec specToUse = {}) : juce::AudioIODeviceType(specToUse.typeName), spec(specToUse) {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames(bool) const override { return spec.deviceNames; }
    int getDefaultDeviceIndex(bool) const override { return 0; }
    int getIndexOfDevice(juce::AudioIODevice* device, bool) const override
    {
        return device != nullptr ? spec.deviceNames.indexOf(device->getName()) : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice(const juce::String& outputName, const juce::String& inputName) override
    {
        // One device serves both directions, so the output name wins and the input name counts
        // only when there is no output name. A name outside deviceNames gives null; otherwise the
        // caller owns the new device.
        const auto name = outputName.isNotEmpty() ? outputName : inputName;
        if (! spec.deviceNames.contains(name))
            return nullptr;
        return new FakeDevice(spec, name);
    }

    FakeDeviceSpec spec;
};

// The manager's open fake device, or null.
inline FakeDevice* currentFakeDevice(juce::AudioDeviceManager& manager)
{
    return dynamic_cast<FakeDevice*>(manager.getCurrentAudioDevice());
}
} // namespace Kesh::Testing
