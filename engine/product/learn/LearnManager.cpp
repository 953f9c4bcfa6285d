/*
 * Runs one MIDI learn at a time. Arming resets the learned note and starts a poll before the audio
 * thread is allowed to capture. When the note changes, the poll runs the caller's callback and
 * posts a stop, which clears `learning` and deletes the poll. Cancelling takes the same stop path
 * directly.
 */
#include "engine/product/learn/LearnManager.h"

#include "framework/parameters/BoolFunc.h"
#include "framework/threads/Threads.h"

namespace Kesh::Midi
{
NoteLearnListener::NoteLearnListener(LearnState& stateToUse) : state(stateToUse) {}

NoteLearnListener::~NoteLearnListener()
{
    stop();
}

void NoteLearnListener::start(const CallbackFunc& onLearned)
{
    // Each start takes a new number, so a stop still queued from an earlier poll no longer
    // matches: after a second start the stop of poll 1 compares 2 with 1 and does nothing.
    const auto thisPoll = ++*generation;
    std::weak_ptr<int> token = generation;

    active = std::make_unique<AtomicListener<int>>(state.learnedNote, [this, onLearned, thisPoll, token] {
        if (state.learnedNote.load() >= 0)
            onLearned();

        // Never delete the poll from inside its own callback.
        Threads::callAsync([this, thisPoll, token] {
            // The token is locked before `this` is touched, because the listener may be gone by
            // the time the posted call runs.
            const auto alive = token.lock();
            if (alive != nullptr && *alive == thisPoll)
                stop();
        });
    });
}

void NoteLearnListener::stop()
{
    state.learning.exchange(false);
    active.reset();
}

LearnManager::LearnManager() : listener(state) {}

Parameters::Connector LearnManager::getLearnParam(int index, const CallbackFunc& onLearned)
{
    auto toggle = std::make_shared<Parameters::BoolFunc>([this, index] { return isLearning(index); },
                                                         [this, index, onLearned](bool on) {
                                                             if (on)
                                                                 arm(index, onLearned);
                                                             else
                                                                 cancel();
                                                         });
    return Parameters::Connector(std::shared_ptr<Parameters::Parameter>(std::move(toggle)));
}

void LearnManager::arm(int index, const CallbackFunc& onLearned)
{
    currentIndex = index;
    // Without this reset, learning the same note twice would go unnoticed: with 60 left from the
    // last learn, another 60 is no change to the poll.
    state.learnedNote.exchange(-1);
    // The poll starts from -1 before the audio thread may capture anything, so a note played at
    // once is never taken for the poll's starting value.
    listener.start(onLearned);
    state.learning.exchange(true);
}

void LearnManager::cancel()
{
    currentIndex = -1;
    listener.stop();
}

bool LearnManager::isLearning(int index) const
{
    // Both tests are needed: a completed learn clears `learning` but leaves `currentIndex` on its
    // pad.
    return state.learning.load() && currentIndex == index;
}
} // namespace Kesh::Midi
