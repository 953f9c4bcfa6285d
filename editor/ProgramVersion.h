#pragma once

#include "framework/versions/Version.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// The version of this build ("1.1.0"), from the project's version. Any thread.
juce::String getProgramVersionText();
Version getProgramVersion();
} // namespace Kesh::GUI::Plugins::VelorinArp
