/*
 * Checks which keys the arpeggiator state writes in each mode and what a load does with complete,
 * partial, out-of-range and outdated documents. Most tests save a state to a tree, sometimes edit
 * that tree, load it into a state and compare either the live fields or a second save. Preset mode
 * covers the patterns and the transport, while instance mode adds the pads, octave range, sound,
 * screen, MIDI player and active slot. Where one state takes several loads in a row, later
 * expectations build on what the earlier loads left behind.
 */
#include "StateTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;
using Kesh::ReflectorBase;

using Keys = std::set<std::string>;

// Keys found at the top of a saved state and again at the top of the sound nested in it under
// "Synth".
const Keys envelope { "dirty", "id", "name", "product", "version" };

// The set is taken by value, so adding keys leaves the shared envelope constant unchanged.
Keys with(Keys keys, std::initializer_list<std::string> more)
{
    keys.insert(more);
    return keys;
}

// A small MIDI file with one note, as a user would load it.
juce::File writeMidiFile(const juce::File& file)
{
    // Times are in ticks. At 480 ticks per quarter note, a note from 0 to 480 lasts exactly one
    // quarter.
    juce::MidiMessageSequence track;
    track.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), 0.0);
    track.addEvent(juce::MidiMessage::noteOff(1, 60), 480.0);
    track.updateMatchedPairs();
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote(480);
    midi.addTrack(track);
    // JUCE's FileOutputStream continues at the end of an existing file, so a leftover from an
    // earlier run has to go first or the new bytes would follow the old ones.
    file.deleteFile();
    // The stream is flushed and closed when it goes out of scope at the return, so the caller gets
    // a complete file.
    juce::FileOutputStream out(file);
    midi.writeTo(out);
    return file;
}

// Every part of the state moved away from its default. Each pattern holds only pulses the piano
// roll can show (a new sequencer's placeholder pulse lies below them and is dropped on load).
void changeEverything(ArpState& state, const juce::File& midiFile)
{
    auto& live = state.livePatterns.live;
    for (size_t i = 0; i < state.livePatterns.patterns.size(); ++i)
    {
        Sequencer::TimedEvent<Sequencer::NoteEvent> pulse;
        pulse.time = { 0.25, 0.125 };
        // Each pattern gets its own note, 58 for the first and 65 for the eighth, so patterns that
        // came back in the wrong order would not compare equal.
        pulse.event.noteNum = 58 + (int) i;
        pulse.event.velocity = 0.5f;
        pulse.enabled = true;
        state.livePatterns.patterns[i]->sequencer.pulses = { pulse };
    }
    auto& first = *state.livePatterns.patterns[0];
    first.sequencer.name = "Changed";
    first.multiply = true;
    // In quarter notes these bars last 3 and 3.5, together 6.5, the figure the host state test
    // checks after loading.
    first.time.bars = { { 3, 4 }, { 7, 8 } };

    live.transport.bpm.setFromText("133");
    // The cast reaches setValue through the JUCE base class, where it is public. It takes a
    // normalised value from 0 to 1 and does not notify the host.
    static_cast<juce::AudioProcessorParameter&>(*live.transport.swing.parameter).setValue(0.7f);
    static_cast<juce::AudioProcessorParameter&>(*live.transport.swingRef.parameter).setValue(0.0f);
    live.slots.live->enable = false;
    live.slots.live->quantize = 0.5;
    // Saved as "active" beside the patterns, not with the live slot's own keys.
    live.slots.live->current = 5;

    // A gtest ASSERT returns from the function it stands in, so this helper has to stay void.
    ASSERT_TRUE(state.midiPlayer.loadExternalFile(writeMidiFile(midiFile)));
    state.midiPlayer.active = true;
    state.midiPlayer.playing = false;

    auto& sound = state.synthPreset.params;
    static_cast<juce::AudioProcessorParameter&>(*sound.master.parameter).setValue(0.3f);
    static_cast<juce::AudioProcessorParameter&>(*sound.synth.filter.cutoff.parameter).setValue(0.25f);
    state.synthPreset.name = "My Sound";

    // Loading these gives a range of 3 to 5, as the range lies two above the stored numbers.
    state.octaveRange.min = 1;
    state.octaveRange.max = 3;
    state.uiState.snap = false;
    // The first and the last pad, away from their default notes 24 and 36.
    state.midiMap.assign(0, 60);
    state.midiMap.assign(7, 72);
    state.screen->dimensions = { 640, 640 };
    // As the editor's update step does after every edit.
    state.livePatterns.rebuildSlots();
}

TEST(ProductStateTree, APresetHoldsOnlyThePatternsAndTheTransport)
{
    ArpState state;
    const auto preset = saveTree(state, ReflectorBase::presetMode, ReflectorBase::filePurpose);

    EXPECT_EQ(keysOf(preset), with(envelope, { "Params", "Patterns" }));
    // The key is written but holds null, so the arpeggiator's own parameter values cannot be
    // checked through a saved tree.
    EXPECT_TRUE(preset["Params"].is_null());
    EXPECT_EQ(preset["product"], "Velorin-arp");

    const auto& patterns = preset["Patterns"];
    // "active" is missing here and "Slots" is missing from the sequencer below: which slot plays
    // belongs to the instance, not to the preset.
    EXPECT_EQ(keysOf(patterns), (Keys { "Patterns", "Sequencer" }));
    ASSERT_TRUE(patterns["Patterns"].is_array());
    ASSERT_EQ(patterns["Patterns"].size(), 8u);
    for (const auto& item : patterns["Patterns"])
        EXPECT_EQ(keysOf(item), (Keys { "Multiply", "Pattern", "Time" }));

    EXPECT_EQ(keysOf(patterns["Sequencer"]), (Keys { "Transport" }));
    const auto& transport = patterns["Sequencer"]["Transport"];
    EXPECT_EQ(keysOf(transport), (Keys { "BPM", "Swing", "SwingRef" }));
    // The tempo's key is "value" in lower case, while both swing entries use "Value". Stored
    // documents depend on that spelling.
    EXPECT_EQ(transport["BPM"], (nlohmann::json { { "value", "100" } }));
    EXPECT_EQ(transport["Swing"], (nlohmann::json { { "Value", "0%" } }));
    EXPECT_EQ(transport["SwingRef"], (nlohmann::json { { "Value", "1/4" } }));
}

TEST(ProductStateTree, HostStatesAndUndoSnapshotsHoldEverything)
{
    // Both purposes must write the same set of keys, so one body checks them in turn, each time
    // with a fresh state.
    for (const auto purpose : { ReflectorBase::hostStatePurpose, ReflectorBase::undoPurpose })
    {
        SCOPED_TRACE(purpose);
        ArpState state;
        const auto tree = saveTree(state, ReflectorBase::instanceMode, purpose);

        EXPECT_EQ(keysOf(tree), with(envelope, { "Params", "Patterns", "Screen", "MidiPlayer", "Synth", "Octave", "UI", "MIDI" }));
        EXPECT_TRUE(tree["Params"].is_null());

        const auto& patterns = tree["Patterns"];
        EXPECT_EQ(keysOf(patterns), (Keys { "Patterns", "Sequencer", "active" }));
        EXPECT_EQ(patterns["active"], 0);
        EXPECT_EQ(keysOf(patterns["Sequencer"]), (Keys { "Transport", "Slots" }));
        const auto& slots = patterns["Sequencer"]["Slots"];
        EXPECT_EQ(keysOf(slots), (Keys { "Live", "Slots" }));
        EXPECT_EQ(slots["Slots"].size(), 8u);
        // The current slot number is not among these keys, as it travels as "active" one level up.
        EXPECT_EQ(keysOf(slots["Live"]), (Keys { "enable", "quantize" }));

        EXPECT_EQ(keysOf(tree["MidiPlayer"]), (Keys { "Resource", "active", "playing" }));

        const auto& synth = tree["Synth"];
        EXPECT_EQ(keysOf(synth), with(envelope, { "Params" }));
        EXPECT_EQ(synth["product"], "Velorin-arp Sounds");
        // "Master" is present in an instance tree, although a sound saved to its own file leaves
        // it out.
        EXPECT_EQ(keysOf(synth["Params"]), (Keys { "Master", "SynthEnable", "Synth", "Unison", "UnisonAmount" }));
        EXPECT_EQ(synth["Params"]["Master"], "0.00 dB");

        EXPECT_EQ(tree["Octave"], (nlohmann::json { { "Max", 6 }, { "Min", -1 } }));
        EXPECT_EQ(tree["UI"], (nlohmann::json { { "snap", true } }));
        ASSERT_EQ(tree["MIDI"]["Assignments"].size(), 8u);
        // The default pads climb a major scale over one octave, from 24 to 36.
        const int notes[] = { 24, 26, 28, 29, 31, 33, 35, 36 };
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(tree["MIDI"]["Assignments"][i], (nlohmann::json { { "noteNum", notes[i] } }));
    }
}

TEST(ProductStateTree, AHostStateLoadsBackWhatItWroteIncludingAUserMidiFile)
{
    const auto midiFile = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("Song.mid");
    ArpState original;
    changeEverything(original, midiFile);
    const auto tree = saveTree(original, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);
    // Copies the bytes themselves, so the later comparison does not depend on the original
    // player's buffer.
    const auto midiBytes = *original.midiPlayer.resource.data;
    midiFile.deleteFile();

    ASSERT_TRUE(tree["MidiPlayer"]["Resource"].contains("data"));

    ArpState restored;
    loadTree(restored, tree, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);

    // Equal trees show that the saved keys survive a round trip. The checks after this read the
    // live objects, including values worked out during the load, such as the octave range.
    EXPECT_EQ(saveTree(restored, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose), tree);

    // The bytes travelled in the state, not the path: the file is gone.
    ASSERT_NE(restored.midiPlayer.resource.data, nullptr);
    EXPECT_EQ(*restored.midiPlayer.resource.data, midiBytes);
    EXPECT_EQ(restored.midiPlayer.resource.type, Resources::SharedBinary);
    EXPECT_TRUE(restored.midiPlayer.active.load());
    EXPECT_FALSE(restored.midiPlayer.playing.load());

    EXPECT_EQ(restored.livePatterns.live.slots.live->current.load(), 5);
    // A host state load also requests the stored slot, whereas a preset load leaves this at -1.
    EXPECT_EQ(restored.requestedSlot.load(), 5);
    EXPECT_FALSE(restored.livePatterns.live.slots.live->enable.load());
    EXPECT_EQ(restored.livePatterns.live.slots.live->quantize.load(), 0.5);
    // The stored minimum 1 gives 3 and the stored maximum 3 gives 5.
    EXPECT_EQ(restored.octaveRange.range.load().low, 3);
    EXPECT_EQ(restored.octaveRange.range.load().high, 5);
    EXPECT_EQ(restored.synthPreset.name, "My Sound");
    EXPECT_EQ(restored.screen->dimensions, (Dimensions<int> { 640, 640 }));
    // The loaded patterns are compiled: the first one is 3/4 + 7/8 bars times its grid.
    EXPECT_EQ(restored.livePatterns.live.slots.slots.size(), 8u);
    // 3/4 is 3 quarters and 7/8 is 3.5, which makes 6.5. The duration comes out right only if it
    // was worked out again from the loaded bars.
    EXPECT_DOUBLE_EQ(restored.livePatterns.patterns[0]->sequencer.duration.duration, 6.5 * restored.livePatterns.patterns[0]->sequencer.grid);
}

TEST(ProductStateTree, AnUndoSnapshotLoadsBackWhatItWrote)
{
    // Ends in .midi where the host state test uses .mid, so loadExternalFile has to accept both
    // endings.
    const auto midiFile = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("Undo.midi");
    ArpState original;
    changeEverything(original, midiFile);
    const auto snapshot = saveTree(original, ReflectorBase::instanceMode, ReflectorBase::undoPurpose);
    midiFile.deleteFile();

    ArpState restored;
    loadTree(restored, snapshot, ReflectorBase::instanceMode, ReflectorBase::undoPurpose);
    EXPECT_EQ(saveTree(restored, ReflectorBase::instanceMode, ReflectorBase::undoPurpose), snapshot);
}

TEST(ProductStateTree, APresetLoadsBackItsPatternsAndTransportAndTouchesNothingElse)
{
    ArpState source;
    changeEverything(source, juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("Preset.mid"));
    auto preset = saveTree(source, ReflectorBase::presetMode);
    // A preset that carries instance keys anyway must not reach them.
    preset["MIDI"] = { { "Assignments", nlohmann::json::array({ { { "noteNum", 99 } } }) } };
    // Both numbers differ from the fresh range of -1 to 6, so applying them would show in the
    // comparison below.
    preset["Octave"] = { { "Min", 4 }, { "Max", 5 } };
    // This key sits inside "Patterns", which a preset load does read, so the mode has to be
    // respected at this level as well as at the top.
    preset["Patterns"]["active"] = 6;

    ArpState target;
    // The target starts away from its defaults too, so a load that reset the pads would be
    // noticed, not only one that copied the preset's.
    target.midiMap.assign(3, 50);
    // 1.0 is the top of the normalised range, which the last check reads back as 12. That check
    // asks the parameter directly because "Params" is null in the trees.
    static_cast<juce::AudioProcessorParameter&>(*target.params.transpose.parameter).setValue(1.0f);
    const auto before = saveTree(target, ReflectorBase::instanceMode);

    loadTree(target, preset, ReflectorBase::presetMode);

    // Compared in preset mode, which leaves out the instance-only keys that are expected to differ
    // between source and target.
    EXPECT_EQ(saveTree(target, ReflectorBase::presetMode)["Patterns"], saveTree(source, ReflectorBase::presetMode)["Patterns"]);
    auto after = saveTree(target, ReflectorBase::instanceMode);
    // before is const, and nlohmann's const operator[] requires the key to exist, so list only
    // keys that an instance tree contains.
    for (const auto* key : { "MIDI", "Octave", "UI", "MidiPlayer", "Synth", "Screen" })
        EXPECT_EQ(after[key], before[key]) << key;
    EXPECT_EQ(after["Patterns"]["active"], before["Patterns"]["active"]);
    EXPECT_EQ(after["Patterns"]["Sequencer"]["Slots"]["Live"], before["Patterns"]["Sequencer"]["Slots"]["Live"]);
    EXPECT_EQ(target.requestedSlot.load(), -1);
    EXPECT_EQ(target.params.transpose.parameter->get(), 12);
}

TEST(ProductStateTree, MappingNotesFollowTheHostStateAndResetWithoutOne)
{
    // One state takes all three loads in order, and the last expectation relies on the notes left
    // by the second.
    ArpState state;
    state.midiMap.assign(0, 70);
    auto tree = saveTree(state, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);

    auto withoutMidi = tree;
    // Without "MIDI" the pads go back to their defaults, so the 70 assigned above is lost. Other
    // missing parts keep their current values instead.
    withoutMidi.erase("MIDI");
    loadTree(state, withoutMidi, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);
    EXPECT_EQ(mappingNotes(state), (std::array<int, 8> { 24, 26, 28, 29, 31, 33, 35, 36 }));

    auto tenNotes = tree;
    auto& list = tenNotes["MIDI"]["Assignments"];
    list = nlohmann::json::array();
    // Ten notes from 40 to 49 for eight pads: 40 to 47 are taken and the last two are ignored.
    for (int i = 0; i < 10; ++i)
        list.push_back({ { "noteNum", 40 + i } });
    loadTree(state, tenNotes, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);
    EXPECT_EQ(mappingNotes(state), (std::array<int, 8> { 40, 41, 42, 43, 44, 45, 46, 47 }));

    // Fewer elements: the pads without one keep their note; stored notes stay playable.
    auto threeNotes = tree;
    // 300 is limited to 127, -9 becomes -1 and the text "61" is read as a number. The other five
    // pads still hold 43 to 47 from the load before.
    threeNotes["MIDI"]["Assignments"] = { { { "noteNum", 300 } }, { { "noteNum", -9 } }, { { "noteNum", "61" } } };
    loadTree(state, threeNotes, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);
    EXPECT_EQ(mappingNotes(state), (std::array<int, 8> { 127, -1, 61, 43, 44, 45, 46, 47 }));
}

TEST(ProductStateTree, AStoredSlotIsKeptToThePatternsItCanPlay)
{
    struct Case
    {
        // Held as JSON so that a case can store text or a fraction as well as a whole number.
        nlohmann::json active;
        int patterns;
        int current;
    };
    // The slot is limited to 0 up to the last loaded pattern: 8 of 8 gives 7, and 5 of 3 gives 2.
    // Text is converted, 2.9 loses its fraction, and with no patterns the result is 0.
    const Case cases[] = {
        { 3, 8, 3 }, { 7, 8, 7 }, { 8, 8, 7 }, { 1000000, 8, 7 }, { -1, 8, 0 }, { -50, 8, 0 },
        { "2", 8, 2 }, { 2.9, 8, 2 }, { 5, 3, 2 }, { 4, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.active.dump() + " of " + std::to_string(c.patterns));
        ArpState state;
        auto tree = saveTree(state, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);
        auto& items = tree["Patterns"]["Patterns"];
        // Keeps the first c.patterns items. The limit must follow this loaded count, not the eight
        // patterns a fresh state has.
        items.erase(items.begin() + c.patterns, items.end());
        tree["Patterns"]["active"] = c.active;

        loadTree(state, tree, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);
        EXPECT_EQ(state.livePatterns.patterns.size(), (size_t) c.patterns);
        EXPECT_EQ(state.livePatterns.live.slots.slots.size(), (size_t) c.patterns);
        EXPECT_EQ(state.livePatterns.live.slots.live->current.load(), c.current);
        // The requested slot has to get the limited value too, or it would point past the
        // patterns.
        EXPECT_EQ(state.requestedSlot.load(), c.current);
    }
}

TEST(ProductStateTree, StoredCountsAndRangesAreKeptToWhatTheControlsCanSet)
{
    ArpState state;
    auto tree = saveTree(state, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);

    // More patterns than pads can reach.
    auto& items = tree["Patterns"]["Patterns"];
    // Twelve patterns are stored in the document, and the checks below expect a load to keep eight
    // of them and build eight slots.
    while (items.size() < 12)
        items.push_back(items[0]);

    struct Case
    {
        nlohmann::json octave;
        int min, max, low, high;
    };
    // The minimum is limited to -1 to 5 and the maximum to 0 to 6, and the range adds 2 to each.
    // If the high end falls below the low end it is raised to it: 4 and 1 give 6 and 3, which
    // becomes 6 and 6. Stored minimum and maximum keep their inverted order.
    const Case cases[] = {
        { { { "Min", 4 }, { "Max", 1 } }, 4, 1, 6, 6 },
        { { { "Min", 40 }, { "Max", -9 } }, 5, 0, 7, 7 },
        { { { "Min", -30 }, { "Max", 90 } }, -1, 6, 1, 8 },
        { { { "Min", 2 } }, 2, 6, 4, 8 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.octave.dump());
        tree["Octave"] = c.octave;
        // The same state is loaded each time. The last case has no "Max" and expects 6, which is
        // both the fresh value and what the case before it left.
        loadTree(state, tree, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);
        EXPECT_EQ(state.octaveRange.min, c.min);
        EXPECT_EQ(state.octaveRange.max, c.max);
        EXPECT_EQ(state.octaveRange.range.load().low, c.low);
        EXPECT_EQ(state.octaveRange.range.load().high, c.high);
        EXPECT_EQ(state.livePatterns.patterns.size(), 8u);
        EXPECT_EQ(state.livePatterns.live.slots.slots.size(), 8u);
    }
}

TEST(ProductStateTree, TheDocumentsVersionDecidesWhetherAnythingIsRead)
{
    struct Case
    {
        const char* version; // null: no "version"
        bool read;
    };
    // The border lies at 0.5.3: that version is read, 0.5.2 is not, and a document without a
    // version counts as too old.
    for (const auto& c : { Case { nullptr, false }, Case { "0.5.2", false }, Case { "0.5.3", true }, Case { "1.1.0", true } })
    {
        SCOPED_TRACE(c.version != nullptr ? c.version : "none");
        ArpState source;
        // One change in the pads and one in the patterns, so an accepted document is seen to reach
        // both parts.
        source.midiMap.assign(0, 77);
        source.livePatterns.patterns[1]->sequencer.name = "Loaded";
        auto tree = saveTree(source, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);
        if (c.version == nullptr)
            tree.erase("version");
        else
            tree["version"] = c.version;

        ArpState target;
        const auto before = saveTree(target, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);
        loadTree(target, tree, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);
        if (c.read)
        {
            EXPECT_EQ(target.midiMap.assignments[0].note.load(), 77);
            EXPECT_EQ(target.livePatterns.patterns[1]->sequencer.name, "Loaded");
        }
        else
        {
            // A refused document changes nothing at all. Even the pads stay, although an accepted
            // document without "MIDI" would reset them.
            EXPECT_EQ(saveTree(target, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose), before);
        }
    }
}

TEST(ProductStateTree, MissingPartsLeaveTheirValuesAndAMissingTempoTextKeepsTheTempo)
{
    ArpState state;
    state.livePatterns.live.transport.bpm.setFromText("140");
    state.octaveRange.min = 2;
    auto tree = saveTree(state, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);

    auto sparse = tree;
    // The tempo entry is still there but has no "value" text, which is a different case from the
    // swing entry removed entirely below.
    sparse["Patterns"]["Sequencer"]["Transport"]["BPM"] = nlohmann::json::object();
    sparse["Patterns"]["Sequencer"]["Transport"].erase("Swing");
    sparse.erase("Octave");
    sparse["Patterns"].erase("Patterns");

    ArpState target;
    // Set to the same values as the source but away from the defaults of 100 and -1, so falling
    // back to a default would fail the checks.
    target.livePatterns.live.transport.bpm.setFromText("140");
    target.octaveRange.min = 2;
    target.livePatterns.patterns[0]->sequencer.name = "Kept";
    loadTree(target, sparse, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);
    EXPECT_EQ(target.livePatterns.live.transport.bpm.getCurrentText(), "140");
    EXPECT_EQ(target.octaveRange.min, 2);
    // A missing pattern list keeps the eight existing patterns, whereas an empty list, as in the
    // stored slot test, leaves none.
    EXPECT_EQ(target.livePatterns.patterns.size(), 8u);
    EXPECT_EQ(target.livePatterns.patterns[0]->sequencer.name, "Kept");
}

TEST(ProductStateTree, ALoadAnnouncesTheSequencerBeforeThePatternsAndRebuildsTheSlots)
{
    ArpState state;
    const auto tree = saveTree(state, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);

    std::vector<std::string> calls;
    Events::Listener live, patterns;
    live.callback = [&] { calls.push_back("live"); };
    patterns.callback = [&] { calls.push_back("patterns"); };
    // Listeners join only after the save, so the recorded calls come from the load alone.
    state.livePatterns.live.broadcaster.add(live);
    state.livePatterns.broadcaster.add(patterns);

    loadTree(state, tree, ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose);
    // The sequencer's load, the patterns' load, then the rebuild (both again, in its order).
    EXPECT_EQ(calls, (std::vector<std::string> { "live", "patterns", "live", "patterns" }));
}
} // namespace
