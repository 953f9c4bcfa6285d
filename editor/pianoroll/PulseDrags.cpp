/*
 * Computes where a dragged pulse lands for each of the three drag modes, and the velocity for a
 * velocity drag. The functions keep no state: each takes the pulse as it was at the press and the
 * whole distance since then, so rounding and clamping do not build up over a gesture. Passing in
 * an already moved pulse would apply the distance twice.
 */
#include "editor/pianoroll/PulseDrags.h"

#include "editor/pianoroll/PatternCoordinates.h"

#include <algorithm>
#include <cmath>

namespace Kesh::GUI::Plugins::VelorinArp::PulseDrags
{
namespace
{
// The shortest pulse a drag leaves without snapping.
constexpr double minimumLength = 0.01;

// With 16 cells, 0.3 becomes 4.8, rounds to 5 and gives 0.3125.
double snapToGrid(double position, double cells)
{
    // std::round rounds halves away from zero.
    return std::round(position * cells) / cells;
}
} // namespace

Placement moveBody(const Pulse& from, const Drag& drag)
{
    const auto s0 = from.time.start;
    const auto l0 = from.time.length;
    const auto cells = static_cast<double>(std::max(1, drag.grid));

    auto start = s0 + drag.fx;
    auto length = l0;
    if (drag.snap)
    {
        start = snapToGrid(start, cells);
        // A snapped drag past the left edge keeps the pulse's length, up to the whole pattern,
        // whereas an unsnapped one shortens it below. On the right the start stops at the last
        // cell, 0.75 with four cells.
        if (start < 0.0)
        {
            start = 0.0;
            length = std::min(l0, 1.0);
        }
        else
            start = std::min(start, 1.0 - 1.0 / cells);
    }

    if (start >= 0.0 && start + length > 1.0)
    {
        if (start >= 1.0)
        {
            start = 0.99;
            length = minimumLength;
        }
        else
            length = 1.0 - start;
    }
    else if (start < 0.0)
    {
        // Past the left edge the end stays where it was.
        length = std::min(std::max(l0 + start, minimumLength), 1.0);
        // Reset only after the length has used the negative start: a start of -0.1 with length 0.3
        // leaves 0.2.
        start = 0.0;
    }

    const auto rows = static_cast<int>(std::lround(drag.fy * Coordinates::numRows));
    const auto row = std::clamp(from.event.noteNum + rows, Coordinates::bottomRow, Coordinates::topRow);
    return { { start, length }, row };
}

Placement moveEnd(const Pulse& from, const Drag& drag)
{
    const auto s0 = from.time.start;
    auto end = s0 + from.time.length + drag.fx;
    if (end < s0 + minimumLength)
        end = s0 + minimumLength;
    else if (end > 1.0)
        end = 1.0;

    auto length = std::max(end - s0, 0.0);
    if (drag.snap)
    {
        const auto cells = static_cast<double>(std::max(1, drag.grid));
        const auto step = 1.0 / cells;
        // The end is compared with the snapped start, though the pulse keeps its real one. With
        // four cells, a start of 0.3 snaps to 0.25; an end of 0.35 also snaps to 0.25, so it is
        // pushed to 0.5 and the length is 0.2.
        const auto snappedStart = std::clamp(snapToGrid(s0, cells), 0.0, 1.0 - step);
        end = snapToGrid(end, cells);
        if (! (end > snappedStart))
            end = snappedStart + step;
        length = std::max(std::max(end, snappedStart) - s0, 0.0);
    }
    return { { s0, length }, from.event.noteNum };
}

Placement moveStart(const Pulse& from, const Drag& drag)
{
    const auto end = from.time.start + from.time.length;
    const auto start = std::clamp(from.time.start + drag.fx, 0.0, 1.0);
    const auto length = end - start;

    if (! drag.snap)
    {
        // Dragging the start past the end pins it just before the end: with the end at 0.5 and the
        // start dragged to 0.6, the result is 0.49 with length 0.01.
        const auto newStart = length < minimumLength ? std::clamp(end - minimumLength, 0.0, 1.0) : start;
        return { { newStart, std::max(length, minimumLength) }, from.event.noteNum };
    }

    const auto cells = static_cast<double>(std::max(1, drag.grid));
    const auto step = 1.0 / cells;
    const auto candidate = std::clamp(length < step ? end - step : start, 0.0, 1.0);
    const auto snappedStart = std::clamp(snapToGrid(candidate, cells), 0.0, 1.0 - step);
    // This gives back the old end, unless the pulse ends less than one step into the pattern; then
    // the end becomes one step. With four cells, a pulse from 0.3 to 0.8 dragged by 0.1 has
    // candidate 0.4, which snaps to 0.5, and its end stays at 0.8, so the length is 0.3.
    const auto newEnd = std::max(length, step) + candidate;
    if (newEnd - snappedStart < 0.0)
        return { { newEnd, 0.0 }, from.event.noteNum };
    return { { snappedStart, newEnd - snappedStart }, from.event.noteNum };
}

Placement apply(int mode, const Pulse& from, const Drag& drag)
{
    switch (mode)
    {
        case leftHandle: return moveStart(from, drag);
        case rightHandle: return moveEnd(from, drag);
        default: return moveBody(from, drag);
    }
}

float dragVelocity(float from, double fy)
{
    // Dragging the full height covers the whole range; from 0.3, a quarter of the height upwards
    // gives 0.55.
    return std::clamp(from + static_cast<float>(fy), 0.0f, 1.0f);
}
} // namespace Kesh::GUI::Plugins::VelorinArp::PulseDrags
