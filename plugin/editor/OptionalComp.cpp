#include "plugin/editor/OptionalComp.h"

namespace Kesh::GUI
{
OptionalComp::~OptionalComp() = default;

void OptionalComp::setContent(std::unique_ptr<juce::Component> newContent)
{
    auto old = std::move(content);
    content = std::move(newContent);
    compChanged();
    // Removed only now, so the slot is never seen empty while it is being refilled.
    if (old != nullptr)
        removeChildComponent(old.get());
}

void OptionalComp::resized()
{
    if (content != nullptr)
        content->setBounds(getLocalBounds());
}

void OptionalComp::compChanged()
{
    if (content == nullptr)
        return;

    addAndMakeVisible(*content);
    resized();
}
} // namespace Kesh::GUI
