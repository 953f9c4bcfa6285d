#pragma once

#include "framework/core/Ref.h"
#include "framework/parameters/Connector.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI
{
// A connector that asks the editor to update (the nearest UpdateContainer of the component, the
// component itself included) after each change made through it, and through every copy of it: the
// controls it is handed to keep plain copies. Nothing is updated once the component is gone or
// while it has no parent. Message thread only.
class UpdateParamConnector : public Parameters::UpdatingConnector
{
public:
    UpdateParamConnector(Ref<juce::Component> component, const Parameters::Connector& connector);
};
} // namespace Kesh::GUI
