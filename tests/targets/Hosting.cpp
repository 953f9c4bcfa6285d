/*
 * Loads the built bundles, drives them block by block and turns their saved state and MIDI output
 * into values a test can compare. A saved state goes through pluginBlockOf and documentOf to JSON,
 * and back through blockOf and withPluginBlock into a form the host can restore. Playing goes
 * through playChord, which prepares the plug-in, feeds it the chord and collects notes for
 * expectBalanced, which replays them into a NoteLedger. Preparing and closing an editor both pump
 * the message loop, so they must run on the message thread.
 */
#include "tests/targets/Hosting.h"

#include "tests/support/MessageLoop.h"
#include "tests/targets/XWindowTree.h"

#include <sstream>

namespace Kesh::Testing::Hosting
{
const char* nameOf(Format format)
{
    return format == Format::vst3 ? "VST3" : "LV2";
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin(Format format, double sampleRate, int blockSize)
{
    juce::OwnedArray<juce::PluginDescription> found;
    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> instance;

    if (format == Format::vst3)
    {
        juce::VST3PluginFormat vst3;
        vst3.findAllTypesForFile(found, VELORIN_VST3_BUNDLE);
        if (! found.isEmpty())
            instance = vst3.createInstanceFromDescription(*found[0], sampleRate, blockSize, error);
    }
    else
    {
        // One format for the whole run: it keeps the bundles it loaded, from the build's folder only
        // (besides the system's LV2 folders, which JUCE always reads).
        static juce::LV2PluginFormat lv2;
        // Static, so the folder is searched once, on the first LV2 load, and later loads check the
        // same result.
        static const auto searched = lv2.searchPathsForPlugins(
            juce::FileSearchPath(juce::File(VELORIN_LV2_BUNDLE).getParentDirectory().getFullPathName()), false, false);
        EXPECT_TRUE(searched.contains(VELORIN_LV2_URI));
        lv2.findAllTypesForFile(found, VELORIN_LV2_URI);
        if (! found.isEmpty())
            instance = lv2.createInstanceFromDescription(*found[0], sampleRate, blockSize, error);
    }

    // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void. A
    // failed load therefore still returns, and the caller has to test for null before using the
    // instance.
    EXPECT_FALSE(found.isEmpty()) << "plug-in not found";
    EXPECT_NE(instance, nullptr) << error;
    return instance;
}

void PrintTo(Format format, std::ostream* stream)
{
    *stream << nameOf(format);
}

// A state that does not parse, or has no component element, gives an empty block, which documentOf
// then reports as null.
juce::MemoryBlock pluginBlockOf(Format format, const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock block;
    if (format == Format::vst3)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int) hostState.getSize());
        if (xml != nullptr)
            if (auto* component = xml->getChildByName("IComponent"))
                block.fromBase64Encoding(component->getAllSubText());
    }
    else
    {
        const auto text = hostState.toString();
        const auto afterKey = text.fromFirstOccurrenceOf("StateString>", false, false);
        // The block is the first quoted string after the key: from StateString> "4.abcd" this
        // takes 4.abcd.
        const auto literal = afterKey.fromFirstOccurrenceOf("\"", false, false).upToFirstOccurrenceOf("\"", false, false);
        block.fromBase64Encoding(literal);
    }
    return block;
}

juce::MemoryBlock withPluginBlock(Format format, const juce::MemoryBlock& hostState, const juce::MemoryBlock& block)
{
    if (format == Format::vst3)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int) hostState.getSize());
        juce::MemoryBlock result;
        if (xml != nullptr)
            if (auto* component = xml->getChildByName("IComponent"))
            {
                // The old text has to go first: addTextElement appends, and getAllSubText would
                // then read the old and new encodings as one string.
                component->deleteAllChildElements();
                component->addTextElement(block.toBase64Encoding());
                juce::AudioProcessor::copyXmlToBinary(*xml, result);
            }
        return result;
    }

    const auto text = hostState.toString();
    const auto afterKey = text.fromFirstOccurrenceOf("StateString>", false, false);
    const auto literal = afterKey.fromFirstOccurrenceOf("\"", false, false).upToFirstOccurrenceOf("\"", false, false);
    const auto replaced = text.replace(literal, block.toBase64Encoding());
    // The block copies the bytes, so it outlives the string. The count leaves out the terminating
    // zero.
    return { replaced.toRawUTF8(), replaced.getNumBytesAsUTF8() };
}

juce::MemoryBlock blockOf(const nlohmann::json& document)
{
    const auto text = document.dump(0);
    juce::MemoryBlock block;
    // Stored little-endian on any machine, to match littleEndianInt in documentOf. It counts the
    // text only: for {} the length is 2 and the whole block 4 + 4 + 2 + 1 = 11 bytes.
    const auto length = juce::ByteOrder::swapIfBigEndian((juce::uint32) text.size());
    block.append("VC2!", 4);
    block.append(&length, 4);
    block.append(text.data(), text.size());
    block.append("", 1);
    return block;
}

nlohmann::json documentOf(const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const char*>(block.getData());
    // Nine bytes is the smallest frame: magic, length and closing zero around an empty text.
    // Checking the size first keeps the reads of the magic and the length inside the block.
    if (block.getSize() < 9 || std::string(bytes, 4) != "VC2!")
        return nullptr;
    const auto length = (size_t) juce::ByteOrder::littleEndianInt(bytes + 4);
    // Bytes after the closing zero are accepted, so a block may be longer than its frame but not
    // shorter.
    if (length + 9 > block.getSize() || bytes[8 + length] != 0)
        return nullptr;
    // With exceptions off, malformed text gives a discarded value instead of a throw; is_object()
    // is false for it as for null.
    return nlohmann::json::parse(std::string(bytes + 8, length), nullptr, false);
}

void prepare(juce::AudioPluginInstance& plugin, double sampleRate, int blockSize)
{
    plugin.prepareToPlay(sampleRate, blockSize);
    // The load runs on the plug-in's own message thread, which a busy machine can keep waiting for
    // a few of its 10 ms ticks.
    Kesh::Testing::pumpMessages(250);
}

juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // The name must match exactly, and the first match wins.
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName(100) == name)
            return parameter;
    return nullptr;
}

std::vector<juce::AudioProcessorParameter*> productParameters(juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> result;
    for (auto* parameter : plugin.getParameters())
        if (parameter != plugin.getBypassParameter() && ! parameter->getName(100).startsWith("MIDI CC"))
            result.push_back(parameter);
    return result;
}

// Unlike productParameters this keeps the bypass, so a caller counting entries has to allow for
// it. Parameters sharing a name collapse into one entry holding the last one's value.
std::map<juce::String, float> parameterValues(juce::AudioPluginInstance& plugin)
{
    std::map<juce::String, float> values;
    for (auto* parameter : plugin.getParameters())
        if (! parameter->getName(100).startsWith("MIDI CC"))
            values[parameter->getName(100)] = parameter->getValue();
    return values;
}

int bufferChannels(juce::AudioPluginInstance& plugin)
{
    // The larger count, not the sum, because processBlock reads its input from and writes its
    // output to the same channels.
    return juce::jmax(2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
}

juce::Optional<juce::AudioPlayHead::PositionInfo> TestPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm(bpm);
    info.setTimeSignature(TimeSignature {});
    info.setIsPlaying(playing);
    info.setTimeInSamples(time);
    info.setTimeInSeconds((double) time / sampleRate);
    // Quarter notes since the start: 144000 samples at 48 kHz and 120 BPM are 3 s, so 6 quarters,
    // and the last 4/4 bar began at 4.
    const auto ppq = (double) time / sampleRate * bpm / 60.0;
    info.setPpqPosition(ppq);
    info.setPpqPositionOfLastBarStart(4.0 * std::floor(ppq / 4.0));
    return info;
}

// getPosition never moves the clock, so every read within a block gives the same position until
// this is called.
void TestPlayHead::advance(int numSamples)
{
    if (playing)
        time += numSamples;
}

void NoteLedger::add(const juce::MidiBuffer& block, juce::int64 blockStart)
{
    for (const auto metadata : block)
    {
        const auto message = metadata.getMessage();
        if (! message.isNoteOnOrOff())
            continue;

        // A note-on with velocity 0 counts as a note-off here, as isNoteOn() is false for it.
        const Event event { blockStart + metadata.samplePosition, message.getChannel(), message.getNoteNumber(), message.isNoteOn() };
        if (keepEvents)
            events.push_back(event);

        // A key seen for the first time gets a silent entry, so a note-off with no note-on before
        // it counts as stray.
        auto& entry = open[{ event.channel, event.note }];
        if (event.on)
        {
            ++noteOns;
            // Note-ons do not stack: on, on, off gives one restart and leaves the key silent, and
            // a second off would be stray.
            if (entry.sounding)
                ++restarts;
            entry.sounding = true;
            entry.since = event.sample;
        }
        else if (entry.sounding)
            entry.sounding = false;
        else
            ++strayOffs;
    }
}

int NoteLedger::countSounding() const
{
    int count = 0;
    for (const auto& [key, entry] : open)
        count += entry.sounding ? 1 : 0;
    return count;
}

std::string NoteLedger::describeSounding() const
{
    std::ostringstream text;
    for (const auto& [key, entry] : open)
        if (entry.sounding)
            text << key.first << "/" << key.second << " since sample " << entry.since << "; ";
    return text.str();
}

std::ostream& operator<<(std::ostream& stream, const NoteLedger::Event& event)
{
    return stream << (event.on ? "on " : "off ") << event.channel << "/" << event.note << " @" << event.sample;
}

Rendering playChord(juce::AudioPluginInstance& plugin, const std::vector<int>& chord, int pressAt, int releaseAt, int total,
                    double sampleRate, int blockSize, const std::function<void(int blockStart)>& beforeBlock)
{
    // Enabling buses can change the channel counts, so it comes before the preparation and before
    // the buffer is sized.
    plugin.enableAllBuses();
    prepare(plugin, sampleRate, blockSize);
    juce::AudioBuffer<float> audio(bufferChannels(plugin), blockSize);
    juce::MidiBuffer midi;
    Rendering result;

    // Blocks are always full, so a total between block boundaries is rounded up: 110000 samples in
    // blocks of 256 run as 430 blocks, 110080 samples.
    for (int start = 0; start < total; start += blockSize)
    {
        audio.clear();
        midi.clear();
        for (auto note : chord)
        {
            // The half-open range puts the press in exactly one block: with blocks of 256, a press
            // at 273 lands in the block starting at 256, at offset 17.
            if (pressAt >= start && pressAt < start + blockSize)
                midi.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8) 100), pressAt - start);
            if (releaseAt >= start && releaseAt < start + blockSize)
                midi.addEvent(juce::MidiMessage::noteOff(1, note), releaseAt - start);
        }

        // Runs before processBlock so that a play head moved here already shows this block's
        // position when the plug-in reads it.
        if (beforeBlock)
            beforeBlock(start);
        plugin.processBlock(audio, midi);

        // The same buffer carried the input, so what is read here is what the plug-in left in it;
        // a chord passed straight through would show up as notes.
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            if (message.isNoteOnOrOff())
                result.notes.push_back({ start + metadata.samplePosition, message.getNoteNumber(), message.isNoteOn() });
            else
                ++result.otherEvents;
        }
    }

    plugin.releaseResources();
    return result;
}

void expectBalanced(const Rendering& rendering)
{
    NoteLedger ledger;
    for (const auto& event : rendering.notes)
    {
        juce::MidiBuffer one;
        // NoteEvent holds no channel, so every note is replayed on channel 1, at offset 0 of a
        // block starting at its own absolute sample.
        one.addEvent(event.on ? juce::MidiMessage::noteOn(1, event.note, (juce::uint8) 100) : juce::MidiMessage::noteOff(1, event.note), 0);
        ledger.add(one, event.sample);
    }
    EXPECT_EQ(ledger.countStrayOffs(), 0);
    EXPECT_EQ(ledger.countRestarts(), 0);
    EXPECT_EQ(ledger.countSounding(), 0) << ledger.describeSounding();
}

void closeEditor(std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    // An editor without a native window has no sizes to settle and goes straight to draining the
    // queue.
    if (auto* peer = editor->getPeer())
    {
        const auto window = reinterpret_cast<unsigned long>(peer->getNativeHandle());
        auto last = windowTreeGeometry(window);
        // Still for 200 ms, or at most 10 s on a busy machine.
        for (int still = 0, tries = 0; still < 4 && tries < 200; ++tries)
        {
            Kesh::Testing::pumpMessages(50);
            auto now = windowTreeGeometry(window);
            // Any change starts the count again, so four equal readings in a row are needed.
            still = now == last ? still + 1 : 0;
            last = std::move(now);
        }
    }

    // The queue is first in, first out: once this has run, so has every call posted before it.
    auto drained = std::make_shared<bool>(false);
    // The flag is shared with the callback because the wait below can time out, and the callback
    // may then run after this function has returned.
    juce::MessageManager::callAsync([drained] { *drained = true; });
    EXPECT_TRUE(Kesh::Testing::pumpUntil([&] { return *drained; }, 10000));
    editor.reset();
}
} // namespace Kesh::Testing::Hosting
