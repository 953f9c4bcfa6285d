/*
 * Lets every clip append to the same output, so sorting and cutting wait until all are in. The
 * length comes from the pattern's own duration, not from the clips.
 */
#include "engine/sequencer/modifiers/Pattern.h"

#include "engine/sequencer/modifiers/NodeList.h"

namespace Kesh::Sequencer::Modifiers
{
Pattern::Pattern()
{
    makePlayHead(playHead);
}

void Pattern::process(NoteEvents& out)
{
    for (auto& clip : clips)
        clip.process(out);

    const auto length = duration.getLength();
    out.start = 0.0;
    out.length = length;
    out.playHeads.push_back({ 0.0, length, playHead, true });
    sortEvents(out);
    // With a duration of 4 beats, notes of a clip placed at beat 5 go here.
    eraseRange(out, { 0.0, length });
}

void Pattern::reflect(Reflector& reflector)
{
    reflector.addChild("Clips", NodeList(clips, "TimedClip"));
    reflector.addChild("Duration", duration);
}
} // namespace Kesh::Sequencer::Modifiers
