#pragma once

#include "plugin/editor/ContentView.h"
#include "standalone/app/DefaultApp.h"
#include "standalone/app/SettingsFiles.h"
#include "standalone/holder/PluginHolder.h"
#include "standalone/window/Window.h"

#include <memory>

namespace Kesh::Standalone
{
// The application object of Velorin-Arp. Its construction opens the settings and builds the plug-in
// holder (the audio device may run from then on); the start hook builds the content view with the
// product editor and the main window. Shutdown closes the dialogs, the window and the content, then
// stores the processor state and writes the settings; the holder goes last. Message thread.
class FilterApp : public DefaultApp
{
public:
    explicit FilterApp(PluginHolder::ProcessorFactory factory);
    ~FilterApp() override;

    void shutdown() override;
    void systemRequestedQuit() override;
    void initialiseApplication(const juce::String& commandLine) override;

    PluginHolder* getHolder() const { return holder.get(); }
    GUI::Standalone::Window* getMainWindow() const { return mainWindow.get(); }

private:
    void closeWindows();

    SettingsFiles appProperties;
    std::unique_ptr<PluginHolder> holder;
    std::shared_ptr<Audio::Plugin::ContentView> contentView;
    std::unique_ptr<GUI::Standalone::Window> mainWindow;
};
} // namespace Kesh::Standalone
