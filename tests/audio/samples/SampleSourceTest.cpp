/*
 * Checks that a sample source gives back the samples it was built from, whether they come from a
 * file or from bytes in memory, and how it reports input it can't use. A test builds its input,
 * wraps it in a Reader, calls open() and reads ranges through the object from
 * createSourceReader(). Length, rate and channel count are asked of the source, while the audio
 * lands in a buffer that read() resizes.
 */
#include "audio/samples/SampleSource.h"
#include "tests/audio/formats/TestAudioFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace Kesh::Testing;
using Kesh::Audio::Sampler::Source::Reader;

// The divisor 0x7fffffff has no exact float, so the cast rounds it to 2^31. A kept value of
// 0x40000000 therefore becomes exactly 0.5.
float asFloat(int sample, int bits)
{
    return (float) keptBits(sample, bits) / (float) 0x7fffffff;
}

// The buffer holds the range from its own index 0, so buffer sample i is compared with data sample
// start + i. A failed ASSERT leaves only this helper; the calling test goes on.
void expectRange(juce::AudioBuffer<float>& buffer, const ChannelData& data, int bits, int start)
{
    ASSERT_EQ(buffer.getNumChannels(), (int) data.size());
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_FLOAT_EQ(buffer.getSample(c, i), asFloat(data[(size_t) c][(size_t) (start + i)], bits))
                << "channel " << c << " sample " << start + i;
}

TEST(SampleSource, MissingFileIsInvalidAndStaysSoWithoutOpeningAgain)
{
    const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("absent.wav");
    Reader source(file);
    EXPECT_FALSE(source.open());
    EXPECT_EQ(source.getLength(), 0);
    EXPECT_EQ(source.getSampleRate(), 0.0);
    EXPECT_EQ(source.getNumChannels(), 0);

    // The verdict is cached: the file appearing later does not change it.
    const auto wav = writeWav(makeSamples(1, 10));
    file.replaceWithData(wav.getData(), wav.getSize());
    EXPECT_FALSE(source.open());
    EXPECT_EQ(source.getLength(), 0);
}

TEST(SampleSource, FileSourceKeepsItsPropertiesUntilReopened)
{
    const auto data = makeSamples(2, 6000);
    const auto file = writeTempFile("stereo.wav", writeWav(data, 24, 44100.0));
    Reader source(file);
    ASSERT_TRUE(source.open());
    EXPECT_EQ(source.getNumChannels(), 2);
    EXPECT_EQ(source.getLength(), 6000);
    EXPECT_EQ(source.getSampleRate(), 44100.0);
    EXPECT_EQ(source.getBitsPerSample(), 24);

    ASSERT_TRUE(file.deleteFile());
    EXPECT_TRUE(source.open());
    EXPECT_EQ(source.getLength(), 6000);

    auto reader = source.createSourceReader();
    juce::AudioBuffer<float> buffer(2, 10);
    // With the file gone, this read fails. It empties the buffer and also resets the properties of
    // the source, so the checks of the kept values have to come before it.
    reader->read(buffer, { 0, 100 });
    EXPECT_EQ(buffer.getNumChannels(), 0);
    EXPECT_EQ(source.getLength(), 0);
    EXPECT_EQ(source.getNumChannels(), 0);
    EXPECT_EQ(source.getSampleRate(), 0.0);
}

// Ranges from files of each kind and from an embedded resource come back as the file holds them.
TEST(SampleSource, ReadsRangesFromFilesAndResources)
{
    const auto data = makeSamples(2, 10000);
    const auto zelqBytes = writeZelq(data, 24);
    const auto wavBytes = writeWav(data, 16);

    struct Case
    {
        const char* what;
        Reader source;
        int bits;
    };
    // Both infos point into zelqBytes and wavBytes, which are declared before the cases and so
    // outlive the readers.
    const Kesh::Binaries::BinaryInfo zelqResource { "tone.zelq", static_cast<const char*>(zelqBytes.getData()),
                                                    (int) zelqBytes.getSize() };
    const Kesh::Binaries::BinaryInfo wavResource { "tone.wav", static_cast<const char*>(wavBytes.getData()),
                                                   (int) wavBytes.getSize() };
    Case cases[] = { { "zelq file", Reader(writeTempFile("a.zelq", zelqBytes)), 24 },
                     { "wav file", Reader(writeTempFile("a.wav", wavBytes)), 16 },
                     { "zelq resource", Reader(zelqResource), 24 },
                     { "wav resource", Reader(wavResource), 16 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.source.open());
        EXPECT_EQ(c.source.getLength(), 10000);
        auto reader = c.source.createSourceReader();
        juce::AudioBuffer<float> buffer;
        // The last range runs from sample 4095 to 8192 and so crosses two multiples of 4096. The
        // same buffer goes from 10000 samples to 200 and then to 4098.
        for (auto range : { juce::Range<int>(0, 10000), juce::Range<int>(4000, 4200), juce::Range<int>(4095, 8193) })
        {
            reader->read(buffer, range);
            // expectRange() takes its count from the buffer, so a short read would pass there
            // unnoticed without this check.
            ASSERT_EQ(buffer.getNumSamples(), range.getLength());
            expectRange(buffer, data, c.bits, range.getStart());
        }
    }
}

TEST(SampleSource, EmptyRangeSizesTheBufferToTheChannelsAndNoSamples)
{
    Reader source(writeTempFile("mono.wav", writeWav(makeSamples(1, 100))));
    ASSERT_TRUE(source.open());
    auto reader = source.createSourceReader();
    // Three channels and 50 samples differ from the expected shape, which shows that read()
    // resizes the buffer even for an empty range.
    juce::AudioBuffer<float> buffer(3, 50);
    reader->read(buffer, { 20, 20 });
    EXPECT_EQ(buffer.getNumChannels(), 1);
    EXPECT_EQ(buffer.getNumSamples(), 0);
}

TEST(SampleSource, ResourceThatNoFormatAcceptsIsInvalid)
{
    static const char junk[64] = {};
    Reader source(Kesh::Binaries::BinaryInfo { "junk.wav", junk, (int) sizeof(junk) });
    EXPECT_FALSE(source.open());
    Reader empty(Kesh::Binaries::BinaryInfo {});
    EXPECT_FALSE(empty.open());
    juce::AudioBuffer<float> buffer(2, 8);
    empty.createSourceReader()->read(buffer, { 0, 8 });
    EXPECT_EQ(buffer.getNumChannels(), 0);
}

// A Zelq header may describe more than 2^31 - 1 samples with blocks that hold nothing; the
// source then reports the length cut to 32 bits.
TEST(SampleSource, LengthBeyondThirtyTwoBitsIsTruncated)
{
    const juce::int64 length = (juce::int64(1) << 31) + 5;
    const int blockSize = 1 << 20;
    // Rounding up gives 2049 blocks: 2048 full ones cover 2^31 samples and the last holds the
    // remaining 5.
    const int blocks = (int) ((length + blockSize - 1) / blockSize);

    juce::MemoryBlock bytes;
    juce::MemoryOutputStream out(bytes, false);
    out.writeString("Zelq");
    out.writeDouble(48000.0);
    out.writeInt(16);
    out.writeInt(1);
    out.writeInt64(length);
    out.writeInt(blockSize);
    out.writeInt(1);
    out.writeInt(blocks);
    for (int b = 0; b < blocks; ++b)
    {
        const auto samples = juce::jmin<juce::int64>(blockSize, length - (juce::int64) b * blockSize);
        out.writeInt64(0);
        out.writeInt64(0); // a block that failed to compress: reads as silence
        out.writeInt64(samples * 2);
    }
    // flush() trims the block to the bytes written; until then it may be larger.
    out.flush();

    Reader source(writeTempFile("long.zelq", bytes));
    ASSERT_TRUE(source.open());
    // 2^31 + 5 is 2147483653, which wraps to -2147483643 as a signed int.
    EXPECT_EQ(source.getLength(), (int) (std::uint32_t) length);
    EXPECT_LT(source.getLength(), 0);
}
} // namespace
