// The plug-in's entry point: JUCE's LV2 and VST3 wrappers call createPluginFilter for every
// instance the host makes.

#include "targets/plugin/Deliverable.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Kesh::Targets::Deliverable();
}
