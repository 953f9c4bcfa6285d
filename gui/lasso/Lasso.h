#pragma once

#include "framework/core/CallbackFunc.h"
#include "gui/widgets/Widget.h"
#include "plugin/editor/OptionalComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Rubber-band selection over the selectable descendants of a component. Whether a press starts it
// and what the flags mean for the selection is the owner's business. Message thread only.
namespace Kesh::GUI::Lasso
{
// Mixed into a selectable component.
class Interface
{
public:
    virtual ~Interface() = default;

    // Called after a lasso changed `inLasso`.
    virtual void lassoChanged() {}

    bool inLasso = false;
};

// The translucent rectangle shown during a gesture.
class Rect : public Widget
{
public:
    static constexpr juce::uint32 fillColour = 0x1affffff;
    static constexpr juce::uint32 outlineColour = 0x80be64b4;
    static constexpr float outlineThickness = 2.0f;

    void paint(juce::Graphics& g) override;
};

// Runs the gesture over its parent. The owner gives it exactly the parent's local bounds, calls
// start from its mouseDown on empty space, and may call stop early; drags and the release arrive
// as mouse events of the parent while a gesture runs. It takes no clicks.
class Display : public Widget
{
public:
    Display();
    ~Display() override;

    // Begins a gesture at the current mouse position.
    void start();
    // Ends a gesture: stops listening to the parent and removes the rectangle.
    void stop();

    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    // The default selection pass: every selectable descendant of the parent learns whether the
    // rectangle overlaps it (selectables' own children are not visited).
    void updateSelection();

    juce::Point<int> anchor;
    OptionalComp holder;
    // Run after every change of the rectangle; the selection pass unless the owner replaces it.
    CallbackFunc update;

private:
    void visit(juce::Component& component, juce::Rectangle<float> area);

    bool listening = false;
};
} // namespace Kesh::GUI::Lasso
