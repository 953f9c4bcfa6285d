/*
 * Builds the tempo control from two stacked children that share one connector, and replaces two of
 * the label's functions to limit what can be typed and shown.
 */
#include "gui/sliders/BpmSlider.h"

#include "gui/utils/FillChildren.h"

namespace Kesh::GUI::Sliders
{
namespace
{
constexpr float textHeight = 0.025f;
constexpr int maxDigits = 3;
} // namespace

BpmSlider::BpmSlider(const Parameters::Connector& connectorToUse)
    : connector(this, connectorToUse), slider(connector), label(connector)
{
    label.fontHeight = textHeight;
    label.colour = juce::Colours::white;
    slider.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    // The slider receives the mouse itself and JUCE doesn't pass a child's events up, so listening
    // is what brings its double-clicks to mouseDoubleClick.
    slider.addMouseListener(this, true);

    label.createEditorFunc = [this] {
        auto editor = std::make_unique<StringEditor>();
        editor->setFont(label.font);
        editor->setInputRestrictions(maxDigits, "0123456789");
        return editor;
    };
    // The whole number the parameter's text starts with ("120.5 BPM" shows 120; no number, 0).
    label.getTextFunc = [this](float) { return juce::String(connector.getCurrentText().getIntValue()); };
    label.refresh();

    // Later children lie in front, so the number is drawn over the slider.
    addAndMakeVisible(slider);
    addAndMakeVisible(label);
}

void BpmSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    label.showTextEditor();
}

void BpmSlider::resized()
{
    Utils::fillWithChildren(*this);
}
} // namespace Kesh::GUI::Sliders
