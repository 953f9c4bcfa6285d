// The standalone program's audio callback and its start-up, without a display or a sound card.
//
// BM_AudioCallbackSixteenVoices: one 256-frame device block at 48 kHz through the plug-in holder
// and the processor player, the product's synthesiser sounding 16 voices (the arpeggiator off, 16
// keys held). "budgetPercent" is the time per block as a percentage of the block's 5.33 ms.
//
// BM_StartUpToEditor: what the program does before its window can show: the settings, the holder
// with the product processor (no audio device), the content view with the editor.
#include "engine/product/processor/Processor.h"
#include "plugin/editor/ContentView.h"
#include "standalone/holder/PluginHolder.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;

using Kesh::Audio::Plugins::VelorinArp::Processor;

void initialiseJuce()
{
    // Never shut down: the program's exit would otherwise race JUCE's shutdown against statics.
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused(juce);
}

// A device that exists only to be started: the benchmark calls the holder itself.
class SilentDevice : public juce::AudioIODevice
{
public:
    SilentDevice() : juce::AudioIODevice("Bench", "Bench") {}
    juce::StringArray getOutputChannelNames() override { return { "L", "R" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { blockSize }; }
    int getDefaultBufferSize() override { return blockSize; }
    juce::String open(const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start(juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 0; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
};

Kesh::Standalone::PluginHolder::Devices noDevices()
{
    Kesh::Standalone::PluginHolder::Devices devices;
    devices.midiInputs = [] { return juce::Array<juce::MidiDeviceInfo>(); };
    devices.enableMidiInput = [](const juce::String&, bool) {};
    // A device type without devices: nothing opens, nothing reaches for the system's.
    struct NoType : juce::AudioIODeviceType
    {
        NoType() : juce::AudioIODeviceType("None") {}
        void scanForDevices() override {}
        juce::StringArray getDeviceNames(bool) const override { return {}; }
        int getDefaultDeviceIndex(bool) const override { return -1; }
        int getIndexOfDevice(juce::AudioIODevice*, bool) const override { return -1; }
        bool hasSeparateInputsAndOutputs() const override { return true; }
        juce::AudioIODevice* createDevice(const juce::String&, const juce::String&) override { return nullptr; }
    };
    devices.addDeviceTypes = [](juce::AudioDeviceManager& manager) { manager.addAudioDeviceType(std::make_unique<NoType>()); };
    return devices;
}

std::unique_ptr<juce::AudioProcessor> makeProduct()
{
    return std::make_unique<Processor>();
}

void BM_AudioCallbackSixteenVoices(benchmark::State& state)
{
    initialiseJuce();
    juce::PropertySet settings;
    Kesh::Standalone::PluginHolder holder(settings, makeProduct, noDevices());
    for (auto* parameter : holder.getProcessor()->getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter); withId != nullptr && withId->paramID == "ArpActive")
            withId->setValueNotifyingHost(0.0f);

    SilentDevice device;
    holder.audioDeviceAboutToStart(&device);

    juce::AudioBuffer<float> out(2, blockSize);
    const auto run = [&]
    { holder.audioDeviceIOCallbackWithContext(nullptr, 0, out.getArrayOfWritePointers(), 2, blockSize, {}); };

    for (int k = 0; k < 16; ++k)
    {
        auto message = juce::MidiMessage::noteOn(1, 40 + 3 * k, (juce::uint8) 100);
        message.setTimeStamp(juce::Time::getMillisecondCounterHiRes() * 0.001);
        holder.getPlayer()->handleIncomingMidiMessage(nullptr, message);
    }
    for (int i = 0; i < 20; ++i)
        run();

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        run();
        benchmark::DoNotOptimize(out.getReadPointer(0)[0]);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (state.iterations() > 0)
        state.counters["budgetPercent"] = 100.0 * elapsed.count() / ((double) state.iterations() * blockSize / sampleRate);
    state.counters["peak"] = out.getMagnitude(0, blockSize);
    holder.audioDeviceStopped();
}
BENCHMARK(BM_AudioCallbackSixteenVoices)->Unit(benchmark::kMicrosecond);

void BM_StartUpToEditor(benchmark::State& state)
{
    initialiseJuce();
    for (auto _ : state)
    {
        juce::PropertySet settings;
        Kesh::Standalone::PluginHolder holder(settings, makeProduct, noDevices());
        Kesh::Audio::Plugin::ContentView view(*holder.getProcessor(), false);
        benchmark::DoNotOptimize(view.getWidth());
    }
}
BENCHMARK(BM_StartUpToEditor)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
