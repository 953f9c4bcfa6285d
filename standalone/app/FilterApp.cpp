#include "standalone/app/FilterApp.h"

namespace Kesh::Standalone
{
FilterApp::FilterApp(PluginHolder::ProcessorFactory factory)
{
    holder = std::make_unique<PluginHolder>(appProperties.getUserSettings(), std::move(factory));
}

FilterApp::~FilterApp()
{
    mainWindow.reset();
    contentView.reset();
    holder.reset();
}

void FilterApp::initialiseApplication(const juce::String&)
{
    contentView = std::make_shared<Audio::Plugin::ContentView>(*holder->getProcessor(), false);
    mainWindow.reset();
    mainWindow = std::make_unique<GUI::Standalone::Window>(*contentView, *holder);
    mainWindow->setVisible(true);
}

void FilterApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        holder->savePluginState();
    juce::JUCEApplicationBase::quit();
}

void FilterApp::shutdown()
{
    appProperties.saveIfNeeded();
}
} // namespace Kesh::Standalone
