/*
 * Builds the reference-pitch caption and the pad bound to the tune parameter, and places each by a
 * named layout element.
 */
#include "editor/tuning/TuneModule.h"

#include "engine/product/state/State.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
TuneModule::TuneModule(Audio::Plugins::VelorinArp::State& state)
    : caption("A = "), pad({ Parameters::Connector(state.params.tune), "Label" })
{
    addAndMakeVisible(pad);
    addAndMakeVisible(caption);
    caption.fontHeight = captionHeight;
    // Repaints because the font height was set after construction.
    caption.repaint();
}

void TuneModule::resized()
{
    placeElement(pad, "Tune");
    placeElement(caption, "TuneText");
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
