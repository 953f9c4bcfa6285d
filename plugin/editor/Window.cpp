/*
 * Shows the content view in a document window that does not own it.
 */
#include "plugin/editor/Window.h"

#include "framework/threads/Threads.h"

namespace Kesh::Audio::Plugin
{
Window::Window(const juce::String& title, juce::Colour background, int buttons, juce::AudioProcessor& processor,
               bool forceGeneric)
    : juce::DocumentWindow(title, background, buttons), view(processor, forceGeneric)
{
    setContentNonOwned(&view, true);
}

Window::~Window()
{
    // The view is a member and is destroyed before the DocumentWindow base, so the base has to let
    // go of it here.
    clearContentComponent();
}

void Window::closeButtonPressed()
{
    Threads::callAsync(onClose);
}
} // namespace Kesh::Audio::Plugin
