#include "engine/sequencer/NoteEvent.h"

#include "framework/reflection/Reflector.h"

#include <cmath>

namespace Kesh::Sequencer
{
template <>
void TimedEvent<NoteEvent>::reflect(Reflector& reflector)
{
    Reflector::addValue(reflector, "enabled", enabled);
    reflector.addChild("Time", time);

    if (auto* child = Reflector::asReflector(reflector.getChild("Event")))
    {
        Reflector::addValue(*child, "noteNum", event.noteNum);
        Reflector::addValue(*child, "velocity", event.velocity);
        Reflector::addValue(*child, "channel", event.channel);
    }

    // A text such as "nan" or "inf" reads as a number that no later step can place or play.
    if (reflector.isLoading())
    {
        if (! std::isfinite(time.start))
            time.start = 0.0;
        if (! std::isfinite(time.length))
            time.length = 0.0;
        if (! std::isfinite(event.velocity))
            event.velocity = NoteEvent {}.velocity;
    }
}
} // namespace Kesh::Sequencer
