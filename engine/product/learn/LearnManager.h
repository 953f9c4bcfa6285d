#pragma once

#include "framework/core/Atomic.h"
#include "framework/core/CallbackFunc.h"
#include "framework/events/AtomicListener.h"
#include "framework/parameters/Connector.h"

#include <memory>

namespace Kesh::Midi
{
// The two values MIDI learn shares with the audio thread. The message thread arms and disarms; the
// audio thread, while `learning` is true, stores the first note-on it sees into `learnedNote` and
// then false into `learning` (two atomic stores, in that order) and discards the block's input.
struct LearnState
{
    Atomic<bool> learning { false };
    // -1 when none.
    Atomic<int> learnedNote { -1 };
};

// Brings a captured note back to the message thread: a poll of `learnedNote` on the shared 10 ms
// tick that calls back once, on the first tick after the note changed. Message thread only.
class NoteLearnListener
{
public:
    explicit NoteLearnListener(LearnState& stateToUse);
    ~NoteLearnListener();

    NoteLearnListener(const NoteLearnListener&) = delete;
    NoteLearnListener& operator=(const NoteLearnListener&) = delete;

    // Replaces the active poll (deleting it) with one that, on a change of `learnedNote`, calls
    // `onLearned` when the note is 0 or more and in every case posts a `stop`, so that the poll is
    // deleted after its callback returned. The poll starts from the current value of `learnedNote`.
    void start(const CallbackFunc& onLearned);
    // `learning` := false, and the active poll is deleted.
    void stop();

    bool isPolling() const { return active != nullptr; }

private:
    LearnState& state;
    std::unique_ptr<AtomicListener<int>> active;
    // Which poll a posted stop belongs to: one posted by a finished learn must not end a learn armed
    // after it. The token expires with this object, so a stop posted before the owner died does
    // nothing.
    std::shared_ptr<int> generation = std::make_shared<int>(0);
};

// Arms and cancels MIDI learn for one pad at a time. Message thread, apart from the two atomics of
// `state` (see LearnState).
class LearnManager
{
public:
    LearnManager();

    LearnManager(const LearnManager&) = delete;
    LearnManager& operator=(const LearnManager&) = delete;

    // A learn toggle for pad `index`: reads on while learning is armed for that pad; on arms it
    // (moving the armed state from any other pad), off cancels learning whichever pad armed it.
    // `onLearned` runs on the message thread once a note was captured for this pad.
    Parameters::Connector getLearnParam(int index, const CallbackFunc& onLearned);

    void arm(int index, const CallbackFunc& onLearned);
    void cancel();
    bool isLearning(int index) const;

    // The pad that is learning, -1 when none; keeps its last pad after a completed learn.
    int currentIndex = -1;
    LearnState state;
    // Declared last: stopped (and its poll deleted) before the state it watches goes.
    NoteLearnListener listener;
};
} // namespace Kesh::Midi
