#pragma once

#include "framework/core/Dimensions.h"
#include "framework/events/Broadcaster.h"
#include "framework/events/ValueListener.h"
#include "framework/undo/Interface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Kesh::Presets
{
class Screen;
}

namespace Kesh::Audio::Plugin
{
class CornerLnF;
class GenericDebugWindow;
class StateBase;

// The shell around a processor's editor. It sizes itself from the state's screen record and writes
// every new size back there, so the size travels with the host state; it owns the undo history the
// editor's controls find through Undo::Holder; with the developer switch "Generic.txt" it also
// opens a window with the generic editor; and in a host it passes the keys the editor does not use
// on to the host's window (HostKeys). Message thread only.
class Editor : public juce::AudioProcessorEditor, public Undo::Holder, public juce::ComponentListener
{
public:
    explicit Editor(juce::AudioProcessor& processor);
    ~Editor() override;

    // The screen set-up of a new editor: resizability, the stored size (at once and on every later
    // change) and the hidden corner.
    void initScreen(Presets::Screen& screen);
    // Makes the constrainer follow the screen's aspect ratio and its minimum and maximum sizes.
    void applySizeLimits(Presets::Screen& screen);

    // Tells the screen when the display's pixel scale changed; fills the editor black.
    void paint(juce::Graphics& g) override;
    // Keeps a resize within the limits and stores the size in the screen.
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged(juce::Component& component) override;

    // Reached by the key presses nothing inside the editor used. In a plug-in they go on to the
    // host's window, so that the host's shortcuts work while the editor has the focus; not while
    // a text field has it, whose typing stays in the editor. True when the host got the key.
    bool keyPressed(const juce::KeyPress& key) override;
    void parentHierarchyChanged() override;

    Undo::Interface& getInterface() override;

    // The state of the processor; null for a processor without one.
    StateBase* getState() const { return state; }
    // The developer window with the generic editor; null unless the switch was on.
    juce::DocumentWindow* getDebugWindow() const;

    juce::ComponentBoundsConstrainer constrainer;

protected:
    juce::AudioProcessor& processor;
    StateBase* state = nullptr;

private:
    // Takes the screen's stored size kept to the constrainer's limits, or its default size while
    // none is stored; the size taken is stored.
    void restoreSize();

    std::unique_ptr<Events::ValueListenerDetails::Listener<Dimensions<int>>> sizeListener;
    std::unique_ptr<Undo::Interface> undo;
    // Every recorded edit, undo and redo is a change of the state the host saves.
    Events::Listener undoListener;
    std::unique_ptr<CornerLnF> cornerLookAndFeel;
    std::unique_ptr<GenericDebugWindow> debugWindow;
    // Whether this editor is a plug-in's, inside a host's window.
    const bool inHost;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Editor)
};
} // namespace Kesh::Audio::Plugin
