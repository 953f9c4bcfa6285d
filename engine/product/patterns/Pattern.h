#pragma once

#include "engine/sequencer/modifiers/MusicalTime.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "framework/core/Ref.h"

namespace juce
{
class Component;
}

namespace Kesh
{
class Reflector;
}

namespace Kesh::Audio::Plugins::VelorinArp
{
// One product pattern: the pulses the user draws over a length in bars. Message thread only.
class Pattern
{
public:
    // One bar 4/4, `multiply` off, a default step-pulse sequencer.
    Pattern() = default;

    // The content of `source` (bars with their change handler, `multiply`, the sequencer's fields
    // and pulses); this pattern keeps its broadcasters and gets a play head of its own, also when
    // `source` is itself. Announces nothing.
    void copyFrom(const Pattern& source);

    // The length the pattern plays, in beats: the bars' length, times the sequencer's grid when
    // `multiply` is on. 0 without bars.
    double getLength() const;

    // "Pattern" → {"name", the sequencer's keys}, "Multiply", "Time". Loading drops every pulse whose
    // pitch row lies outside the rows the piano roll shows (58 to 69) and then, if it dropped any,
    // calls the sequencer's broadcaster.
    void reflect(Reflector& reflector);

    // The pitch rows a stored pulse may use.
    static constexpr int lowestRow = 58;
    static constexpr int highestRow = 69;

    // The process-wide pattern clipboard, created on first use (from any thread) and deleted when JUCE
    // shuts down. It survives preset changes and is shared by every editor and state; never saved.
    static Pattern* getClipboard();
    // Message thread. No announcement, no undo step.
    static void copyToClipboard(const Pattern& source);
    // Message thread: copies the clipboard into `target`, calls the target sequencer's broadcaster,
    // then commits the edit "Paste" from `origin`: the editor's update step (which rebuilds the
    // playback slots) and one undo step.
    static void pasteFromClipboard(Pattern& target, Ref<juce::Component> origin);

    Sequencer::Modifiers::MusicalTime time;
    bool multiply = false;
    Sequencer::Modifiers::StepPulseSequencer sequencer;
};
} // namespace Kesh::Audio::Plugins::VelorinArp
