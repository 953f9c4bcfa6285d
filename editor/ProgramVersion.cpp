/*
 * Derives both the text and the comparable version from the one build macro, so the two cannot
 * disagree.
 */
#include "editor/ProgramVersion.h"

#ifndef VELORIN_PROGRAM_VERSION
#error "VELORIN_PROGRAM_VERSION is set by the build"
#endif

namespace Kesh::GUI::Plugins::VelorinArp
{
juce::String getProgramVersionText()
{
    return VELORIN_PROGRAM_VERSION;
}

Version getProgramVersion()
{
    return Version::fromString(getProgramVersionText());
}
} // namespace Kesh::GUI::Plugins::VelorinArp
