#include "standalone/window/Window.h"

#include "framework/appfunctions/Manager.h"
#include "framework/files/DevFlags.h"
#include "gui/meters/CPUMeterDisplay.h"
#include "gui/windows/DefaultWindow.h"
#include "standalone/app/SettingsFiles.h"
#include "standalone/settings/AudioSettingsDialog.h"
#include "standalone/window/StateFiles.h"
#include "standalone/window/WindowManager.h"

namespace Kesh::GUI::Standalone
{
namespace
{
constexpr const char* title = "Velorin-arp";
const juce::Colour background { 0xff282858 };
constexpr int unsetPosition = -100;
} // namespace

std::optional<juce::Point<int>> WindowBase::savedPosition(juce::PropertySet& settings)
{
    const auto x = settings.getIntValue(Kesh::Standalone::SettingsKeys::windowX, unsetPosition);
    const auto y = settings.getIntValue(Kesh::Standalone::SettingsKeys::windowY, unsetPosition);
    if (x < unsetPosition || y == unsetPosition)
        return std::nullopt;
    return juce::Point<int> { x, y };
}

WindowBase::WindowBase(juce::Component& contentToShow, Kesh::Standalone::PluginInterface& pluginToUse)
    : juce::DocumentWindow(title, background, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false),
      hasBeenShown(WindowManager::hasShown),
      content(contentToShow),
      plugin(pluginToUse)
{
    if (DevFlags::isSet(DevFlags::cpuMeterFile))
        cpuMeterWindow = std::make_unique<DefaultOwningWindow<CPUMeterDisplay>>(title, plugin.getLoadMeasurer());

    // When the window gains the focus (opened, activated again) JUCE hands it to the window itself
    // if that wants it, else to the first component inside that does: the editor's main
    // component, whose keys then work without a click.
    setWantsKeyboardFocus(false);

    setUsingNativeTitleBar(false);
    setTitleBarButtonsRequired(juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
    setContentNonOwned(&content, true);

    if (const auto position = savedPosition(plugin.getSettings()))
        setBoundsConstrained({ position->x, position->y, getWidth(), getHeight() });
    else
        centreWithSize(getWidth(), getHeight());

    if (auto* processor = plugin.getProcessor())
    {
        const juce::ScopedLock lock(processor->getCallbackLock());
        if (auto* editor = processor->getActiveEditor())
            setResizable(editor->isResizable(), false);
    }

    placement = getPosition();
}

WindowBase::~WindowBase()
{
    Helpers::saveWindowPosition(plugin.getSettings(), { getX(), getY() });
    clearContentComponent();
    cpuMeterWindow.reset();
}

void WindowBase::closeButtonPressed()
{
    plugin.savePluginState();
    juce::JUCEApplicationBase::quit();
}

void WindowBase::moved()
{
    juce::DocumentWindow::moved();
    keepPlacement();
}

void WindowBase::broughtToFront()
{
    juce::DocumentWindow::broughtToFront();
    keepPlacement();
}

void WindowBase::keepPlacement()
{
    if (! placement)
        return;

    // JUCE reads the window's place back while the window manager reparents it into its frame;
    // until the frame is moved, that is the frame's corner (0, 0 with openbox), which JUCE's first
    // paint then makes real. Before the window is shown nothing else moves it, and the user can
    // only drag a window that is.
    if (getPosition() != *placement && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        setTopLeftPosition(*placement);

    if (hasBeenShown(*this))
        placement.reset();
}

Window::Window(juce::Component& contentToShow, Kesh::Standalone::PluginInterface& pluginToUse)
    : WindowBase(contentToShow, pluginToUse)
{
    AppFunctions::Manager::getInstance()[AppFunctions::showPluginAudioSettings] = [this]
    { Helpers::showAudioSettingsDialog(plugin, &content); };

    juce::Component::addAndMakeVisible(optionsButton);
    // Nor does the button, the first component of the window: JUCE would hand it the focus, and
    // one that a click gave it would come back to it whenever the window is activated again.
    optionsButton.setWantsKeyboardFocus(false);
    optionsButton.onClick = [this] { Helpers::showOptionsMenu(plugin, content); };
    optionsButton.setTriggeredOnMouseDown(true);
    resized();
}

Window::~Window()
{
    // The registered function reaches this window; it must not outlive it.
    AppFunctions::Manager::getInstance()[AppFunctions::showPluginAudioSettings] = CallbackFunc {};
}

void Window::resized()
{
    juce::DocumentWindow::resized();
    optionsButton.setBounds(8, 6, 60, juce::jmax(0, getTitleBarHeight() - 8));
}
} // namespace Kesh::GUI::Standalone
