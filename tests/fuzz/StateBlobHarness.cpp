// The host state: bytes a host hands to setStateInformation, restored into the product's state
// through the processor shell (flat parameter values, the state cache, the tree load), then saved
// again as the host would ask for them next.
#include "engine/product/state/State.h"
#include "framework/binaries/Registry.h"
#include "plugin/processor/Base.h"
#include "plugin/state/StateBlob.h"
#include "tests/fuzz/FreshInstance.h"
#include "tests/fuzz/Harness.h"

#include <cstdio>
#include <cstring>
#include <memory>

// libFuzzer's mutator: present in the fuzzers only, which alone call mutateStateBlob.
extern "C" __attribute__((weak)) std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace Kesh::Fuzz
{
namespace
{
using ProductState = Audio::Plugins::VelorinArp::State;
using Processor = Audio::Plugin::Processor<ProductState>;

std::unique_ptr<Processor> makeProcessor(juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(type);
    auto processor = std::make_unique<Processor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    drainMessages();
    return processor;
}

juce::MemoryBlock saveState(Processor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    drainMessages();
    return block;
}
} // namespace

bool loadStateBlob(const std::uint8_t* data, std::size_t size)
{
    // Every input meets a fresh plug-in instance, so that it is judged on its own.
    static FreshInstance<Processor> fresh([] { return makeProcessor(juce::AudioProcessor::wrapperType_VST3); },
                                          [](Processor& p) -> Presets::Base& { return p.getStateRef(); });

    // A blob taken is loaded into the state tree at once; a refused one leaves the instance as it
    // was. The reader's verdict is the loader's: the harness does not read the blob a second time.
    fresh.get().setStateInformation(data, (int) size);
    drainMessages();
    if (fresh.getLoads() == 0)
        return false;
    const auto processor = fresh.take();

    // Whatever was restored, the host must get a readable state back...
    const auto saved = saveState(*processor);
    auto document = Audio::Plugin::readJsonFromBinary(saved.getData(), (int) saved.getSize());
    require(document.is_object(), "the state saved after a restore is a readable block");

    // ...and restoring that must give the same state again: a host that saves and restores a
    // project may not change the user's settings each time.
    auto again = makeProcessor(juce::AudioProcessor::wrapperType_VST3);
    again->setStateInformation(saved.getData(), (int) saved.getSize());
    drainMessages();
    const auto savedAgain = saveState(*again);
    auto documentAgain = Audio::Plugin::readJsonFromBinary(savedAgain.getData(), (int) savedAgain.getSize());
    // The plug-in switches a restored synthesiser off on a later tick of the shared timer, so
    // whether a save still holds it on depends on timing, not on the restore.
    for (auto* doc : { &document, &documentAgain })
    {
        if (auto flat = doc->find("FlatParams"); flat != doc->end() && flat->is_object())
            flat->erase("Enable-Synth");
        if (auto synth = doc->find("Synth"); synth != doc->end() && synth->is_object())
            if (auto params = synth->find("Params"); params != synth->end() && params->is_object())
                params->erase("SynthEnable");
    }
    if (documentAgain != document)
        std::fprintf(stderr, "fuzz: the second save differs: %s\n", nlohmann::json::diff(document, documentAgain).dump().c_str());
    require(documentAgain == document, "a restored state saves as it was");
    return true;
}

std::size_t mutateStateBlob(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    if ((seed & 1) != 0 && size > (std::size_t) Audio::Plugin::stateBlobHeaderSize)
    {
        const auto text = (std::uint32_t) (size - (std::size_t) Audio::Plugin::stateBlobHeaderSize - 1);
        const auto stored = juce::ByteOrder::swapIfBigEndian(text);
        std::memcpy(data + 4, &stored, sizeof(stored));
    }
    return size;
}

std::vector<Seed> makeStateBlobSeeds()
{
    std::vector<Seed> seeds;

    seeds.push_back({ "plugin-default.vc2", saveState(*makeProcessor(juce::AudioProcessor::wrapperType_VST3)) });

    {
        // Every host parameter moved off its default.
        auto processor = makeProcessor(juce::AudioProcessor::wrapperType_LV2);
        const auto& parameters = processor->getParameters();
        for (int i = 0; i < parameters.size(); ++i)
            parameters[i]->setValueNotifyingHost((float) ((i * 37 + 11) % 100) / 100.0f);
        drainMessages();
        seeds.push_back({ "plugin-parameters-moved.vc2", saveState(*processor) });
    }

    {
        // The MIDI-file player holding a user's file, whose bytes travel in the state.
        const auto& files = Binaries::getNamespace(Binaries::Namespaces::midiFiles);
        if (! files.empty())
        {
            const auto& info = files.begin()->second;
            const auto file = getScratchFolder().getChildFile("User Chords.mid");
            file.replaceWithData(info.data, (size_t) info.size);

            auto processor = makeProcessor(juce::AudioProcessor::wrapperType_VST3);
            processor->getStateRef().midiPlayer.loadExternalFile(file);
            processor->getStateRef().midiPlayer.active = true;
            seeds.push_back({ "plugin-user-midi-file.vc2", saveState(*processor) });
            file.deleteFile();
        }
    }
    return seeds;
}
} // namespace Kesh::Fuzz
