/*
 * Passes a watched text to setText through a polling listener.
 */
#include "gui/labels/DynamicLabel.h"

namespace Kesh::GUI
{
DynamicLabel::DynamicLabel(const juce::String& watchedText)
    : watched(&watchedText), textListener(watchedText, [this] { setText(*watched); }, true)
{
}

// keptText is declared before the other two members, so it is filled before they read it.
DynamicLabel::DynamicLabel(std::shared_ptr<const juce::String> watchedText)
    : keptText(std::move(watchedText)), watched(keptText.get()), textListener(*watched, [this] { setText(*watched); }, true)
{
}
} // namespace Kesh::GUI
