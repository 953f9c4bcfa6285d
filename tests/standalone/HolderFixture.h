/*
 * Builds plug-in holders whose devices, MIDI inputs and settings are the fixture's own members. A
 * test fills spec, settings and midiInputs first and calls makeHolder after. The settings outlive
 * each holder, so destroying one and making another acts as quitting and starting again.
 */
#pragma once

#include "standalone/holder/PluginHolder.h"
#include "tests/standalone/FakeDevices.h"
#include "tests/standalone/ProcessorDouble.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace Kesh::Testing
{
// A plug-in holder on the fake device type, a processor double (or the product's processor) and an
// in-memory settings set, with a pretend list of MIDI inputs.
struct HolderFixture : ::testing::Test
{
    std::unique_ptr<Standalone::PluginHolder> makeHolder(Standalone::PluginHolder::ProcessorFactory factory = {})
    {
        if (! factory)
            factory = [] { return std::make_unique<ProcessorDouble>(); };

        Standalone::PluginHolder::Devices devices;
        devices.midiInputs = [this] { return midiInputs; };
        // Only records the request, so no MIDI hardware is touched; an id that was never switched
        // has no entry.
        devices.enableMidiInput = [this](const juce::String& id, bool on) { enabled[id] = on; };
        // The spec is read when this runs, not when the lambda is made.
        devices.addDeviceTypes = [this](juce::AudioDeviceManager& manager)
        { manager.addAudioDeviceType(std::make_unique<FakeDeviceType>(spec)); };
        return std::make_unique<Standalone::PluginHolder>(settings, std::move(factory), std::move(devices));
    }

    static ProcessorDouble& processorOf(Standalone::PluginHolder& holder)
    {
        // Needs a holder made with ProcessorDouble or a type derived from it.
        return *dynamic_cast<ProcessorDouble*>(holder.getProcessor());
    }

    static FakeDevice& deviceOf(Standalone::PluginHolder& holder)
    {
        auto* device = currentFakeDevice(holder.getDeviceManager());
        EXPECT_NE(device, nullptr);
        return *device;
    }

    FakeDeviceSpec spec;
    juce::PropertySet settings;
    juce::Array<juce::MidiDeviceInfo> midiInputs;
    std::map<juce::String, bool> enabled;
};
} // namespace Kesh::Testing
