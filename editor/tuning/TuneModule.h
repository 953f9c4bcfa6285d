#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/Pads.h"
#include "gui/widgets/Widget.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
class State;
}

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The synthesiser's reference pitch, "A = " and its number pad ("Tune", 430 to 450 Hz). The plug-in
// edition builds it but does not show it. Message thread only.
class TuneModule : public Widget
{
public:
    explicit TuneModule(Audio::Plugins::VelorinArp::State& state);

    void resized() override;

    ArpLabel caption;
    PadSliderSmallFont pad;

    static constexpr float captionHeight = 0.02f;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
