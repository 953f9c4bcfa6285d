/*
 * Sets up a top-level window that is not yet on the desktop and turns its close button into a quit
 * request.
 */
#include "gui/windows/DefaultWindow.h"

namespace Kesh::GUI
{
DefaultWindow::DefaultWindow(const juce::String& title)
    : juce::DocumentWindow(title,
                           juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
                           juce::DocumentWindow::allButtons,
                           false)
{
    setUsingNativeTitleBar(true);
}

void DefaultWindow::closeButtonPressed()
{
    // Null when no JUCEApplication is running; closing then does nothing.
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}
} // namespace Kesh::GUI
