#pragma once

#include "editor/mapping/MapPad.h"
#include "editor/previews/PaddedComp.h"

#include <memory>
#include <vector>

namespace Kesh::Audio::Plugins::VelorinArp
{
class MIDIMap;
}

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The eight mapping pads side by side, in slot order. Message thread only.
class MapPadRow : public Widget
{
public:
    explicit MapPadRow(Audio::Plugins::VelorinArp::MIDIMap& map);

    void resized() override;

    MapPad& getPad(int slot) const { return pads[(size_t) slot]->content; }

    static juce::Rectangle<float> padArea() { return { 0.01f, 0.01f, 0.98f, 0.98f }; }

    std::vector<std::unique_ptr<PaddedComp<MapPad>>> pads;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
