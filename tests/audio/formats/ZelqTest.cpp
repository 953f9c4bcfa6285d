/*
 * Sends generated samples through a Zelq writer into memory and back through a reader, then
 * compares them with the bits that the depth keeps. The first half covers intact files, ownership
 * of streams and the limits of the writer. The second half overwrites bytes of a written file at
 * fixed positions and expects either a refusal when the reader is created or zeros when samples
 * are read. Those positions, the 24-byte table entries and the block length of 4096 samples are
 * repeated here as plain numbers, so a change of layout in the format has to be made here too.
 */
#include "audio/formats/ZelqFormat.h"
#include "audio/formats/ZelqReader.h"
#include "tests/audio/formats/TestAudioFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

namespace
{
using namespace Kesh::Testing;
using Kesh::Audio::Formats::Zelq::Format;
using Kesh::Audio::Formats::Zelq::Reader;

// Returns null when the format refuses the data, since a dynamic_cast of null stays null. The
// reader outlives the local format and owns a stream with its own copy of the bytes, so a
// temporary block can be passed in. On refusal the `true` argument has the stream deleted by the
// format.
std::unique_ptr<Reader> openZelq(const juce::MemoryBlock& block)
{
    Format format;
    auto* stream = new juce::MemoryInputStream(block, true);
    auto* reader = format.createReaderFor(stream, true);
    return std::unique_ptr<Reader>(dynamic_cast<Reader*>(reader));
}

// Reads a range through readSamples into buffers pre-filled with a marker.
ChannelData readRange(Reader& reader, int numChannels, juce::int64 start, int count, int marker = 0x5a5a5a5a)
{
    // The marker is not zero, so a sample the reader left untouched cannot pass for silence.
    // Calling readSamples directly also skips the clearing that the framework's own read functions
    // do around it, so zeros past the end must come from the reader itself.
    ChannelData out((size_t) numChannels, std::vector<int>((size_t) count, marker));
    std::vector<int*> pointers;
    for (auto& channel : out)
        pointers.push_back(channel.data());
    EXPECT_TRUE(reader.readSamples(pointers.data(), numChannels, 0, start, count));
    return out;
}

// Patches a little-endian integer at a byte position of a written file.
template <typename Int>
void patch(juce::MemoryBlock& block, size_t position, Int value)
{
    // Copied bytewise because the header is packed: a position such as 5 is not aligned for a
    // double. The size of Int decides how many bytes are replaced, which is why callers name int
    // or juce::int64 explicitly when they pass a plain literal.
    std::memcpy(static_cast<char*>(block.getData()) + position, &value, sizeof(value));
}

// Each position is the one before plus the size of its field: 5 bytes of magic, an 8-byte rate up
// to 13, 4-byte depth and channel count up to 21, an 8-byte length up to 29, then block size and
// table count with 4 bytes each. The first table follows at 37. Resizing one field moves all later
// ones.
constexpr size_t rateAt = 5, bitsAt = 13, channelsAt = 17, lengthAt = 21, blockSizeAt = 29, tableCountAt = 33;
constexpr size_t firstTableAt = 37;

// A table is a 4-byte entry count followed by entries of three 8-byte integers: offset at +0,
// compressed size at +8 and raw size at +16. Entry 1 of the first table starts at 37 + 4 + 24 =
// 65, so its compressed size is at 73.
size_t entryAt(size_t tableStart, int entry)
{
    return tableStart + 4 + 24 * (size_t) entry;
}

struct RoundTripCase
{
    int bits;
    int channels;
    int length;
};

// Whole files and ranges that start and end inside blocks read back exactly, at both depths, for
// mono and multi-channel files, across block boundaries.
TEST(ZelqFormat, WrittenFilesReadBackSampleExactly)
{
    // The lengths sit around the block size of 4096: one sample short of a block, exactly one, one
    // sample over, exactly two, and longer files with a partly filled last block.
    const RoundTripCase cases[] = { { 16, 1, 1 },     { 24, 1, 1 },     { 16, 2, 4095 },  { 24, 2, 4096 },
                                    { 16, 1, 4097 },  { 24, 3, 4097 },  { 16, 2, 12345 }, { 24, 1, 20000 },
                                    { 16, 6, 9000 },  { 24, 2, 8192 } };
    // A fixed seed gives the same ranges on every run, so a failure can be repeated.
    std::mt19937 random(7);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.channels << " channels, " << c.length);
        const auto data = makeSamples(c.channels, c.length, (unsigned) c.length);
        const auto file = writeZelq(data, c.bits);
        auto reader = openZelq(file);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->numChannels, (unsigned) c.channels);
        EXPECT_EQ(reader->lengthInSamples, c.length);
        EXPECT_EQ(reader->bitsPerSample, (unsigned) c.bits);
        EXPECT_EQ(reader->sampleRate, 48000.0);

        // Stops at the first wrong sample, which keeps a broken range to one message instead of
        // thousands. The return leaves only the lambda, so the remaining ranges are still checked.
        auto check = [&](juce::int64 start, int count) {
            const auto got = readRange(*reader, c.channels, start, count);
            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < count; ++i)
                {
                    const auto position = start + i;
                    // Positions at or past the length must read as 0. With length 4097, start 4096
                    // and count 3, only the first sample comes from the file.
                    const auto expected = position < c.length ? keptBits(data[(size_t) ch][(size_t) position], c.bits) : 0;
                    if (got[(size_t) ch][(size_t) i] != expected)
                    {
                        ADD_FAILURE() << "channel " << ch << " sample " << position << " of range " << start << "+" << count;
                        return;
                    }
                }
        };

        check(0, c.length);
        for (int r = 0; r < 12; ++r)
        {
            // The start is always inside the file and the count is 1 to 9000, or up to the length
            // if that is shorter. A range of 9000 can touch four blocks: from 4095 it runs to
            // 13094, and block 3 begins at 12288.
            const auto start = (juce::int64) (random() % (unsigned) c.length);
            const auto count = 1 + (int) (random() % (unsigned) juce::jmin(c.length, 9000));
            check(start, count); // may run past the end: those samples read as 0
        }
    }
}

TEST(ZelqFormat, OneSampleMonoFileHasOneEntryAndKeepsTheTopSixteenBits)
{
    // At 16 bits only the upper half, 0x1234, is stored in two bytes. Reading puts it back in the
    // top of the 32-bit sample, so the low half comes back as zeros.
    const ChannelData data { { 0x12345678 } };
    auto reader = openZelq(writeZelq(data, 16));
    ASSERT_NE(reader, nullptr);
    const auto& tables = reader->getHeader().tables;
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].size(), 1u);
    EXPECT_EQ(tables[0][0].offset, 0);
    EXPECT_GT(tables[0][0].compressedSize, 0);
    EXPECT_EQ(tables[0][0].rawSize, 2);
    EXPECT_EQ(readRange(*reader, 1, 0, 1)[0][0], 0x12340000);
}

TEST(ZelqFormat, StereoFileListsChannelZeroBlocksBeforeChannelOne)
{
    // 4097 samples make a full block of 8192 raw bytes and a second one holding a single 2-byte
    // sample.
    auto reader = openZelq(writeZelq(makeSamples(2, 4097), 16));
    ASSERT_NE(reader, nullptr);
    const auto& tables = reader->getHeader().tables;
    ASSERT_EQ(tables.size(), 2u);
    for (const auto& table : tables)
    {
        ASSERT_EQ(table.size(), 2u);
        EXPECT_EQ(table[0].rawSize, 2 * 4096);
        EXPECT_EQ(table[1].rawSize, 2);
    }
    // Offsets count from the start of the audio data and the blocks lie back to back. Channel 1
    // therefore begins after the compressed sizes of both channel 0 blocks.
    EXPECT_EQ(tables[0][1].offset, tables[0][0].compressedSize);
    EXPECT_EQ(tables[1][0].offset, tables[0][0].compressedSize + tables[0][1].compressedSize);
}

TEST(ZelqFormat, TwentyFourBitJumpAcrossTheWholeRangeDecodesExactly)
{
    // In 24 bits these are 8388607 and -8388608. Neighbours differ by 16777215, which does not fit
    // a signed 24-bit number, so a difference between samples needs more room than a sample does.
    const auto top = std::numeric_limits<int>::max();
    const auto bottom = std::numeric_limits<int>::min();
    const ChannelData data { { top, bottom, top, 0, bottom } };
    auto reader = openZelq(writeZelq(data, 24));
    ASSERT_NE(reader, nullptr);
    const auto got = readRange(*reader, 1, 0, 5)[0];
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(got[i], keptBits(data[0][i], 24)) << i;
}

TEST(ZelqFormat, RangeInsideBlocksFillsExactlyTheRequestedSamples)
{
    // The request runs from 5000 to 8999, so it starts inside block 1 and ends inside block 2.
    // Both partial copies have to land at the right place in the destination.
    const auto data = makeSamples(1, 4 * 4096);
    auto reader = openZelq(writeZelq(data, 16));
    ASSERT_NE(reader, nullptr);

    // A destination wider than the request: only the requested part may change.
    std::vector<int> dest(4000 + 20, 0x77777777);
    int* pointers[] = { dest.data() };
    ASSERT_TRUE(reader->readSamples(pointers, 1, 10, 5000, 4000));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(dest[(size_t) i], 0x77777777);
    for (int i = 0; i < 4000; ++i)
        ASSERT_EQ(dest[(size_t) (10 + i)], keptBits(data[0][(size_t) (5000 + i)], 16)) << i;
    for (size_t i = 4010; i < dest.size(); ++i)
        EXPECT_EQ(dest[i], 0x77777777);
}

TEST(ZelqFormat, StreamWithoutTheMagicIsRefusedAndLeftWhereItWas)
{
    auto file = writeZelq(makeSamples(1, 100), 16);
    // The terminating zero is part of the five magic bytes, so a check of the four letters alone
    // would accept this file.
    static_cast<char*>(file.getData())[4] = 'x'; // "Zelqx" instead of "Zelq\0"

    Format format;
    // Declared before the stream because the stream's destructor writes to it.
    bool destroyed = false;
    auto stream = std::make_unique<TrackedMemoryStream>(file, destroyed);
    stream->setPosition(0);
    // With `false` the stream stays the caller's, and the format must also rewind the bytes it
    // read while checking the magic.
    EXPECT_EQ(format.createReaderFor(stream.get(), false), nullptr);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_FALSE(destroyed);

    // A refused stream is deleted when the caller asks for it, as every framework format does.
    EXPECT_EQ(format.createReaderFor(stream.release(), true), nullptr);
    EXPECT_TRUE(destroyed);
}

TEST(ZelqFormat, WriterRefusesWhatItCannotStore)
{
    struct Case
    {
        const char* what;
        double rate;
        unsigned int channels;
        int bits;
    };
    // NaN needs its own row: every ordered comparison with it is false, so a plain test for a rate
    // of zero or less would let it through.
    const Case cases[] = { { "8 bits", 48000.0, 1, 8 },
                           { "32 bits", 48000.0, 2, 32 },
                           { "0 bits", 48000.0, 1, 0 },
                           { "no channels", 48000.0, 0, 16 },
                           { "zero rate", 0.0, 1, 16 },
                           { "NaN rate", std::numeric_limits<double>::quiet_NaN(), 1, 24 } };

    Format format;
    for (const auto& c : cases)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream stream(block, false);
        // A refusal must not take the stream: it stays the caller's (deleting it would crash here).
        EXPECT_EQ(format.createWriterFor(&stream, c.rate, c.channels, c.bits, {}, 0), nullptr) << c.what;
    }

    juce::MemoryBlock block;
    // Allocated with new, unlike the streams above, because an accepted writer takes the stream
    // over and deletes it.
    auto* stream = new juce::MemoryOutputStream(block, false);
    std::unique_ptr<juce::AudioFormatWriter> writer(format.createWriterFor(stream, 44100.0, 2, 24, {}, 0));
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->getNumChannels(), 2);
}

TEST(ZelqFormat, ChannelsPastTheEndOfTheCallersArrayAreWrittenAsSilence)
{
    Format format;
    juce::MemoryBlock block;
    {
        // The inner scope destroys the writer before the block is read. That deletes its
        // MemoryOutputStream, which trims the block to the bytes really written.
        std::unique_ptr<juce::AudioFormatWriter> writer(
            format.createWriterFor(new juce::MemoryOutputStream(block, false), 48000.0, 2, 16, {}, 0));
        ASSERT_NE(writer, nullptr);
        const std::vector<int> left(10, 0x40000000);
        // A null pointer ends the channel array, although the writer was opened for two channels.
        // The second channel must still get its full ten samples, or the two channels would differ
        // in length.
        const int* channels[] = { left.data(), nullptr };
        ASSERT_TRUE(writer->write(channels, 10));
    }
    auto reader = openZelq(block);
    ASSERT_NE(reader, nullptr);
    const auto got = readRange(*reader, 2, 0, 10);
    EXPECT_EQ(got[0], std::vector<int>(10, 0x40000000));
    EXPECT_EQ(got[1], std::vector<int>(10, 0));
}

TEST(ZelqFormat, EmptyRecordingReadsAsAnEmptyFile)
{
    // Two empty channels lead to a write of 0 samples. The header still records both channels, and
    // a read of 16 samples lies wholly past the end, so it must replace the marker with zeros.
    auto reader = openZelq(writeZelq(ChannelData(2), 16));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->lengthInSamples, 0);
    EXPECT_EQ(reader->numChannels, 2u);
    const auto got = readRange(*reader, 2, 0, 16);
    EXPECT_EQ(got[0], std::vector<int>(16, 0));
}

TEST(ZelqFormat, FormatAdvertisesItsListsAndExtension)
{
    Format format;
    EXPECT_EQ(format.getFormatName(), "Zelq");
    EXPECT_EQ(format.getFileExtensions(), juce::StringArray(".zelq"));
    EXPECT_EQ(format.getPossibleSampleRates(), juce::Array<int>({ 44100, 48000, 88000, 96000 }));
    // The list is narrower than what createWriterFor takes: 24 bits is not advertised, yet the
    // tests above write it.
    EXPECT_EQ(format.getPossibleBitDepths(), juce::Array<int>({ 16 }));
    EXPECT_TRUE(format.canDoMono());
    EXPECT_TRUE(format.canDoStereo());
}

//==================================================================================================
// Damaged files: refused, or read as silence where the damage is in the audio, never a crash.

// Two blocks per channel, stereo, 16 bits; tables at known positions.
juce::MemoryBlock makeSmallFile()
{
    // 5000 samples split into 4096 and 904, so each channel has a full block and a short one. The
    // positions in the damage list rely on these two entries per table.
    return writeZelq(makeSamples(2, 5000), 16);
}

// 37 + 4 + 48 = 89, which holds only while the first table has exactly two entries.
constexpr size_t secondTableAt = firstTableAt + 4 + 24 * 2;

// The damage is a plain function pointer, so the lambdas in the list cannot capture anything.
struct Damage
{
    const char* what;
    void (*apply)(juce::MemoryBlock&);
};

// Nearly every entry breaks one value, so a refusal points at one check. The huge channel count
// also sets the table count, since the mismatch between them would otherwise be enough to refuse
// the file. A length of 9000 needs three blocks where the tables have two. An offset of the
// maximum minus 2 overflows 64 bits once a block's compressed size is added, so the bounds check
// has to survive that sum.
const Damage headerDamages[] = {
    { "wrong magic", [](juce::MemoryBlock& b) { static_cast<char*>(b.getData())[0] = 'z'; } },
    { "NaN rate", [](juce::MemoryBlock& b) { patch(b, rateAt, std::numeric_limits<double>::quiet_NaN()); } },
    { "negative rate", [](juce::MemoryBlock& b) { patch(b, rateAt, -48000.0); } },
    { "8 bits", [](juce::MemoryBlock& b) { patch<int>(b, bitsAt, 8); } },
    { "no channels", [](juce::MemoryBlock& b) { patch<int>(b, channelsAt, 0); } },
    { "channels beyond tables", [](juce::MemoryBlock& b) { patch<int>(b, channelsAt, 3); } },
    { "huge channel count", [](juce::MemoryBlock& b) { patch<int>(b, channelsAt, 0x7fffffff); patch<int>(b, tableCountAt, 0x7fffffff); } },
    { "negative length", [](juce::MemoryBlock& b) { patch<juce::int64>(b, lengthAt, -5); } },
    { "length beyond blocks", [](juce::MemoryBlock& b) { patch<juce::int64>(b, lengthAt, 9000); } },
    { "huge length", [](juce::MemoryBlock& b) { patch<juce::int64>(b, lengthAt, std::numeric_limits<juce::int64>::max()); } },
    { "block size 0", [](juce::MemoryBlock& b) { patch<int>(b, blockSizeAt, 0); } },
    { "negative block size", [](juce::MemoryBlock& b) { patch<int>(b, blockSizeAt, -4096); } },
    { "huge block size", [](juce::MemoryBlock& b) { patch<int>(b, blockSizeAt, 0x7fffffff); } },
    { "table count mismatch", [](juce::MemoryBlock& b) { patch<int>(b, tableCountAt, 1); } },
    { "negative table count", [](juce::MemoryBlock& b) { patch<int>(b, tableCountAt, -1); } },
    { "huge entry count", [](juce::MemoryBlock& b) { patch<int>(b, firstTableAt, 0x7fffffff); } },
    { "negative entry count", [](juce::MemoryBlock& b) { patch<int>(b, firstTableAt, -2); } },
    { "raw size lies", [](juce::MemoryBlock& b) { patch<juce::int64>(b, entryAt(firstTableAt, 0) + 16, 1 << 30); } },
    { "raw size 0", [](juce::MemoryBlock& b) { patch<juce::int64>(b, entryAt(firstTableAt, 1) + 16, 0); } },
    { "negative compressed size", [](juce::MemoryBlock& b) { patch<juce::int64>(b, entryAt(secondTableAt, 0) + 8, -1); } },
    { "compressed size beyond data", [](juce::MemoryBlock& b) { patch<juce::int64>(b, entryAt(secondTableAt, 1) + 8, 1 << 13); } },
    { "offset beyond data", [](juce::MemoryBlock& b) { patch<juce::int64>(b, entryAt(secondTableAt, 1), 1 << 20); } },
    { "negative offset", [](juce::MemoryBlock& b) { patch<juce::int64>(b, entryAt(firstTableAt, 0), -8); } },
    { "offset overflows", [](juce::MemoryBlock& b) { patch<juce::int64>(b, entryAt(firstTableAt, 0), std::numeric_limits<juce::int64>::max() - 2); } },
};

TEST(ZelqFormat, HeadersThatLieAreRefused)
{
    Format format;
    for (const auto& damage : headerDamages)
    {
        // Built anew for each entry, so that damage does not add up from one to the next.
        auto file = makeSmallFile();
        damage.apply(file);
        bool destroyed = false;
        auto stream = std::make_unique<TrackedMemoryStream>(file, destroyed);
        EXPECT_EQ(format.createReaderFor(stream.get(), false), nullptr) << damage.what;
        EXPECT_EQ(stream->getPosition(), 0) << damage.what;
    }
}

// Every prefix of a file: a stream that knows its length refuses all but the whole; one that does
// not is refused while the header is cut, and otherwise reads the missing blocks as silence.
TEST(ZelqFormat, TruncatedFilesAreRefusedOrReadAsSilence)
{
    const auto data = makeSamples(2, 5000);
    const auto file = writeZelq(data, 16);
    Format format;

    for (size_t size = 0; size < file.getSize(); ++size)
    {
        const juce::MemoryBlock cut(file.getData(), size);
        EXPECT_EQ(format.createReaderFor(new juce::MemoryInputStream(cut, true), true), nullptr) << size;

        // The reported length of -1 gives the reader nothing to hold the table entries against, so
        // a cut in the audio only shows when a block is read.
        std::unique_ptr<juce::AudioFormatReader> reader(format.createReaderFor(new UnknownLengthStream(cut), true));
        if (reader == nullptr)
            continue;
        auto* zelq = dynamic_cast<Reader*>(reader.get());
        ASSERT_NE(zelq, nullptr);
        const auto got = readRange(*zelq, 2, 0, 5000);
        for (int c = 0; c < 2; ++c)
        {
            for (int block = 0; block < 2; ++block)
            {
                // Each block is either exactly right or all zeros.
                const auto first = block * 4096, end = juce::jmin(5000, first + 4096);
                // Both flags start true and are cleared by the first sample that disagrees. A
                // block decoded only up to the cut would fail both: its start is not silent and
                // its end is not right.
                bool exact = true, silent = true;
                for (int i = first; i < end; ++i)
                {
                    exact &= got[(size_t) c][(size_t) i] == keptBits(data[(size_t) c][(size_t) i], 16);
                    silent &= got[(size_t) c][(size_t) i] == 0;
                }
                EXPECT_TRUE(exact || silent) << "size " << size << " channel " << c << " block " << block;
            }
        }
    }
}

TEST(ZelqFormat, BlockThatDoesNotDecodeReadsAsZerosNotAsTheBlockBefore)
{
    const auto data = makeSamples(1, 8192);
    auto file = writeZelq(data, 16);
    // Claim one byte for block 1: it stays inside the data area, but LZ4 cannot make 8192 bytes of it.
    patch<juce::int64>(file, entryAt(firstTableAt, 1) + 8, 1);
    auto reader = openZelq(file);
    ASSERT_NE(reader, nullptr);

    // Both blocks are read in one call, so the samples of block 0 have just been decoded when
    // block 1 fails. Leftovers in a reused buffer would show up here as a repeat of block 0.
    const auto got = readRange(*reader, 1, 0, 8192, 0x5a5a5a5a)[0];
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(got[(size_t) i], keptBits(data[0][(size_t) i], 16)) << i;
    for (int i = 4096; i < 8192; ++i)
        ASSERT_EQ(got[(size_t) i], 0) << i;
}

TEST(ZelqFormat, FailedCompressionEntryReadsAsZeros)
{
    const auto data = makeSamples(1, 100);
    auto file = writeZelq(data, 16);
    // A compressed size of 0 is accepted by the header checks, while -1 is refused in the list
    // above. The raw size is untouched and still matches the 100 samples, so the file opens and
    // only its block is silent.
    patch<juce::int64>(file, entryAt(firstTableAt, 0) + 8, 0); // as a failed compression leaves it
    auto reader = openZelq(file);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(readRange(*reader, 1, 0, 100)[0], std::vector<int>(100, 0));
}

// The damaged bytes may fall in the header, the tables or the audio. A file that is refused is
// skipped; one that still opens is read in full, and readRange expects the read to report success
// even where blocks are broken.
TEST(ZelqFormat, CorruptedAudioBytesNeverCrash)
{
    const auto data = makeSamples(2, 9000);
    const auto file = writeZelq(data, 24);
    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round)
    {
        auto damaged = file;
        auto* bytes = static_cast<unsigned char*>(damaged.getData());
        // One to eight bytes per round. The XOR value is 1 to 255 and never 0, so each step really
        // changes the byte it hits.
        for (int flips = 0; flips < 1 + round % 8; ++flips)
            bytes[(size_t) random() % damaged.getSize()] ^= (unsigned char) (1 + random() % 255);
        if (auto reader = openZelq(damaged))
            readRange(*reader, 2, 0, 9000);
    }
}

TEST(ZelqFormat, RandomBytesAreRefusedWithoutACrash)
{
    std::mt19937 random(11);
    Format format;
    for (int round = 0; round < 300; ++round)
    {
        // Sizes run from 0 to 599 bytes, so some blocks are too short even for the magic.
        juce::MemoryBlock block((size_t) (random() % 600));
        for (size_t i = 0; i < block.getSize(); ++i)
            static_cast<unsigned char*>(block.getData())[i] = (unsigned char) random();
        if (round % 2 == 0 && block.getSize() >= 5)
            std::memcpy(block.getData(), "Zelq", 5); // past the magic, into the header checks
        std::unique_ptr<juce::AudioFormatReader> reader(format.createReaderFor(new juce::MemoryInputStream(block, true), true));
        // Should random bytes open after all, they are read with the channel count they claim, so
        // that the destination array matches the reader.
        if (auto* zelq = dynamic_cast<Reader*>(reader.get()))
            readRange(*zelq, (int) zelq->numChannels, 0, 64);
    }
}
} // namespace
