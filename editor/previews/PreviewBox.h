#pragma once

#include "editor/pianoroll/NotesDisplay.h"
#include "framework/events/Broadcaster.h"
#include "gui/scheme/SolidFill.h"
#include "gui/widgets/Widget.h"

#include <functional>

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// One pattern slot as a miniature of its notes, outlined white while it is the engine's current
// slot and lighter while the pointer is over it. A press goes to `onMouseDown`. Message thread only.
class PreviewBox : public Widget
{
public:
    explicit PreviewBox(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer);

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

    // Repaints when the flag changes.
    void setActive(bool isActive);

    // The component the pointer is over: the first mouse source that has one. Tests replace it.
    static std::function<juce::Component*()> componentUnderMouse;
    // The desktop's answer.
    static juce::Component* findComponentUnderMouse();

    static constexpr juce::uint32 backgroundColour = 0xff140a14;
    static constexpr juce::uint32 activeOutline = 0xffffffff;
    static constexpr juce::uint32 hoverOutline = 0xffc864c8;
    static constexpr juce::uint32 idleOutline = 0xff643264;
    static constexpr float outlineThickness = 2.0f;

    bool hovered = false;
    bool active = false;
    NotesDisplay display;
    std::function<void(const juce::MouseEvent&)> onMouseDown = [](const juce::MouseEvent&) {};
    Generic::SolidFill fill;

private:
    void hoverTest();

    // Declared last: unregistered before anything it reads goes.
    Events::Listener timer;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
