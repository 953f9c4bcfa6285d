#pragma once

#include "framework/events/ValueListener.h"
#include "gui/labels/CustomLabel.h"

#include <memory>

namespace Kesh::GUI
{
// A label that follows a text kept elsewhere (a preset's name) by polling it on the shared 10 ms
// tick, so it shows any change within one tick and repaints only on a change. Message thread only.
class DynamicLabel : public CustomLabel
{
public:
    // The text's owner must outlive the label.
    explicit DynamicLabel(const juce::String& watched);
    // The label keeps the text alive itself, for texts whose owner may go first.
    explicit DynamicLabel(std::shared_ptr<const juce::String> watched);

private:
    std::shared_ptr<const juce::String> keptText;
    const juce::String* watched;
    Events::ValueListenerDetails::Listener<juce::String> textListener;
};
} // namespace Kesh::GUI
