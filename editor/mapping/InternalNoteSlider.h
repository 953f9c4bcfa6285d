#pragma once

#include "gui/labels/ParamValue.h"
#include "gui/sliders/TransparentSlider.h"
#include "gui/sliders/UpdateParamConnector.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// The drag surface of a mapping note: the note as text (a name or a number, "--" for none) under an
// invisible slider from -1 to 127; a double-click opens a typing field over the text. Message
// thread only.
class InternalNoteSlider : public Widget
{
public:
    explicit InternalNoteSlider(const Parameters::Connector& connector);
    ~InternalNoteSlider() override;

    // Heard from the slider.
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void resized() override;

    static constexpr float textHeight = 0.025f;

    UpdateParamConnector connector;
    TransparentSlider slider;
    Labels::Bpm label;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
