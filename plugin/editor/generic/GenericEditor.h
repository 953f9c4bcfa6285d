#pragma once

#include "plugin/editor/generic/ParamDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// An editor for any processor: every automatable parameter as a 100 x 100 cell of a grid that
// scrolls vertically. Message thread only.
namespace Kesh::GUI::GenericEditor
{
// The grid: as many columns of 100 pixels as fit, at least one.
class ParametersPanel : public juce::Component
{
public:
    explicit ParametersPanel(juce::AudioProcessor& processor);

    void resized() override;

    static constexpr int cellSize = 100;
    static int columnsFor(int width);

    // One cell per automatable parameter, in the processor's order.
    std::vector<std::unique_ptr<Parameter>> rows;
};

class ScrollableParameters : public juce::Component
{
public:
    explicit ScrollableParameters(juce::AudioProcessor& processor);

    // The panel takes this width and the height of all its rows.
    void resized() override;

    ParametersPanel& getPanel() const { return *panel; }

    juce::Viewport viewport;

private:
    // Owned by the viewport.
    ParametersPanel* panel;
};

class Editor : public juce::AudioProcessorEditor
{
public:
    explicit Editor(juce::AudioProcessor& processor);
    ~Editor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    ScrollableParameters parameters;
};
} // namespace Kesh::GUI::GenericEditor
