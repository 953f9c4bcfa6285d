#pragma once

// The built bundles loaded by JUCE's own plug-in hosting, as a host application loads them, and
// what the host-side tests read back from them.

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kesh::Testing::Hosting
{
enum class Format
{
    vst3,
    lv2
};

const char* nameOf(Format format);
// For test names and failure messages.
void PrintTo(Format format, std::ostream* stream);

// Message thread. The VST3 bundle by its absolute path, the LV2 plug-in by its URI from the
// bundle's folder; records a test failure and returns null when it cannot be loaded.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin(Format format, double sampleRate = 48000.0, int blockSize = 256);

// Message thread: prepares the plug-in to play, as a host does before it starts. JUCE's LV2 host
// prepares by saving the state, making a new instance and restoring the state into it; the
// plug-in loads the restored tree on its next message tick, and a load restarts the saved pattern
// slot. That is let pass here, so that it lands before the playing starts, as in a host, not at a
// moment that varies from run to run.
void prepare(juce::AudioPluginInstance& plugin, double sampleRate, int blockSize);

juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, const juce::String& name);

// The plug-in's own parameters: the VST3 host's emulated controller parameters and the bypass left
// out.
std::vector<juce::AudioProcessorParameter*> productParameters(juce::AudioPluginInstance& plugin);

// The product parameters' values by name, as the host sees them.
std::map<juce::String, float> parameterValues(juce::AudioPluginInstance& plugin);

// Channels a host's buffer needs for every enabled bus, at least two.
int bufferChannels(juce::AudioPluginInstance& plugin);

// The plug-in's own state block inside the host's saved state: JUCE's VST3 host keeps the
// component state base64-encoded in XML, its LV2 host a Turtle text whose state string holds the
// block in JUCE's base64 form.
juce::MemoryBlock pluginBlockOf(Format format, const juce::MemoryBlock& hostState);

// The host's saved state with the plug-in's block replaced, as if the plug-in had saved `block`.
juce::MemoryBlock withPluginBlock(Format format, const juce::MemoryBlock& hostState, const juce::MemoryBlock& block);

// The JSON of a "VC2!" block (magic, little-endian length, text, zero byte); null when the block is
// not one.
nlohmann::json documentOf(const juce::MemoryBlock& block);
// The "VC2!" block of a JSON document.
juce::MemoryBlock blockOf(const nlohmann::json& document);

// A play head a test host drives from its audio thread: a steady tempo, playing or stopped.
// Audio thread only (the hosted plug-in reads it there).
class TestPlayHead : public juce::AudioPlayHead
{
public:
    explicit TestPlayHead(double sampleRateToUse, double bpmToUse = 120.0) : sampleRate(sampleRateToUse), bpm(bpmToUse) {}

    juce::Optional<PositionInfo> getPosition() const override;
    // Moves the clock on by a block, when playing.
    void advance(int numSamples);

    bool playing = false;

private:
    double sampleRate;
    double bpm;
    juce::int64 time = 0;
};

// Note-ons and note-offs per channel and note over a whole run of output, at absolute sample
// positions, followed as a receiving synthesiser follows them: a note-on of a key that sounds
// restarts it, a note-off ends it.
class NoteLedger
{
public:
    struct Event
    {
        juce::int64 sample;
        int channel;
        int note;
        bool on;

        bool operator==(const Event& other) const
        {
            return sample == other.sample && channel == other.channel && note == other.note && on == other.on;
        }
    };

    // Adds the note events of one block of output that starts at `blockStart`.
    void add(const juce::MidiBuffer& block, juce::int64 blockStart);

    // Keys started and not ended yet.
    int countSounding() const;
    // Note-ons of keys that were sounding already.
    int countRestarts() const { return restarts; }
    // Note-offs that came while their note was not sounding.
    int countStrayOffs() const { return strayOffs; }
    int countNoteOns() const { return noteOns; }
    // "channel/note since sample S" for every key still sounding.
    std::string describeSounding() const;

    // Kept only when asked for (long runs would grow without bound).
    bool keepEvents = false;
    const std::vector<Event>& getEvents() const { return events; }

private:
    struct Open
    {
        bool sounding = false;
        juce::int64 since = 0;
    };

    std::map<std::pair<int, int>, Open> open;
    std::vector<Event> events;
    int strayOffs = 0;
    int restarts = 0;
    int noteOns = 0;
};

// Describes an event for failure messages.
std::ostream& operator<<(std::ostream& stream, const NoteLedger::Event& event);

struct NoteEvent
{
    int sample;
    int note;
    bool on;
};

struct Rendering
{
    std::vector<NoteEvent> notes;
    int otherEvents = 0;
};

// Plays a chord held from `pressAt` to `releaseAt` through the plug-in, `total` samples in blocks
// of blockSize, and collects its MIDI output with absolute sample positions. beforeBlock, when
// given, is called with each block's first sample before the block (to move a play head).
Rendering playChord(juce::AudioPluginInstance& plugin, const std::vector<int>& chord, int pressAt, int releaseAt, int total,
                    double sampleRate, int blockSize, const std::function<void(int blockStart)>& beforeBlock = {});

// Every note-on is closed by a later note-off of its note, and no note-off comes unopened.
void expectBalanced(const Rendering& rendering);

// Message thread: deletes a hosted editor once the plug-in's windows keep their sizes and what the
// message queue holds has run. JUCE's X11 embedding posts a call into the embedding component for
// each move or resize of the plug-in's window, and a call posted just before the editor goes would
// run after it.
void closeEditor(std::unique_ptr<juce::AudioProcessorEditor>& editor);
} // namespace Kesh::Testing::Hosting
