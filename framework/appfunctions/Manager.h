#pragma once

#include "framework/core/CallbackFunc.h"

#include <juce_core/juce_core.h>

#include <map>

namespace Kesh::AppFunctions
{
// Opens the standalone program's audio and MIDI device settings; registered by the standalone
// program only, so in the plug-in calling it does nothing.
constexpr const char* showPluginAudioSettings = "Show Plugin Audio Settings";

// The process-wide table of named functions through which a deliverable offers a command that shared
// code runs without knowing who provides it. Message thread only: the table has no lock.
class Manager
{
public:
    // Created on first use, deleted at framework shutdown.
    static Manager& getInstance();

    // The function stored under the name; a name not yet known gets a no-op entry. Assign to it to
    // register (a later assignment replaces the earlier), call it to run. The reference stays valid
    // for the life of the manager.
    CallbackFunc& operator[](const juce::String& name);

private:
    Manager() = default;

    std::map<juce::String, CallbackFunc> functions;
};
} // namespace Kesh::AppFunctions
