/*
 * Makes one padded MapPad for each assignment of the map, in index order, and shares the row's
 * width equally among them.
 */
#include "editor/mapping/MapPadRow.h"

#include "engine/product/learn/MIDIMap.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
MapPadRow::MapPadRow(Audio::Plugins::VelorinArp::MIDIMap& map)
{
    for (int i = 0; i < (int) map.assignments.size(); ++i)
    {
        // The pad refers to the note inside the map, so the map must outlive the row.
        auto pad = std::make_unique<PaddedComp<MapPad>>(padArea(), i, map.assignments[(size_t) i].note,
                                                        map.createLearnParam(i));
        addAndMakeVisible(*pad);
        pads.push_back(std::move(pad));
    }
}

void MapPadRow::resized()
{
    // An empty row skips the division by zero. With eight pads each is 0.125 wide and the fourth
    // starts at 0.375.
    const auto width = pads.empty() ? 0.0f : 1.0f / (float) pads.size();
    auto x = 0.0f;
    for (auto& pad : pads)
    {
        Utils::setRelativeBounds(*pad, { x, 0.0f, width, 1.0f });
        x += width;
    }
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
