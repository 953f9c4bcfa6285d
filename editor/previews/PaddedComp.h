#pragma once

#include "gui/widgets/PadderComp.h"
#include "plugin/editor/Utils.h"

#include <utility>

namespace Kesh::GUI
{
// A component held at a fixed rectangle inside a margin: `content` sits at `relative` (fractions of
// this component's size). Clicks pass through to the content. Message thread only.
template <typename T>
class PaddedComp : public juce::Component
{
public:
    template <typename... Args>
    explicit PaddedComp(juce::Rectangle<float> relative, Args&&... args)
        : content(std::forward<Args>(args)...), padder(content, relative)
    {
        setInterceptsMouseClicks(false, true);
        addAndMakeVisible(padder);
    }

    void resized() override { Utils::setRelativeBounds(padder, { 0.0f, 0.0f, 1.0f, 1.0f }); }

    T content;
    PadderComp padder;
};
} // namespace Kesh::GUI
