// The plug-in's block process under clang's RealtimeSanitizer: processBlock is marked nonblocking, so
// any allocation, lock or blocking call it reaches ends this program with a report (exit 43). A host
// thread drives the MIDI-only configuration through a dense session (held chords, mapping notes,
// learn, sustain, host jumps, missing, stalled and odd positions, odd block sizes, events outside
// the block) while the message thread edits everything a user or host can between blocks: first in
// lock step, then concurrently as a real host runs.
#include "tests/engine/product/processor/ProcessorHarness.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <iostream>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Kesh::Testing
{
namespace
{
namespace Arp = Audio::Plugins::VelorinArp;

constexpr int maxBlock = 512;

// What the host side saw, counted on its own thread and read after it stopped.
struct Tally
{
    int blocks = 0;
    int noteOns = 0;
    int noteOffs = 0;
    int slotChanges = 0;
    int jumps = 0;
    int missingPositions = 0;
    // Whether each output note (channel, number) sounds.
    std::array<std::array<int, 128>, 16> sounding {};

    int stillSounding() const
    {
        int count = 0;
        for (const auto& channel : sounding)
            for (auto n : channel)
                count += n > 0 ? 1 : 0;
        return count;
    }
};

// The host: play head, MIDI input and the block call, all on its own thread like a plug-in host's
// audio thread. Only processBlock is the real-time region; preparing the input and counting the
// output happen outside it, as in a host.
class Host
{
public:
    explicit Host (ProcessorHarness& harnessToUse) : harness (harnessToUse), random (7)
    {
        harness.processor->setPlayHead (&playHead);
        input.ensureSize (16384);
    }

    ~Host() { harness.processor->setPlayHead (nullptr); }

    void runBlock()
    {
        const auto n = nextBlockSize();
        scriptPlayHead (n);
        fillInput (n);

        juce::AudioBuffer<float> view (harness.audio.getArrayOfWritePointers(), harness.channels, n);
        harness.processor->processBlock (view, input);

        count();
        ++tally.blocks;
        ++block;
    }

    // Releases every key and the pedal and stops pressing new ones, then runs on until whatever
    // the arpeggio started has ended (at most 20 s of audio at the longest block).
    void releaseEverything()
    {
        holdAll = false;
        pedalUp = true;
        for (int k = 0; k < 32 || (tally.stillSounding() > 0 && k < 2000); ++k)
            runBlock();
    }

    Tally tally;

private:
    int nextBlockSize()
    {
        // Mostly host-like sizes, now and then a tiny, an odd or an empty one.
        switch (random.nextInt (12))
        {
            case 0: return 0;
            case 1: return 1 + random.nextInt (3);
            case 2: return 1 + random.nextInt (maxBlock);
            case 3: return maxBlock;
            default: return 64 << random.nextInt (3);
        }
    }

    void scriptPlayHead (int n)
    {
        // A jump backwards or forwards now and then, a tempo change, a stop and a start; in most
        // blocks the position is missing, as JUCE's LV2 wrapper gives none without a time event.
        const auto r = random.nextInt (1000);
        if (r < 8)
        {
            song = random.nextBool() ? song / 3 : song + random.nextInt (48000 * 4);
            ++tally.jumps;
        }
        else if (r < 12)
        {
            tempo = 40.0 + random.nextInt (200);
        }
        else if (r < 16)
        {
            playing = ! playing;
        }

        if (random.nextInt (100) < 5)
            harness.processor->setPlayHead (block % 2 == 0 ? nullptr : &playHead);

        if (random.nextInt (4) == 0)
        {
            auto info = hostPosition (song, tempo, playing);
            if (random.nextInt (10) == 0)
                info.setBpm (juce::nullopt);
            if (random.nextInt (10) == 0)
                info.setTimeInSamples (juce::nullopt);
            // Hosts without beats (LV2 hosts through JUCE's wrapper), with a useless tempo, or
            // before the song's start.
            if (random.nextInt (3) == 0)
                info.setPpqPosition (juce::nullopt);
            if (random.nextInt (20) == 0)
                info.setBpm (random.nextBool() ? 0.0 : std::numeric_limits<double>::quiet_NaN());
            if (random.nextInt (20) == 0)
                info.setTimeInSamples (-song);
            if (random.nextInt (20) == 0)
            {
                info.setIsLooping (true);
                info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 8.0 });
            }
            playHead.position = info;
        }
        else if (random.nextInt (8) == 0)
        {
            // The last position again: a host that stalls.
        }
        else
        {
            playHead.position = juce::nullopt;
            ++tally.missingPositions;
        }

        if (playing)
            song += n;
    }

    void addKey (int note, bool down, int position, int channel = 1)
    {
        if (down)
            input.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + random.nextInt (127))), position);
        else
            input.addEvent (juce::MidiMessage::noteOff (channel, note), position);
    }

    void fillInput (int n)
    {
        input.clear();
        // A host has nowhere to put events in an empty block.
        if (n == 0)
            return;
        const auto somewhere = [this, n] { return random.nextInt (n); };
        const auto later = [this, n] (int from) { return from + random.nextInt (n - from); };

        if (pedalUp)
        {
            input.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 0);
            pedalUp = false;
        }

        // Chords of three to eight keys pressed together (now and then more keys over a held
        // chord), held for a while, then released a few keys at a time.
        if (holdAll && chordSize < 5 && random.nextInt (6) == 0)
        {
            const auto added = juce::jmin ((int) chordNotes.size() - chordSize, 3 + random.nextInt (6));
            const auto root = chordSize > 0 ? chordNotes[(size_t) chordSize - 1] + 2 : 40 + random.nextInt (30);
            for (int k = 0; k < added; ++k, ++chordSize)
            {
                chordNotes[(size_t) chordSize] = root + 3 * k + random.nextInt (2);
                addKey (chordNotes[(size_t) chordSize], true, somewhere(), 1 + random.nextInt (3));
            }
        }
        else if (chordSize > 0 && (random.nextInt (10) == 0 || ! holdAll))
        {
            const auto released = holdAll ? 1 + random.nextInt (chordSize) : chordSize;
            for (int k = 0; k < released; ++k)
                addKey (chordNotes[(size_t) --chordSize], false, somewhere());
        }

        if (! holdAll)
            return;

        // Mapping notes (pattern switches), pressed and released.
        if (random.nextInt (9) == 0)
        {
            const auto pad = Arp::MIDIMap::defaultNotes[(size_t) random.nextInt (Arp::MIDIMap::numPads)];
            const auto p = somewhere();
            addKey (pad, true, p);
            addKey (pad, false, later (p));
        }

        // Sustain: down, up; released keys then wait for the pedal.
        if (random.nextInt (15) == 0)
            input.addEvent (juce::MidiMessage::controllerEvent (1, 64, random.nextBool() ? 127 : 0), somewhere());

        // What else a keyboard sends: controllers, pitch bend, pressure, program changes, system
        // exclusive, a note-on of velocity 0, and events a host placed outside the block.
        input.addEvent (juce::MidiMessage::controllerEvent (1 + random.nextInt (16), 1, random.nextInt (128)), somewhere());
        if (random.nextInt (3) == 0)
            input.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), somewhere());
        if (random.nextInt (7) == 0)
            input.addEvent (juce::MidiMessage::channelPressureChange (1, random.nextInt (128)), somewhere());
        if (random.nextInt (40) == 0)
            input.addEvent (juce::MidiMessage::programChange (1, random.nextInt (128)), somewhere());
        if (random.nextInt (50) == 0)
            input.addEvent (sysex.data(), (int) sysex.size(), somewhere());
        if (random.nextInt (30) == 0)
        {
            const auto note = 80 + random.nextInt (20);
            const auto p = somewhere();
            addKey (note, true, p);
            input.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 0), later (p));
        }
        if (random.nextInt (40) == 0)
        {
            const auto note = 100 + random.nextInt (10);
            addKey (note, true, -5);
            addKey (note, false, n + 100);
        }
    }

    void count()
    {
        for (const auto m : input)
        {
            if (m.numBytes != 3 || ! Midi::isNoteMessage (m.data[0]))
                continue;
            auto& sounding = tally.sounding[(size_t) (m.data[0] & 0x0F)][(size_t) m.data[1]];
            const auto isOn = Midi::isNoteOn (m.data, m.numBytes);
            ++(isOn ? tally.noteOns : tally.noteOffs);
            sounding = isOn ? 1 : 0;
        }
        if (const auto now = harness.liveSlots().current.load(); now != slot)
        {
            slot = now;
            ++tally.slotChanges;
        }
    }

    ProcessorHarness& harness;
    juce::Random random;
    juce::MidiBuffer input;
    ScriptedPlayHead playHead;
    juce::int64 song = 0;
    double tempo = 120.0;
    bool playing = true;
    bool holdAll = true;
    bool pedalUp = false;
    std::array<int, 8> chordNotes {};
    int chordSize = 0;
    int slot = 0;
    int block = 0;
    const std::array<juce::uint8, 10> sysex { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0x00, 0x11, 0x22, 0x33, 0xF7 };
};

// Everything the message thread changes while the plug-in plays: each host parameter, the swing,
// the octave range, pattern edits, learn, the MIDI-file player, the editor's keys, a pattern request,
// and a host saving and restoring the state.
class Editor
{
public:
    explicit Editor (ProcessorHarness& harnessToUse) : harness (harnessToUse), random (11) {}

    void edit()
    {
        auto& state = harness.state();
        auto& params = harness.params();
        auto& transport = state.livePatterns.live.transport;

        if (learnArmed && ! state.midiMap.learn.state.learning.load())
        {
            learnArmed = false;
            ++learned;
        }

        switch (random.nextInt (22))
        {
            case 0: ProcessorHarness::set (*params.quantize.parameter, (float) random.nextInt (6)); break;
            case 1: ProcessorHarness::set (*params.retrigger.parameter, (float) random.nextInt (2)); break;
            case 2: ProcessorHarness::set (*params.transpose.parameter, (float) (random.nextInt (25) - 12)); break;
            case 3: ProcessorHarness::set (*params.octave.parameter, (float) (random.nextInt (7) - 3)); break;
            case 4: ProcessorHarness::set (*params.key.parameter, (float) random.nextInt (12)); break;
            case 5: ProcessorHarness::set (*params.arpActive.parameter, random.nextInt (5) == 0 ? 0.0f : 1.0f); break;
            case 6: ProcessorHarness::set (*params.tempoSync.parameter, (float) random.nextInt (2)); break;
            case 7: ProcessorHarness::set (*params.bpm.parameter, 30.0f + (float) random.nextInt (300)); break;
            case 8: ProcessorHarness::set (*transport.swing.parameter, (float) (random.nextInt (401) - 200)); break;
            case 9: ProcessorHarness::set (*transport.swingRef.parameter, (float) random.nextInt (3)); break;
            case 10:
            {
                auto low = state.octaveRange.getMinParam();
                low.setPlainValue ((float) (Arp::OctaveRange::lowestMin + random.nextInt (4)));
                auto high = state.octaveRange.getMaxParam();
                high.setPlainValue ((float) (Arp::OctaveRange::highestMax - random.nextInt (4)));
                break;
            }
            case 11:
            case 12: editPattern(); break;
            case 13:
                // Learn a pad; the next key stroke becomes its mapping note, and now and then
                // every pad goes back to its default note.
                learnParams[(size_t) random.nextInt (Arp::MIDIMap::numPads)].setBool (true);
                learnArmed = true;
                break;
            case 14: state.midiMap.resetToDefaults(); break;
            case 15: state.midiPlayer.active.store (random.nextInt (3) == 0); break;
            case 16: state.midiPlayer.playing.store (random.nextInt (4) != 0); break;
            case 17:
                if (random.nextInt (4) == 0)
                    state.midiPlayer.loadExternalFile (juce::File (VELORIN_SOURCE_DIR).getChildFile ("resources/MidiFiles")
                                                           .getChildFile (random.nextBool() ? "Basics - Cadences - Perfect in C.mid"
                                                                                            : "Basics - Major - I-IV-V-I in G.mid"));
                break;
            case 18: pressEditorKey(); break;
            case 19: state.requestedSlot.store (random.nextInt (Arp::MIDIMap::numPads)); break;
            case 20: ProcessorHarness::set (*state.bypass.parameter, random.nextInt (8) == 0 ? 1.0f : 0.0f); break;
            case 21:
                if (random.nextInt (5) == 0)
                    saveAndRestore();
                break;
            default: break;
        }
    }

    // Leaves the plug-in in its plain configuration: arpeggiator on, not bypassed, the keyboard
    // the chord source.
    void settle()
    {
        auto& state = harness.state();
        ProcessorHarness::set (*harness.params().arpActive.parameter, 1.0f);
        ProcessorHarness::set (*state.bypass.parameter, 0.0f);
        state.midiPlayer.active.store (false);
    }

    // The host stops the audio, prepares the plug-in again (another sample rate) and goes on.
    void prepareAgain()
    {
        static constexpr std::array<double, 3> rates { 44100.0, 96000.0, harnessRate };
        harness.processor->releaseResources();
        harness.processor->prepareToPlay (rates[(size_t) (preparations++ % (int) rates.size())], maxBlock);
    }

    int restores = 0;
    int learned = 0;
    int preparations = 0;

private:
    bool learnArmed = false;

    void editPattern()
    {
        std::vector<Pulse> pulses;
        const auto beats = 1 + random.nextInt (8);
        const auto count = random.nextInt (40);
        for (int k = 0; k < count; ++k)
            pulses.push_back ({ random.nextDouble() * beats, 0.01 + random.nextDouble() * 2.0, 60 + random.nextInt (12),
                                0.1f + 0.9f * random.nextFloat(), random.nextInt (4) == 0 ? random.nextFloat() : 1.0f });
        harness.setPattern (random.nextInt (Arp::MIDIMap::numPads), pulses, beats);
    }

    // The editor's own keyboard queues its notes for the next block.
    void pressEditorKey()
    {
        auto& pending = harness.state().livePatterns.pendingMidi;
        const auto note = 50 + random.nextInt (30);
        pending.lock();
        for (const auto& message : { juce::MidiMessage::noteOn (1, note, (juce::uint8) 90), juce::MidiMessage::noteOff (1, note) })
            if (pending.count < Arp::PendingMidi::capacity)
                pending.messages[(size_t) pending.count++] = message;
        pending.unlock();
    }

    void saveAndRestore()
    {
        juce::MemoryBlock blob;
        harness.processor->getStateInformation (blob);
        harness.processor->setStateInformation (blob.getData(), (int) blob.getSize());
        ++restores;
    }

    ProcessorHarness& harness;
    juce::Random random;
    std::vector<Parameters::Connector> learnParams = makeLearnParams();

    std::vector<Parameters::Connector> makeLearnParams()
    {
        std::vector<Parameters::Connector> result;
        for (int k = 0; k < Arp::MIDIMap::numPads; ++k)
            result.push_back (harness.state().midiMap.createLearnParam (k));
        return result;
    }
};

// A dense starting point: eight patterns of many short pulses over all the rows a chord reaches, and
// a quantisation short enough for frequent switches.
void prepareDensePatterns (ProcessorHarness& harness)
{
    std::vector<Pulse> dense;
    for (int step = 0; step < 32; ++step)
        for (int row = 60; row < 72; row += 2)
            dense.push_back ({ step * 0.125, 0.1, row, 0.7f, row % 3 == 0 ? 0.5f : 1.0f });
    for (int slot = 0; slot < Arp::MIDIMap::numPads; ++slot)
        harness.setPattern (slot, dense, 4 + slot % 3);
    ProcessorHarness::set (*harness.params().quantize.parameter, 4); // "1/16"
}

// A play head that allocates, as a careless host's might: the block process asks it for the
// position inside the real-time region.
struct AllocatingPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        // Through a volatile pointer, so that the compiler cannot drop the allocation.
        static void* (*volatile allocate) (size_t) = std::malloc;
        std::free (allocate (64));
        return hostPosition (0, 120.0);
    }
};

// The session did what it is for (so that a clean run is not a vacuous one) and left nothing
// sounding once every key was released.
void expectAPlausibleSession (const Tally& tally, int blocks)
{
    std::cout << tally.blocks << " blocks, " << tally.noteOns << " note-ons, " << tally.noteOffs << " note-offs, "
              << tally.slotChanges << " pattern switches, " << tally.jumps << " host jumps, " << tally.missingPositions
              << " blocks without a position\n";
    EXPECT_GE (tally.blocks, blocks);
    EXPECT_GT (tally.noteOns, blocks / 8) << "the session is dense";
    EXPECT_GT (tally.slotChanges, 20) << "patterns switched";
    EXPECT_GT (tally.jumps, 5);
    EXPECT_GT (tally.missingPositions, blocks / 2);
    EXPECT_EQ (tally.stillSounding(), 0) << "every note-on has its note-off";
}
} // namespace

// Without this the other tests could pass with the sanitizer off or the entry not instrumented.
TEST (RealtimeSanitizer, AnAllocationInsideTheBlockProcessEndsTheRun)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            ProcessorHarness harness (ProcessorHarness::Edition::plugin, maxBlock);
            AllocatingPlayHead playHead;
            harness.processor->setPlayHead (&playHead);
            harness.processBlock (64);
            std::exit (0);
        },
        testing::ExitedWithCode (43), "RealtimeSanitizer: unsafe-library-call");
}

// The message thread edits only between blocks: every block runs against a state the message
// thread just changed (and whose listeners it ran).
TEST (RealtimeSanitizer, PluginBlockProcessStaysRealTimeSafeWithEditsBetweenBlocks)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, maxBlock);
    ASSERT_TRUE (harness.processor->isPluginEdition());
    prepareDensePatterns (harness);
    Host host (harness);
    Editor editor (harness);

    constexpr int blocks = 8000;
    std::mutex mutex;
    std::condition_variable turn;
    bool audioTurn = false;
    bool finished = false;

    // The host's audio thread: one block per turn, then the message thread's turn.
    std::thread audio ([&] {
        for (;;)
        {
            std::unique_lock<std::mutex> lock (mutex);
            turn.wait (lock, [&] { return audioTurn || finished; });
            if (finished)
                return;
            lock.unlock();
            host.runBlock();
            lock.lock();
            audioTurn = false;
            turn.notify_all();
        }
    });

    const auto runOneBlock = [&] {
        std::unique_lock<std::mutex> lock (mutex);
        audioTurn = true;
        turn.notify_all();
        turn.wait (lock, [&] { return ! audioTurn; });
    };

    for (int block = 0; block < blocks; ++block)
    {
        runOneBlock();
        if (block % 3 == 0)
            editor.edit();
        if (block % 2500 == 2499)
            editor.prepareAgain();
        // The 10 ms ticks: learn polls, deferred slot rebuilds after swing changes, restores.
        if (block % 20 == 0)
            pumpMessages (1);
    }

    {
        const std::lock_guard<std::mutex> lock (mutex);
        finished = true;
        turn.notify_all();
    }
    audio.join();

    editor.settle();
    pumpMessages (30);
    std::thread ([&host] { host.releaseEverything(); }).join();

    expectAPlausibleSession (host.tally, blocks);
    EXPECT_GT (editor.restores, 0);
    EXPECT_GT (editor.learned, 0);
    EXPECT_EQ (editor.preparations, 3);
}

// As a real host runs it: the audio thread never waits for the message thread, which edits,
// restores and runs its ticks at the same time.
TEST (RealtimeSanitizer, PluginBlockProcessStaysRealTimeSafeWhileTheMessageThreadEdits)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, maxBlock);
    prepareDensePatterns (harness);
    Host host (harness);
    Editor editor (harness);

    constexpr int blocks = 20000;
    std::atomic<bool> done { false };
    std::thread audio ([&] {
        for (int block = 0; block < blocks; ++block)
        {
            host.runBlock();
            // About real-time pace for the shorter blocks, so that the edits land among them.
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        }
        done.store (true);
    });

    while (! done.load())
    {
        editor.edit();
        pumpMessages (1);
    }
    audio.join();

    editor.settle();
    pumpMessages (30);
    std::thread ([&host] { host.releaseEverything(); }).join();

    expectAPlausibleSession (host.tally, blocks);
}
} // namespace Kesh::Testing
