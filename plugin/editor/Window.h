#pragma once

#include "framework/core/CallbackFunc.h"
#include "plugin/editor/ContentView.h"
#include "plugin/editor/EwmhTitle.h"

#include <memory>

namespace Kesh::Audio::Plugin
{
// A document window showing a processor's editor through a content view. Message thread only.
class Window : public juce::DocumentWindow
{
public:
    Window(const juce::String& title, juce::Colour background, int buttons, juce::AudioProcessor& processor,
           bool forceGeneric);
    ~Window() override;

    // Posts onClose to the message thread.
    void closeButtonPressed() override;

    // What the close button does; nothing by default.
    CallbackFunc onClose;
    ContentView view;

private:
    EwmhTitle ewmhTitle { *this };
};

// The developer window with the generic editor.
class GenericWindow : public Window
{
public:
    using Window::Window;
};

// Holds the developer window of an editor shell, if the developer switch opened one.
class GenericDebugWindow
{
public:
    std::unique_ptr<GenericWindow> window;
};
} // namespace Kesh::Audio::Plugin
