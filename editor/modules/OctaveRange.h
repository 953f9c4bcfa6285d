#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/Selectors.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The lowest and highest octave of the arpeggio's note range: two selectors on the connectors the
// State's octave range hands out, which keep the minimum below the maximum. Message thread only.
class OctaveRange : public Widget
{
public:
    OctaveRange(const Parameters::Connector& minimum, const Parameters::Connector& maximum);
    ~OctaveRange() override;

    void resized() override;

    ArpLabel title;
    ArpLabel minimumCaption;
    ArpLabel maximumCaption;
    PadSelector minimumSelector;
    PadSelector maximumSelector;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
