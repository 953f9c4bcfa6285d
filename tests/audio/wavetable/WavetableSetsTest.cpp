/*
 * Checks which wavetables a SampleList offers, how they are loaded and scaled, how their names
 * become parameter choices, and that the factory tables play at the right pitch. Most tests build
 * a private SampleList on a folder: the names are there at once, the tables only after loadTables.
 * Two tests use the process-wide list instead, whose content is settled when it is first built.
 * One needs it empty and the other needs all 71 tables, so they cannot share a process.
 */
#include "tests/audio/wavetable/WavetableTestSupport.h"

#include "audio/wavetable/OscillatorParam.h"
#include "audio/wavetable/SubTable.h"
#include "framework/singleton/Singleton.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <map>

namespace Kesh::Audio::WavetableSynth::Testing
{
namespace
{
// A folder that does not exist selects the built-in tables. One that exists but is empty gives an
// empty list instead.
juce::File noFolder()
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("no-such-wavetable-folder");
}

// Writes a 32-bit float WAV at the tables' own rate, so loading it involves no resampling.
void writeWav(const juce::File& file, const std::vector<std::vector<float>>& channels, double rate = SampleList::tableSampleRate)
{
    file.getParentDirectory().createDirectory();
    // JUCE's FileOutputStream appends to an existing file, so an old one has to go first.
    file.deleteFile();
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(new juce::FileOutputStream(file), rate, (unsigned) channels.size(), 32, {}, 0));
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(writer, nullptr);
    // The length is taken from the first channel, so all channels must be equally long.
    juce::AudioBuffer<float> buffer((int) channels.size(), (int) channels[0].size());
    for (size_t c = 0; c < channels.size(); ++c)
        buffer.copyFrom((int) c, 0, channels[c].data(), (int) channels[c].size());
    // The file is complete once the writer is destroyed on return, so callers can read it straight
    // away.
    ASSERT_TRUE(writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples()));
}

// Dividing by length - 1 puts a zero crossing on both the first and the last sample: with 4001
// samples the peak falls on sample 1000. The length must be at least 2.
std::vector<float> sineCycle(int length, float amplitude)
{
    std::vector<float> x((size_t) length);
    for (int n = 0; n < length; ++n)
        x[(size_t) n] = amplitude * (float) std::sin(2.0 * juce::MathConstants<double>::pi * n / (length - 1));
    return x;
}

struct UserFolder
{
    // The member is initialised before this body runs, so the path is already set. Deleting first
    // removes what an interrupted run may have left.
    UserFolder() { folder.deleteRecursively(); folder.createDirectory(); }
    ~UserFolder() { folder.deleteRecursively(); }
    // Inside the fresh HOME of the test, so that tests running side by side do not share it.
    juce::File folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("wavetable-test-folder");
};

TEST(WavetableSets, TheBuiltInListHoldsTheSeventyOneTablesInCodePointOrder)
{
    SampleList list(noFolder());
    const auto names = list.getNames();

    ASSERT_EQ(names.size(), 71);
    EXPECT_EQ(names[0], "Basics - ARP.wav");
    EXPECT_EQ(names[70], "Special - Skinny.wav");
    EXPECT_TRUE(names.contains("Basics - Sine.wav"));
    // Byte order of UTF-8 equals code point order. The strict comparison also rules out duplicate
    // names.
    for (int i = 1; i < names.size(); ++i)
        EXPECT_LT(std::string(names[i - 1].toRawUTF8()), std::string(names[i].toRawUTF8()));

    std::map<juce::String, int> groups;
    for (const auto& name : names)
        ++groups[name.upToFirstOccurrenceOf(" - ", false, false)];
    const std::map<juce::String, int> expected { { "Basics", 14 }, { "Buzzy", 6 }, { "Classics", 10 }, { "Hammond", 13 },
                                                 { "Middy", 10 }, { "Organ", 8 }, { "Smooth", 5 }, { "Special", 5 } };
    // Comparing whole maps also fails on an unexpected extra group. The expected counts add up to
    // 71.
    EXPECT_EQ(groups, expected);

    // An oscillator shows the part after " - ": those must be unique for a saved sound to load back.
    const auto choices = OscillatorParam::choicesFor(names);
    // Works on a copy because removeDuplicates edits in place, and `choices` is still needed
    // below.
    auto unique = choices;
    unique.removeDuplicates(false);
    EXPECT_EQ(unique.size(), 71);
    EXPECT_EQ(choices[0], "ARP");
}

TEST(WavetableSets, TablesAreReadOnlyWhenLoadedAndThenResampledAndNormalised)
{
    SampleList list(noFolder());
    EXPECT_FALSE(list.areTablesLoaded());
    // Before loading, even a valid index gives null, so callers have to cope with a missing table.
    EXPECT_EQ(list.getTable(0), nullptr);
    EXPECT_EQ(list.getTableBytes(), 0u);

    list.loadTables();
    ASSERT_TRUE(list.areTablesLoaded());
    // Valid indices are 0 to 70; one step outside on either side gives null rather than a
    // neighbouring table.
    EXPECT_EQ(list.getTable(71), nullptr);
    EXPECT_EQ(list.getTable(-1), nullptr);

    for (int i = 0; i < list.size(); ++i)
    {
        const auto* table = list.getTable(i);
        ASSERT_NE(table, nullptr);
        const auto& name = list[i].name;
        EXPECT_GE(table->getNumChannels(), 1) << name;
        EXPECT_LE(table->getNumChannels(), 2) << name;
        // Every file lasts between 1000 and 2048 samples at 44.1 to 192 kHz: at 1.92 MHz that is
        // 20480 samples or more.
        EXPECT_GE(table->getNumSamples(), 20000) << name;
        const auto level = SampleList::normalisingLevel(*table);
        EXPECT_GT(level, 0.05f) << name;
        // A table of RMS r scaled by 1 - r, the factor used in the stereo test below, ends at r x
        // (1 - r), which cannot exceed 0.25.
        EXPECT_LT(level, 0.3f) << name;
        EXPECT_LE(table->getMagnitude(0, table->getNumSamples()), 1.0f) << name;
    }
}

TEST(WavetableSets, AStereoTableIsNormalisedByItsLouderChannel)
{
    UserFolder user;
    const auto left = sineCycle(4001, 0.2f);
    const auto right = sineCycle(4001, 0.6f);
    writeWav(user.folder.getChildFile("Loud Right.wav"), { left, right });

    SampleList list(user.folder);
    // Names from a user folder come without the extension, unlike the built-in ones.
    ASSERT_EQ(list.getNames(), juce::StringArray { "Loud Right" });
    list.loadTables();

    const auto& table = *list.getTable(0);
    ASSERT_EQ(table.getNumChannels(), 2);
    ASSERT_EQ(table.getNumSamples(), 4001);
    double sum = 0.0;
    for (auto v : right)
        sum += (double) v * v;
    // The right channel's RMS is about 0.424, so both channels are scaled by about 0.576. One
    // shared factor keeps the balance between left and right.
    const auto scale = 1.0f - (float) std::sqrt(sum / right.size());
    for (int n = 0; n < 4001; n += 97)
    {
        EXPECT_NEAR(table.getSample(0, n), left[(size_t) n] * scale, 1e-6f);
        EXPECT_NEAR(table.getSample(1, n), right[(size_t) n] * scale, 1e-6f);
    }
}

TEST(WavetableSets, AUserFolderReplacesTheBuiltInTablesAndTheLaterOfTwoNamesakesWins)
{
    UserFolder user;
    // The three lengths differ so that each table can be recognised after loading: 3001 samples at
    // index 0 shows that b/A.wav replaced a/A.wav.
    writeWav(user.folder.getChildFile("a/A.wav"), { sineCycle(2001, 0.1f) });
    writeWav(user.folder.getChildFile("b/A.wav"), { sineCycle(3001, 0.1f) });
    writeWav(user.folder.getChildFile("b/Tone.wav"), { sineCycle(1001, 0.1f) });
    // Must not show up in the list, since it is not a WAV file.
    user.folder.getChildFile("notes.txt").replaceWithText("not a table");

    SampleList list(user.folder);
    EXPECT_EQ(list.getNames(), (juce::StringArray { "A", "Tone" }));
    list.loadTables();
    EXPECT_EQ(list.getTable(0)->getNumSamples(), 3001);
    EXPECT_EQ(list.getTable(1)->getNumSamples(), 1001);
}

TEST(WavetableSets, AFileThatCannotBeReadGivesASilentTableInItsPlace)
{
    UserFolder user;
    user.folder.getChildFile("Broken.wav").replaceWithText("RIFF but not really a wave file");
    writeWav(user.folder.getChildFile("Good.wav"), { sineCycle(1001, 0.5f) });

    SampleList list(user.folder);
    // The unreadable file keeps its place, so the index of the table after it does not shift.
    ASSERT_EQ(list.getNames(), (juce::StringArray { "Broken", "Good" }));
    list.loadTables();
    const auto& broken = *list.getTable(0);
    // Either an empty buffer or one full of zeros counts as silent; the size check keeps
    // getMagnitude away from an empty buffer.
    EXPECT_EQ(broken.getNumChannels() > 0 && broken.getNumSamples() > 0 ? broken.getMagnitude(0, broken.getNumSamples()) : 0.0f, 0.0f);
    EXPECT_GT(list.getTable(1)->getMagnitude(0, 1001), 0.1f);
}

TEST(WavetableSets, AnEmptyUserFolderGivesAnEmptyListAndNoBuiltInTables)
{
    UserFolder user;
    SampleList list(user.folder);
    EXPECT_TRUE(list.isEmpty());
    list.loadTables();
    // Loading nothing still counts as loaded.
    EXPECT_TRUE(list.areTablesLoaded());
    EXPECT_EQ(list.getTable(0), nullptr);
    EXPECT_EQ(list.getTableBytes(), 0u);
}

// The process-wide list is made once; this test needs to be the one that makes it.
TEST(WavetableSets, WithAnEmptyUserFolderTheTypeParameterStaysValidAndOscillatorsAreSilent)
{
    // Asks without building. Calling getInstance here would create the list before the folder
    // exists.
    if (SampleList::getInstanceIfBuilt() != nullptr)
        GTEST_SKIP() << "the wavetable list of this process exists already";

    const auto folder = SampleList::getUserFolder();
    // The folder must be there before the first lookup in the process-wide list, which
    // enableOscillator makes.
    ASSERT_TRUE(folder.createDirectory());

    SynthRig rig;
    // The default table is not in an empty list, so its position is -1; the parameter has to take
    // that without harm.
    rig.enableOscillator(0);
    juce::AudioParameterChoice& choice = *rig.params.oscillators[0].type.parameter;
    // AudioParameterChoice keeps these value methods private, so they are called through the base
    // class.
    juce::AudioProcessorParameter& type = choice;
    EXPECT_EQ(SampleList::getInstance().size(), 0);
    // Two blank entries keep the index range at 0 to 1. With a single entry the normalised value
    // would be 0 / 0.
    EXPECT_EQ(choice.choices.size(), 2);
    EXPECT_TRUE(std::isfinite(type.getValue()));
    EXPECT_TRUE(std::isfinite(type.getDefaultValue()));
    // "Saw" matches no entry, and the value must still come out finite.
    type.setValueNotifyingHost(type.getValueForText("Saw"));
    EXPECT_TRUE(std::isfinite(type.getValue()));
    type.setValueNotifyingHost(1.0f);
    EXPECT_EQ(choice.getIndex(), 1);

    const auto out = rig.renderNote(69, 4800);
    EXPECT_EQ(peak(out[0]), 0.0f);
    folder.deleteRecursively();
}

TEST(WavetableSets, ChoiceTextsAreTheNamesAfterTheFirstDashCutBeforeTheFirstDot)
{
    // Only the first " - " splits, so "Soft - Wide" stays whole, and the first dot ends the text,
    // so "v1.2" becomes "v1". Without a dash the text is empty.
    const std::pair<const char*, const char*> cases[] = {
        { "Basics - ARP.wav", "ARP" },   { "Organ - Vox Humana.wav", "Vox Humana" },
        { "Pad - Soft - Wide.wav", "Soft - Wide" }, { "Lead - v1.2.wav", "v1" },
        { "Odd - NoExtension", "NoExtension" }, { "NODASH.WAV", "" }, { "", "" },
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(OscillatorParam::choiceTextFor(name), text) << name;

    // Lists shorter than two entries are filled up with blanks.
    EXPECT_EQ(OscillatorParam::choicesFor({}), (juce::StringArray { "", "" }));
    EXPECT_EQ(OscillatorParam::choicesFor({ "X - One.wav" }), (juce::StringArray { "One", "" }));
}

TEST(WavetableSets, TheSineTableHoldsOneFullCycle)
{
    const auto& sine = SubTable::getInstance();
    ASSERT_EQ(sine.getNumChannels(), 1);
    ASSERT_EQ(sine.getNumSamples(), 200000);
    EXPECT_EQ(sine.getSample(0, 0), 0.0f);
    // A quarter of 200000 samples is the crest, three quarters the trough.
    EXPECT_NEAR(sine.getSample(0, 50000), 1.0f, 1e-6f);
    EXPECT_NEAR(sine.getSample(0, 150000), -1.0f, 1e-6f);
    // The same object comes back each time.
    EXPECT_EQ(&SubTable::getInstance(), &sine);
}

// Each factory table, played at 400 Hz (a period of 120 samples at 48 kHz), repeats every 120
// samples and not every 60, 40 or 24: one period of its waveform per cycle.
TEST(WavetableSets, EveryFactoryTablePlaysOnePeriodPerCycleAtTheNoteFrequency)
{
    const auto names = SampleList::getInstance().getNames();
    ASSERT_EQ(names.size(), 71);

    for (const auto& name : names)
    {
        SynthRig rig(1);
        rig.enableOscillator(0, name);
        // Note 69 then plays at 400 Hz, and 48000 / 400 is a whole 120 samples, so repeats can be
        // compared without interpolation.
        rig.settings.tune = 400.0f;
        const auto out = rig.renderNote(69, 4800);

        for (int c = 0; c < 2; ++c)
        {
            const auto& x = out[(size_t) c];
            // Rules out silence first, because the residual is relative to the signal's energy.
            EXPECT_GT(rms(x, 2400), 0.02) << name;
            // Compares eight periods with the ones that follow. The furthest sample read is 3479,
            // inside the 4800 rendered.
            EXPECT_LT(lagResidual(x, 120, 2400, 960), 1e-3) << name;
            // These are a half, a third and a fifth of the period: a table holding two, three or
            // five periods would repeat at one of them.
            for (int lag : { 60, 40, 24 })
                EXPECT_GT(lagResidual(x, lag, 2400, 960), 0.02) << name << " lag " << lag;
        }
    }
}
} // namespace
} // namespace Kesh::Audio::WavetableSynth::Testing
