/*
 * Holds the factory content to one source from generator to running program. The generator builds
 * the entries in memory, the first test compares their zip bytes with the two archives in the
 * source tree (or rewrites those first), and the second compares the tree with the resources the
 * program carries. After a rewrite the second test therefore passes only in a program that carries
 * the new bytes. The last two tests load the content through ArpState and the sound preset inside
 * it, first the defaults and then each generated entry.
 */
#include "FactoryContent.h"
#include "StateTestSupport.h"

#include "framework/binaries/Registry.h"
#include "plugin/presets/PresetList.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;

// The result of loadFileAsData is not looked at, so a file that does not exist gives an empty
// block and appears to the callers as a mismatch, not as a read error.
juce::MemoryBlock readFile(const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    return bytes;
}

std::vector<juce::String> entryNames(const juce::MemoryBlock& archive)
{
    // The stream reads the caller's block without copying it, and the zip reader only refers to
    // the stream, so both must outlive the reader.
    juce::MemoryInputStream stream(archive, false);
    juce::ZipFile zip(stream);
    std::vector<juce::String> names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.push_back(zip.getEntry(i)->filename);
    return names;
}

// With VELORIN_WRITE_FACTORY_CONTENT=1 the archives in the source tree are rewritten (see
// tools/presets); otherwise they must be exactly what the generator makes.
TEST(FactoryContent, TheArchivesAreWhatTheGeneratorMakes)
{
    const auto presets = FactoryContent::makeArchive(FactoryContent::makePresets());
    const auto sounds = FactoryContent::makeArchive(FactoryContent::makeSounds());

    // Reproducible: a second run gives the same bytes.
    EXPECT_EQ(FactoryContent::makeArchive(FactoryContent::makePresets()), presets);
    EXPECT_EQ(FactoryContent::makeArchive(FactoryContent::makeSounds()), sounds);

    // Only the exact text "1" rewrites the tree. The writing comes before the comparisons, so a
    // rewriting run also reads back what it wrote.
    if (const auto* flag = std::getenv("VELORIN_WRITE_FACTORY_CONTENT"); flag != nullptr && juce::String(flag) == "1")
    {
        FactoryContent::getPresetsArchive().getParentDirectory().createDirectory();
        ASSERT_TRUE(FactoryContent::getPresetsArchive().replaceWithData(presets.getData(), presets.getSize()));
        ASSERT_TRUE(FactoryContent::getSoundsArchive().replaceWithData(sounds.getData(), sounds.getSize()));
    }

    // The whole zip is compared, so a changed entry order or date fails just as changed content
    // does.
    EXPECT_TRUE(readFile(FactoryContent::getPresetsArchive()) == presets)
        << "FactoryPresets.zip is stale: run tools/presets/make-factory-content.sh";
    EXPECT_TRUE(readFile(FactoryContent::getSoundsArchive()) == sounds)
        << "FactorySounds.zip is stale: run tools/presets/make-factory-content.sh";

    const auto presetNames = entryNames(presets);
    ASSERT_FALSE(presetNames.empty());
    EXPECT_EQ(presetNames.front(), "WELCOME.json");
    const auto soundNames = entryNames(sounds);
    ASSERT_FALSE(soundNames.empty());
    EXPECT_EQ(soundNames.front(), "Basics/Spacey Piano.json");
}

TEST(FactoryContent, TheProgramCarriesTheArchivesInTheTree)
{
    for (const auto& [name, file] : { std::pair { "FactoryPresets.zip", FactoryContent::getPresetsArchive() },
                                      std::pair { "FactorySounds.zip", FactoryContent::getSoundsArchive() } })
    {
        SCOPED_TRACE(name);
        const auto embedded = Binaries::getResource(name, Binaries::Namespaces::binaryData);
        // Stops before a block is built from a null pointer.
        ASSERT_NE(embedded.data, nullptr);
        EXPECT_TRUE(readFile(file) == juce::MemoryBlock(embedded.data, (size_t) embedded.size));
    }
}

TEST(FactoryContent, TheDefaultsLoadWelcomeAndSpaceyPiano)
{
    ArpState state;
    state.loadDefault();
    EXPECT_EQ(state.name, "WELCOME");
    EXPECT_EQ(state.synthPreset.name, "Spacey Piano");
    ASSERT_EQ(state.livePatterns.patterns.size(), 8u);
    EXPECT_EQ(state.livePatterns.patterns[0]->sequencer.name, "Up");
    EXPECT_FALSE(state.livePatterns.patterns[0]->sequencer.pulses.empty());
    EXPECT_EQ(state.synthPreset.params.synth.oscillators[0].type.parameter->getCurrentValueAsText(), "E-Piano");
    // A default sound carries no master level: the constructed one stays.
    EXPECT_EQ(state.synthPreset.params.master.parameter->getCurrentValueAsText(), "0.00 dB");
}

TEST(FactoryContent, EveryFactoryPresetAndSoundValidatesAndLoads)
{
    ArpState state;
    state.loadDefault();

    struct Case
    {
        Presets::Base& preset;
        std::vector<FactoryContent::Entry> entries;
    };
    // Both cases share one state, as the sounds load into the preset it contains. The list's
    // elements are const, but the reference member still lets the loads change that state.
    for (auto& c : { Case { state, FactoryContent::makePresets() }, Case { state.synthPreset, FactoryContent::makeSounds() } })
    {
        SCOPED_TRACE(c.preset.getProductName());
        const auto& list = c.preset.getList();
        // The loop below visits only generated entries, so this count is what catches a listed
        // entry that the generator does not make.
        EXPECT_EQ(list.entries.size(), c.entries.size());

        for (const auto& entry : c.entries)
        {
            SCOPED_TRACE(entry.path);
            // The path includes its subfolder: "Basics/Up.json" must exist under the factory
            // folder, and the loaded preset must be named "Up".
            const auto file = c.preset.getFactoryFolder().getChildFile(entry.path);
            ASSERT_TRUE(file.existsAsFile());
            EXPECT_FALSE(c.preset.loadFromFile(file).is_null());
            EXPECT_EQ(c.preset.name, file.getFileNameWithoutExtension());
        }
    }

    // Every arpeggiator preset fills the eight slots with playable pulses.
    for (const auto& entry : FactoryContent::makePresets())
    {
        SCOPED_TRACE(entry.path);
        // A second pass is needed because the loop above also handles sounds, which say nothing
        // about patterns.
        ASSERT_FALSE(state.loadFromFile(state.getFactoryFolder().getChildFile(entry.path)).is_null());
        ASSERT_EQ(state.livePatterns.patterns.size(), 8u);
        for (const auto& pattern : state.livePatterns.patterns)
        {
            EXPECT_FALSE(pattern->sequencer.pulses.empty()) << pattern->sequencer.name;
            for (const auto& pulse : pattern->sequencer.pulses)
                EXPECT_TRUE(pulse.enabled);
        }
    }
}
} // namespace
