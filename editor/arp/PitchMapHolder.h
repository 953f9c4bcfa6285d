#pragma once

#include "gui/widgets/Widget.h"
#include "plugin/editor/OptionalComp.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
class GUIMapping;
}

namespace Kesh::GUI::Plugins::VelorinArp
{
// The slot of the pitch-row column beside the piano roll, rebuilt from the chord map. Message
// thread only.
class PitchMapHolder : public Widget
{
public:
    explicit PitchMapHolder(Audio::Plugins::VelorinArp::GUIMapping& mapping);

    void resized() override;

    Audio::Plugins::VelorinArp::GUIMapping& mapping;
    OptionalComp holder;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
