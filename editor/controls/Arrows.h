#pragma once

#include "editor/controls/ProductButtons.h"
#include "framework/parameters/Connector.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// An arrow that steps its parameter's index by one and records one undo step per click, also when
// the value did not move. It checks no range: past either end the parameter's own rule applies
// (host choices and referenced integers wrap, host integers stay at their end). It does not call
// the editor's update; the parameter's listeners carry the change further. Message thread only.
class StepArrow : public SurfaceAndPictures
{
public:
    // Steps the index and records the undo step.
    void step();

    Parameters::Connector connector;

protected:
    StepArrow(const Parameters::Connector& connector, int direction, const juce::String& undoName,
              const Buttons::ImageSet& images);

private:
    const int direction;
    const juce::String undoName;
};

// Index + 1, undo step "Next".
class NextArrowGeneric : public StepArrow
{
public:
    explicit NextArrowGeneric(const Parameters::Connector& connector);

    static Buttons::ImageSet images();
};

// Index - 1, undo step "Prev".
class PreviousArrowGeneric : public StepArrow
{
public:
    explicit PreviousArrowGeneric(const Parameters::Connector& connector);

    static Buttons::ImageSet images();
};
} // namespace Kesh::GUI::Plugins::VelorinArp
