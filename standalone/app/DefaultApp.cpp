#include "standalone/app/DefaultApp.h"

#include "standalone/crash/CrashLog.h"

namespace Kesh
{
DefaultApp::DefaultApp()
{
    // Before anything else of the program exists, so that a crash while it is built leaves a log.
    Standalone::installCrashHandler();
    quitSignals = std::make_unique<Standalone::QuitSignals>();
}

const juce::String DefaultApp::getApplicationName()
{
    return "Velorin-arp";
}

const juce::String DefaultApp::getApplicationVersion()
{
    return "1.1.0";
}

bool DefaultApp::moreThanOneInstanceAllowed()
{
    return true;
}

void DefaultApp::initialise(const juce::String& commandLine)
{
    initialiseApplication(commandLine);
}

void DefaultApp::shutdown()
{
}

void DefaultApp::anotherInstanceStarted(const juce::String&)
{
}

void DefaultApp::systemRequestedQuit()
{
    juce::JUCEApplicationBase::quit();
}

void DefaultApp::initialiseApplication(const juce::String&)
{
}
} // namespace Kesh
