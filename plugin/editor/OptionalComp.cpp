/*
 * Owns at most one child: setContent swaps it, then compChanged shows the new one and lays it out.
 */
#include "plugin/editor/OptionalComp.h"

#include "plugin/editor/Utils.h"

namespace Kesh::GUI
{
OptionalComp::OptionalComp()
{
    setInterceptsMouseClicks(false, true);
}

OptionalComp::~OptionalComp() = default;

void OptionalComp::setContent(std::unique_ptr<juce::Component> newContent)
{
    content.reset();
    content = std::move(newContent);
    compChanged();
}

void OptionalComp::resized()
{
    if (content != nullptr)
        Utils::setRelativeBounds(*content, { 0.0f, 0.0f, 1.0f, 1.0f });
}

void OptionalComp::compChanged()
{
    if (content != nullptr)
        addAndMakeVisible(*content);
    // Called directly, because new content leaves the slot's own size unchanged and so triggers no
    // resize.
    resized();
}
} // namespace Kesh::GUI
