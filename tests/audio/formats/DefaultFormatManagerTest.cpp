/*
 * Checks which audio format ends up reading a stream, and who owns the stream afterwards. A file
 * stream is routed by its extension, while a memory stream has no name and is offered to the
 * formats in their registered order. The test files are made from generated samples, and the
 * tracked streams raise a flag when they are destroyed: at once if no format accepts them,
 * otherwise together with the reader.
 */
#include "audio/formats/DefaultFormatManager.h"
#include "tests/audio/formats/TestAudioFiles.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::Testing;
using Kesh::Audio::DefaultFormatManager;

TEST(DefaultFormatManager, HoldsTheLinuxFormatsWithWavAsDefaultAndZelqLast)
{
    auto& manager = DefaultFormatManager::getInstance();
    // The order counts, since formats are tried from first to last: Zelq gets a stream only after
    // the others have refused it.
    const juce::StringArray expected { "WAV file", "AIFF file", "FLAC file", "Ogg-Vorbis file", "Zelq" };
    ASSERT_EQ(manager.getNumKnownFormats(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(manager.getKnownFormat(i)->getFormatName(), expected[i]);
    EXPECT_EQ(manager.getDefaultFormat()->getFormatName(), "WAV file");
    EXPECT_EQ(&manager, &DefaultFormatManager::getInstance());
}

// Files go by their extension: a word in it picks a format alone; any other extension lets every
// format try the stream.
TEST(DefaultFormatManager, FileStreamsAreRoutedByExtension)
{
    const auto samples = makeSamples(2, 3000);
    const auto wav = writeWav(samples);
    const auto zelq = writeZelq(samples, 16);
    const auto flac = writeFlac(samples);

    struct Case
    {
        const char* name;
        // A reference, so the blocks above are not copied. The temporary in the last case lives as
        // long as the array, because brace initialisation of an aggregate extends its life.
        const juce::MemoryBlock& content;
        const char* expectedFormat; // null: no reader
    };
    const Case cases[] = {
        { "drums.FLAC", wav, nullptr },          // FLAC only, which refuses WAV data
        { "drums.flac2", wav, nullptr },
        { "drums.xflac", wav, nullptr },
        { "drums.flac", flac, "FLAC file" },
        { "tone.zelq", wav, nullptr },           // Zelq only
        { "tone.ZELQ", zelq, "Zelq" },
        { "loop.zelq.wav", wav, "WAV file" },    // the extension is ".wav"
        { "tone.wav", zelq, "Zelq" },            // every format tries; Zelq accepts after the others refuse
        { "noextension", wav, "WAV file" },
        { "noise.wav", juce::MemoryBlock(100, true), nullptr },
    };

    for (const auto& c : cases)
    {
        const auto file = writeTempFile(c.name, c.content);
        // Declared before the reader, and so destroyed after it: the stream inside the reader
        // still sets this flag when it goes.
        bool destroyed = false;
        auto reader = DefaultFormatManager::createReaderFor(std::make_unique<TrackedFileStream>(file, destroyed));
        if (c.expectedFormat == nullptr)
        {
            EXPECT_EQ(reader, nullptr) << c.name;
            EXPECT_TRUE(destroyed) << c.name << ": a refused stream is destroyed";
            continue;
        }
        ASSERT_NE(reader, nullptr) << c.name;
        EXPECT_EQ(reader->getFormatName(), c.expectedFormat) << c.name;
        // The length written above, which shows that the header was really read and not just the
        // format recognised.
        EXPECT_EQ(reader->lengthInSamples, 3000) << c.name;
        EXPECT_FALSE(destroyed) << c.name << ": the reader owns the stream";
        // Destroying the reader must take the stream with it.
        reader.reset();
        EXPECT_TRUE(destroyed) << c.name;
    }
}

TEST(DefaultFormatManager, MemoryStreamsAreOfferedToEveryFormatInOrder)
{
    const auto samples = makeSamples(1, 500);
    struct Case
    {
        const char* what;
        // Held by value here, as the blocks are made inside the table and have no other owner.
        juce::MemoryBlock content;
        const char* expectedFormat;
    };
    const Case cases[] = { { "WAV resource", writeWav(samples), "WAV file" },
                           { "Zelq resource", writeZelq(samples, 24), "Zelq" },
                           { "FLAC resource", writeFlac(samples), "FLAC file" },
                           { "unknown bytes", juce::MemoryBlock(4000, true), nullptr },
                           { "empty", juce::MemoryBlock(), nullptr } };

    for (const auto& c : cases)
    {
        // A new flag for each case, which also outlives the reader declared after it.
        bool destroyed = false;
        auto reader = DefaultFormatManager::createReaderFor(std::make_unique<TrackedMemoryStream>(c.content, destroyed));
        if (c.expectedFormat == nullptr)
        {
            EXPECT_EQ(reader, nullptr) << c.what;
            EXPECT_TRUE(destroyed) << c.what;
            continue;
        }
        ASSERT_NE(reader, nullptr) << c.what;
        EXPECT_EQ(reader->getFormatName(), c.expectedFormat) << c.what;
        EXPECT_EQ(reader->lengthInSamples, 500) << c.what;
    }
}

TEST(DefaultFormatManager, NoStreamGivesNoReader)
{
    // A missing stream is answered with no reader rather than a crash.
    EXPECT_EQ(DefaultFormatManager::createReaderFor(nullptr), nullptr);
}

TEST(DefaultFormatManager, ZelqReadThroughTheManagerMatchesTheWrittenSamples)
{
    const auto samples = makeSamples(2, 5000);
    // The `true` makes the stream keep its own copy of the data; the block passed in is a
    // temporary that is gone after this statement.
    auto reader = DefaultFormatManager::createReaderFor(
        std::make_unique<juce::MemoryInputStream>(writeZelq(samples, 16), true));
    ASSERT_NE(reader, nullptr);

    juce::AudioBuffer<float> buffer(2, 1000);
    // Reads the last 1000 of the 5000 samples to the start of the buffer, so a reader that ignored
    // the start position would fail the comparison.
    ASSERT_TRUE(reader->read(&buffer, 0, 1000, 4000, true, true));
    // The expected value is the sample reduced to the 16 bits that were stored. JUCE hands integer
    // formats over as 32-bit values and scales them to float by 1 / 0x7fffffff, so the same
    // divisor is used here.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1000; ++i)
            ASSERT_FLOAT_EQ(buffer.getSample(c, i), (float) keptBits(samples[(size_t) c][(size_t) (4000 + i)], 16) / (float) 0x7fffffff);
}
} // namespace
