/*
 * Moves finished chord maps from the audio thread's ring into the editor's own copy, with a
 * counter change as the signal that wakes the editor's side.
 */
#include "engine/product/ui/GUIMapping.h"

#include <algorithm>

namespace Kesh::Audio::Plugins::VelorinArp
{
GUIMapping::GUIMapping() : counterListener(counter, [this] { listener(); })
{
    chord.reserve(128);
}

void GUIMapping::publish() noexcept
{
    // Publishing before counting means that the tick which sees the new count finds the entry
    // ready.
    ring.publish();
    counter.fetch_add(1);
}

void GUIMapping::listener()
{
    const auto* entry = ring.take();
    if (entry == nullptr)
        return;

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& from = entry->rows[i];
        auto& to = rows[i];
        to.count = std::clamp(from.count, 0, ChordRow::maxNotes);
        std::copy(from.notes, from.notes + to.count, to.notes);
    }
    range = entry->range;
    chord = entry->chord;

    broadcaster.call();
}
} // namespace Kesh::Audio::Plugins::VelorinArp
