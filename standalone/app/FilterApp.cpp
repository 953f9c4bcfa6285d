#include "standalone/app/FilterApp.h"

namespace Kesh::Standalone
{
FilterApp::FilterApp(PluginHolder::ProcessorFactory factory)
{
    holder = std::make_unique<PluginHolder>(appProperties.getUserSettings(), std::move(factory));
}

FilterApp::~FilterApp()
{
    closeWindows();
    holder.reset();
}

void FilterApp::closeWindows()
{
    // A dialog still open at the end (the settings dialog works on the holder's devices) goes
    // before the holder: left to JUCE's shutdown, it would be deleted after it.
    if (auto* modals = juce::ModalComponentManager::getInstanceWithoutCreating())
    {
        juce::Array<juce::Component::SafePointer<juce::DialogWindow>> dialogs;
        for (int i = 0; i < modals->getNumModalComponents(); ++i)
            if (auto* dialog = dynamic_cast<juce::DialogWindow*>(modals->getModalComponent(i)))
                dialogs.add(dialog);
        for (auto& dialog : dialogs)
            delete dialog.getComponent();
    }
    mainWindow.reset();
    contentView.reset();
}

void FilterApp::initialiseApplication(const juce::String&)
{
    contentView = std::make_shared<Audio::Plugin::ContentView>(*holder->getProcessor(), false);
    mainWindow.reset();
    mainWindow = std::make_unique<GUI::Standalone::Window>(*contentView, *holder);
    // Onto the desktop once, at the bounds it was built with. A window that is there while it is
    // still being sized leaves its moves queued at the window manager, and JUCE, reading the
    // geometry back while they wait, can take an early one for the user's: a small window in the
    // corner, with the editor shrunk to its minimum and that size saved.
    mainWindow->addToDesktop();
    mainWindow->setVisible(true);
}

void FilterApp::systemRequestedQuit()
{
    juce::JUCEApplicationBase::quit();
}

void FilterApp::shutdown()
{
    // The editor goes before the state is stored: a value still being typed is written as its
    // field goes, and the window's place as the window goes.
    const bool stateShown = mainWindow != nullptr;
    closeWindows();
    if (stateShown)
        holder->savePluginState();
    appProperties.saveIfNeeded();
}
} // namespace Kesh::Standalone
