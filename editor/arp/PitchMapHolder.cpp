/*
 * Stretches one inner slot over the whole component; the mapping is kept by reference and must
 * outlive it.
 */
#include "editor/arp/PitchMapHolder.h"

#include "engine/product/ui/GUIMapping.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
PitchMapHolder::PitchMapHolder(Audio::Plugins::VelorinArp::GUIMapping& mappingToUse) : mapping(mappingToUse)
{
    addAndMakeVisible(holder);
}

void PitchMapHolder::resized()
{
    Utils::setRelativeBounds(holder, { 0.0f, 0.0f, 1.0f, 1.0f });
}
} // namespace Kesh::GUI::Plugins::VelorinArp
