#pragma once

#include "framework/parameters/Connector.h"

#include <juce_core/juce_core.h>

namespace Kesh::GUI::Plugins::VelorinArp
{
// What the panels hand to most product controls: the parameter and a caption. The controls copy
// the connector (sharing the parameter's ownership) and keep the caption, but draw none: visible
// captions are ArpLabels of their own.
struct LabelledConnector
{
    Parameters::Connector connector;
    juce::String caption;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
