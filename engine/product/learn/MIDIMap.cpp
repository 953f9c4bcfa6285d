/*
 * Keeps one note per pad and changes it by learning, loading or a reset to the defaults. A learned
 * note comes back through the callback given to the learn toggle, which reads it from the shared
 * learn state and hands it to `assign`.
 */
#include "engine/product/learn/MIDIMap.h"

#include "framework/reflection/Reflector.h"

#include <algorithm>

namespace Kesh::Audio::Plugins::VelorinArp
{
void Assignment::reflect(Reflector& reflector)
{
    auto value = note.load();
    Reflector::addValue(reflector, "noteNum", value);
    // A stored 200 becomes 127 and a stored -5 becomes -1.
    if (reflector.isLoading())
        note.exchange(std::clamp(value, noNote, highestNote));
}

MIDIMap::MIDIMap(Atomic<int>* requestedSlotToUse) : requestedSlot(requestedSlotToUse)
{
    resetToDefaults();
}

MIDIMap::~MIDIMap()
{
    learn.listener.stop();
}

Parameters::Connector MIDIMap::createLearnParam(int index)
{
    return learn.getLearnParam(index, [this, index] { assign(index, learn.state.learnedNote.load()); });
}

void MIDIMap::assign(int index, int note)
{
    if (index < 0 || index >= numPads || note < 0 || note > Assignment::highestNote)
        return;

    // Clearing has to come before setting, since the loop includes the target pad: if that pad
    // already holds the note, clearing last would leave it at -1.
    for (auto& pad : assignments)
        if (pad.note.load() == note)
            pad.note.exchange(Assignment::noNote);
    assignments[static_cast<size_t>(index)].note.exchange(note);
}

void MIDIMap::resetToDefaults()
{
    for (size_t i = 0; i < assignments.size(); ++i)
        assignments[i].note.exchange(defaultNotes[i]);
}
} // namespace Kesh::Audio::Plugins::VelorinArp
