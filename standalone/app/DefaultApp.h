#pragma once

#include "standalone/app/QuitSignals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Kesh
{
// The generic application base of the maker's desktop programs: installs the crash log first of
// all, routes the quit signals through the quit request, and gives the framework's initialise to an
// application-specific start hook. Message thread.
class DefaultApp : public juce::JUCEApplication
{
public:
    DefaultApp();

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    // The start hook, run by initialise.
    virtual void initialiseApplication(const juce::String& commandLine);

private:
    std::unique_ptr<Standalone::QuitSignals> quitSignals;
};
} // namespace Kesh
