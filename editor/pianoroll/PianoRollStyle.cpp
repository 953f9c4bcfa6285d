#include "editor/pianoroll/PianoRollStyle.h"

#include "gui/utils/TextLine.h"

namespace Kesh::GUI::Plugins::VelorinArp::Style
{
float cornerRadius(const juce::Component& component)
{
    return 0.005f * static_cast<float>(Utils::getReferenceWidth(component));
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Style
