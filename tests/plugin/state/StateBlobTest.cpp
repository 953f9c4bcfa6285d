/*
 * Pins down the byte layout of a state block and shows that a processor takes nothing from a block
 * that breaks it. A block is four magic bytes, a little-endian 32-bit text length, the JSON text
 * in UTF-8 and a closing zero that the length leaves out, which makes it nine bytes longer than
 * its text. Writer and reader are first checked on bytes made by hand, then on a real processor's
 * save. At the end damaged and random blocks go to one processor per wrapper type, followed by a
 * good one.
 */
#include "framework/json/JsonFiles.h"
#include "plugin/state/PresetCacher.h"
#include "plugin/state/PresetTask.h"
#include "plugin/state/StateBlob.h"
#include "tests/plugin/processor/ShellFixture.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace Kesh::Testing::Shell;
using namespace Kesh::Audio::Plugin;
using Kesh::Testing::pumpMessages;

juce::MemoryBlock blockOf(const std::string& bytes)
{
    return juce::MemoryBlock(bytes.data(), bytes.size());
}

// Header with any length field, then the bytes as they are.
juce::MemoryBlock rawBlock(std::uint32_t magic, std::int32_t length, const std::string& payload)
{
    // JUCE's writeInt puts the low byte first, as the header needs. No closing zero is added:
    // callers append one where their case wants it.
    juce::MemoryOutputStream out;
    out.writeInt((int) magic);
    out.writeInt(length);
    out.write(payload.data(), payload.size());
    return out.getMemoryBlock();
}

juce::MemoryBlock blobFor(const std::string& text)
{
    juce::MemoryBlock block;
    copyJsonToBinary(juce::String::fromUTF8(text.data(), (int) text.size()), block);
    return block;
}

// 4 magic bytes, 4 for the length field holding 2, 2 of text and 1 zero make 11.
TEST(StateBlob, EmptyObjectGivesElevenBytes)
{
    const auto block = blobFor("{}");
    const unsigned char expected[] = { 'V', 'C', '2', '!', 2, 0, 0, 0, '{', '}', 0 };
    ASSERT_EQ(block.getSize(), sizeof(expected));
    EXPECT_EQ(std::memcmp(block.getData(), expected, sizeof(expected)), 0);
}

TEST(StateBlob, LengthCountsUtf8BytesAndReplacesWhatTheBlockHeld)
{
    // The old 100 bytes must go. The text is 17 bytes for 15 characters, since the sharp sign
    // takes three, so the length field reads 17 and the block shrinks to 26 bytes.
    juce::MemoryBlock block(100, true);
    const std::string text = "{\"Notes\": \"C\xe2\x99\xaf\"}";
    copyJsonToBinary(juce::String::fromUTF8(text.data(), (int) text.size()), block);
    ASSERT_EQ(block.getSize(), text.size() + 9);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(static_cast<const char*>(block.getData()) + 4), text.size());
    EXPECT_EQ(readJsonFromBinary(block.getData(), (int) block.getSize()), nlohmann::json({ { "Notes", "C\xe2\x99\xaf" } }));
}

TEST(StateBlob, ReaderLimitsTheLengthToTheBytesPresentAndStopsAtTheFirstZero)
{
    const std::string text = "{\"a\": 1}";
    // 1009 bytes with a length field of 5000: read up to its end.
    auto padded = text + std::string(1009 - 8 - text.size(), ' ');
    // 8 header bytes, 8 of text and 993 spaces make 1009, so the length 5000 is cut to the 1001
    // bytes that are there. The spaces parse as whitespace, and no closing zero is needed.
    const auto longField = rawBlock(stateBlobMagic, 5000, padded);
    ASSERT_EQ(longField.getSize(), 1009u);
    EXPECT_EQ(readJsonFromBinary(longField.getData(), 1009), nlohmann::json({ { "a", 1 } }));

    // The explicit count 8 keeps the zero inside the std::string. The length 100 is cut to the 16
    // bytes present, and reading ends at the zero, before the broken part.
    const auto zeroInside = rawBlock(stateBlobMagic, 100, text + std::string("\0{broken", 8));
    EXPECT_EQ(readJsonFromBinary(zeroInside.getData(), (int) zeroInside.getSize()), nlohmann::json({ { "a", 1 } }));
}

TEST(StateBlob, ProcessorBlobIsSortedUnindentedJsonWithTheTreeAndFlatParams)
{
    auto processor = makeProcessor(juce::AudioProcessor::wrapperType_Undefined);
    processor->testState().notes = "hello";
    hostParameter(*processor, "Gain").setValue(0.75f);

    juce::MemoryBlock block;
    processor->getStateInformation(block);
    const auto* bytes = static_cast<const char*>(block.getData());
    ASSERT_GT(block.getSize(), 9u);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes), stateBlobMagic);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), block.getSize() - 9);
    EXPECT_EQ(bytes[block.getSize() - 1], 0);

    const std::string text(bytes + 8, block.getSize() - 9);
    EXPECT_NE(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find("\n "), std::string::npos) << "no indentation";
    EXPECT_EQ(text.find('\0'), std::string::npos);

    const auto document = Kesh::Json::parse(text);
    ASSERT_TRUE(document.is_object());
    // nlohmann::json keeps object members in key order, so writing the parsed document again gives
    // the same text only if its keys were sorted to begin with.
    EXPECT_EQ(Kesh::Json::toText(document, 0).toStdString(), text) << "keys in sorted order";
    EXPECT_EQ(document["Notes"], "hello");
    EXPECT_EQ(document["product"], "Velorin-arp");
    EXPECT_TRUE(document.contains("Screen")) << "instance mode";
    EXPECT_EQ(document["Params"]["Mode"], "A");
    EXPECT_FALSE(document["Params"].contains("Gain")) << "travels only in FlatParams";
    EXPECT_EQ(document["Params"]["OSC 1"]["Enable"], "Off");

    const auto& flat = document["FlatParams"];
    ASSERT_TRUE(flat.is_object());
    // Gain, Mode, OSC-1-Enable and OSC-1-Level.
    EXPECT_EQ(flat.size(), 4u);
    EXPECT_FLOAT_EQ(flat["Gain"].get<float>(), 0.75f);
    EXPECT_FLOAT_EQ(flat["OSC-1-Level"].get<float>(), 0.5f);
    EXPECT_FALSE(flat.contains("Bypass"));
}

// A processor holding known values, and a check that a bad block changed none of them.
struct Known
{
    explicit Known(juce::AudioProcessor::WrapperType type) : processor(makeProcessor(type))
    {
        hostParameter(*processor, "Gain").setValue(0.3f);
        hostParameter(*processor, "OSC-1-Enable").setValue(1.0f);
        processor->testState().notes = "kept";
        // Read back because the parameter may round 0.3, and the check compares exactly.
        gain = hostParameter(*processor, "Gain").getValue();
        // A processor may have no cache. The marker differs from the live notes "kept", so both a
        // restore laid over it and a new capture would show.
        if (auto* cacher = processor->getPresetCacher())
            cacher->store({ { "Notes", "cached" } });
    }

    void expectUnchanged() const
    {
        EXPECT_EQ(hostParameter(*processor, "Gain").getValue(), gain);
        EXPECT_EQ(hostParameter(*processor, "OSC-1-Enable").getValue(), 1.0f);
        EXPECT_EQ(processor->testState().notes, "kept");
        EXPECT_EQ(processor->testState().loads, 0);
        EXPECT_FALSE(PresetTask::get().hasPending(processor.get()));
        if (auto* cacher = processor->getPresetCacher())
            EXPECT_EQ(cacher->read(), nlohmann::json({ { "Notes", "cached" } }));
    }

    std::unique_ptr<Deliverable> processor;
    float gain = 0.0f;
};

TEST(StateBlob, BadBlocksChangeNothing)
{
    const std::string good = "{\"FlatParams\": {\"Gain\": 0.9}, \"Notes\": \"changed\"}";
    const auto goodBlock = blobFor(good);
    const auto goodBytes = std::string(static_cast<const char*>(goodBlock.getData()), goodBlock.getSize());

    struct Case
    {
        std::string name;
        juce::MemoryBlock block;
    };
    // The wrong magics differ in one byte ("WC2!") or hold the right bytes in reverse ("!2CV").
    // The invalid UTF-8 text is 17 bytes under a length of 22; as an over-long length alone is
    // accepted, its bytes are what get it refused. With the zero first, the text is empty.
    std::vector<Case> cases = {
        { "empty", {} },
        { "four bytes", blockOf(goodBytes.substr(0, 4)) },
        { "exactly eight bytes", blockOf(goodBytes.substr(0, 8)) },
        { "nine bytes", blockOf(goodBytes.substr(0, 9)) },
        { "cut in the middle", blockOf(goodBytes.substr(0, goodBytes.size() / 2)) },
        { "cut before the closing brace", blockOf(goodBytes.substr(0, goodBytes.size() - 2)) },
        { "wrong magic", rawBlock(0x21324357, (std::int32_t) good.size(), good + '\0') },
        { "magic big-endian", rawBlock(0x56433221, (std::int32_t) good.size(), good + '\0') },
        { "zero length", rawBlock(stateBlobMagic, 0, good + '\0') },
        { "negative length", rawBlock(stateBlobMagic, -5, good + '\0') },
        { "over-long length, broken text", rawBlock(stateBlobMagic, 1 << 30, "{\"Notes\": ") },
        { "array", blobFor("[1, 2, 3]") },
        { "number", blobFor("42") },
        { "text", blobFor("\"Notes\"") },
        { "null", blobFor("null") },
        { "two objects", blobFor("{} {}") },
        { "invalid UTF-8", rawBlock(stateBlobMagic, 22, "{\"Notes\": \"\xff\xfe\xc3\x28\"}") },
        { "zero byte first", rawBlock(stateBlobMagic, (std::int32_t) good.size(), '\0' + good) },
    };

    // A fixed seed gives the same forty blocks on each run, so a failing one can be found again by
    // its name.
    juce::Random random(20240321);
    for (int i = 0; i < 40; ++i)
    {
        std::string bytes((size_t) random.nextInt({ 0, 300 }), '\0');
        for (auto& b : bytes)
            b = (char) random.nextInt(256);
        // Half of them get past the magic check.
        if (i % 2 == 0 && bytes.size() >= 8)
            bytes.replace(0, 4, "VC2!");
        cases.push_back({ "random " + std::to_string(i), blockOf(bytes) });
    }

    for (const auto type : { juce::AudioProcessor::wrapperType_Undefined, juce::AudioProcessor::wrapperType_VST3 })
    {
        // One processor takes all the cases in turn, so a value changed by an early one is still
        // wrong when expectUnchanged looks.
        Known known(type);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(readJsonFromBinary(c.block.getData(), (int) c.block.getSize()).is_null());
            known.processor->setStateInformation(c.block.getData(), (int) c.block.getSize());
        }
        // A restore that was queued after all would load now, before the values are checked.
        pumpMessages(30);
        known.expectUnchanged();

        // The good block is taken, so the cases above were refused for what they are.
        known.processor->setStateInformation(goodBlock.getData(), (int) goodBlock.getSize());
        EXPECT_EQ(known.processor->testState().notes, "changed");
    }
}
} // namespace
