// Preset files: bytes a user drops into a preset folder, loaded through the preset machinery (the
// extension and validation cache, the JSON file reader, the class's reflection) into the product's
// arpeggiator preset class and its synthesiser sound class.
#include "engine/product/state/State.h"
#include "framework/json/JsonFiles.h"
#include "plugin/presets/PresetFile.h"
#include "plugin/presets/Validator.h"
#include "tests/fuzz/FreshInstance.h"
#include "tests/fuzz/Harness.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace Kesh::Fuzz
{
namespace
{
using ProductState = Audio::Plugins::VelorinArp::State;
using SoundPreset = Audio::Plugins::VelorinArp::SynthPreset;

juce::MemoryBlock saveFile(Presets::Base& preset)
{
    return Presets::PresetFile::toBytes(preset.toJson(ReflectorBase::presetMode, ReflectorBase::filePurpose));
}

bool loadFileInto(Presets::Base& preset, const juce::MemoryBlock& bytes, const juce::String& fileName)
{
    const auto file = getScratchFolder().getChildFile(fileName + "." + preset.getFileExtension());
    {
        // In place and without JUCE's streams: a replacement through a temporary file and a
        // rename, and JUCE's fsync on every close, made the file system flush the file each time,
        // which took most of every input's time.
        std::ofstream out(file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
        if (! bytes.isEmpty())
            out.write(static_cast<const char*>(bytes.getData()), (std::streamsize) bytes.getSize());
        require(out.good(), "the scratch file is written");
    }
    // Written faster than the file system's time resolution: the cached verdict of the previous
    // input must not stand for this one.
    Presets::Validation::Validator::getInstance().forget(file);
    const auto accepted = ! preset.loadFromFile(file).is_null();
    drainMessages();
    return accepted;
}

nlohmann::json documentOf(const juce::MemoryBlock& bytes)
{
    const auto* text = static_cast<const char*>(bytes.getData());
    return Json::parse(std::string(text, strnlen(text, bytes.getSize())));
}

// Loads the input, then saves the preset as the user's next save would and loads that back: what
// a loaded preset saves must be a preset of its own class again, or the user's save is lost. A
// preset loaded from its own file must then save the same once more, or every save and load
// changes the user's sound. (A fresh preset may save details its loader normalises, such as a
// placeholder step, so the comparison starts after the first load of a save.) A refused file must
// load nothing; the fresh preset it met then serves the next input.
template <typename PresetClass>
bool loadAndResave(FreshInstance<PresetClass>& fresh, const std::uint8_t* data, std::size_t size)
{
    if (! loadFileInto(fresh.get(), juce::MemoryBlock(data, size), "Fuzz"))
    {
        require(fresh.getLoads() == 0, "a refused file loads nothing");
        return false;
    }
    const auto taken = fresh.take();
    auto& preset = *taken;
    require(loadFileInto(preset, saveFile(preset), "Fuzz"), "a loaded preset saves as a file its class loads");
    const auto saved = saveFile(preset);
    require(loadFileInto(preset, saved, "Fuzz"), "a loaded preset saves as a file its class loads");
    require(documentOf(saveFile(preset)) == documentOf(saved), "a preset loaded from its own file saves the same");
    return true;
}

std::unique_ptr<SoundPreset> makeSoundPreset()
{
    auto preset = std::make_unique<SoundPreset>();
    preset->params.addToProcessor(nullptr);
    return preset;
}

// Moves every parameter of the list and its children to a value off its default.
void moveParameters(Audio::ParamList& list, int& counter)
{
    for (const auto& entry : list.getParams())
        if (entry.holder != nullptr)
            entry.holder->get()->setValueNotifyingHost((float) ((counter++ * 37 + 11) % 100) / 100.0f);
    for (const auto& child : list.getLists())
        if (child.list != nullptr)
            moveParameters(*child.list, counter);
}

// A few pulses in the first pattern, and a longer grid.
void drawPulses(ProductState& state)
{
    auto& sequencer = state.livePatterns.patterns[0]->sequencer;
    sequencer.grid = 8;
    sequencer.pulses.clear();
    for (int i = 0; i < 6; ++i)
    {
        Sequencer::TimedEvent<Sequencer::NoteEvent> pulse;
        pulse.enabled = true;
        pulse.time.start = i / 8.0;
        pulse.time.length = 0.1;
        pulse.event.noteNum = 64 + i % 4;
        pulse.event.velocity = 0.5f + 0.1f * (float) (i % 3);
        sequencer.pulses.add(pulse);
    }
}
} // namespace

bool loadPreset(const std::uint8_t* data, std::size_t size)
{
    static FreshInstance<ProductState> fresh([] { return std::make_unique<ProductState>(); },
                                             [](ProductState& state) -> Presets::Base& { return state; });
    return loadAndResave(fresh, data, size);
}

bool loadSoundPreset(const std::uint8_t* data, std::size_t size)
{
    static FreshInstance<SoundPreset> fresh(makeSoundPreset, [](SoundPreset& preset) -> Presets::Base& { return preset; });
    return loadAndResave(fresh, data, size);
}

std::vector<Seed> makePresetSeeds()
{
    std::vector<Seed> seeds;
    {
        ProductState state;
        seeds.push_back({ "default.json", saveFile(state) });
    }
    {
        ProductState state;
        int counter = 0;
        moveParameters(state.params, counter);
        drawPulses(state);
        state.name = "Drawn";
        drainMessages();
        seeds.push_back({ "drawn-pulses-moved-parameters.json", saveFile(state) });
    }
    return seeds;
}

std::vector<Seed> makeSoundPresetSeeds()
{
    std::vector<Seed> seeds;
    seeds.push_back({ "default.json", saveFile(*makeSoundPreset()) });
    {
        const auto preset = makeSoundPreset();
        int counter = 0;
        moveParameters(preset->params, counter);
        preset->name = "Moved";
        drainMessages();
        seeds.push_back({ "moved-parameters.json", saveFile(*preset) });
    }
    return seeds;
}
} // namespace Kesh::Fuzz
