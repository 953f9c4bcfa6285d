#pragma once

#include "plugin/processor/ProcessorBase.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace Kesh::Presets
{
class Base;
}

namespace Kesh::Audio::Plugin
{
class LoadNotifier;
class PresetCacher;

// Adds the host state: the "VC2!" block holding the state's tree (instance mode, host-state
// purpose) and "FlatParams", the normalised value of every host parameter.
//
// Hosts may ask for and set the state on their own threads. In a plug-in instance those calls
// never wait for the message thread, which may itself be waiting for the host: they read and write
// a cache of recent state documents. The standalone program calls both on the message thread;
// anyone else there waits while the message thread captures the state.
class SharedBase : public ProcessorBase
{
public:
    explicit SharedBase(const BusesProperties& buses = getDefaultBusesProperties());
    ~SharedBase() override;

    // Any thread but the audio thread. Without a state dest stays as it was. In a plug-in instance
    // off the message thread: the newest cached document with fresh "FlatParams" (never waits for
    // the message thread); otherwise a capture on the message thread, a caller elsewhere sleeping
    // in 1 ms steps until it ran. A restore still waiting for its tree load is run first.
    void getStateInformation(juce::MemoryBlock& dest) override;

    // Any thread but the audio thread. A block that holds no JSON object changes nothing.
    // Otherwise the "FlatParams" values are applied at once on the calling thread (a plug-in
    // instance tells the host of them there), a plug-in instance caches the last capture with the
    // restored members laid over it, and the tree is loaded on the message thread: at once there,
    // else at the next 10 ms tick, where only the newest of several restores is loaded. A fresh
    // capture replaces the cached document right after the load.
    void setStateInformation(const void* data, int sizeInBytes) override;

    // Message thread. The state document: the state's tree through a JSON saver (instance mode,
    // host-state purpose), plus "FlatParams". Null for a processor without a state.
    static nlohmann::json createStateJson(juce::AudioProcessor& processor);
    // Any thread. {parameter ID: normalised value} over every host parameter that has an ID; null
    // when there is none.
    static nlohmann::json createFlatParams(const juce::Array<juce::AudioProcessorParameter*>& parameters);
    // Any thread. Sets every host parameter named in the "FlatParams" object to its member's value
    // (a number kept to 0...1, or a bool as 1 or 0) without notifying the host; other members,
    // numbers that are not finite among them, are ignored.
    static void applyFlatParams(const juce::Array<juce::AudioProcessorParameter*>& parameters, const nlohmann::json& document);
    // Message thread. Loads the document's tree into the processor's state (instance mode,
    // host-state purpose); null, an empty object or an empty array load nothing.
    static void loadStateJson(juce::AudioProcessor& processor, const nlohmann::json& document);
    // The thread that changed the values. Tells the host (every listener of the processor and of
    // the parameters) the current value of each parameter that `pick` chooses, by index in
    // `parameters`. Listeners only record what they are told: none waits.
    static void notifyHostOfValues(const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                   const std::function<bool(int index, const juce::AudioProcessorParameter&)>& pick);

    // Whether host threads are answered from the cache: in every plug-in instance.
    bool usesStateCache() const { return presetCacher != nullptr; }
    // Null outside a plug-in instance.
    PresetCacher* getPresetCacher() const { return presetCacher.get(); }

protected:
    // The state as the preset whose reflection is the host state's tree; set with `state`.
    Presets::Base* statePreset = nullptr;

    // Message thread: drops a restore that still waits for its tree load. The processor class
    // owning the state calls this before deleting it.
    void cancelPendingLoad();

    // The constructing thread, once the state is complete: a plug-in instance's cache takes its
    // first capture and follows every change from now on. Nothing in the standalone program.
    void startStateCache();
    // The destroying thread, before the state goes: the cache stops capturing (waiting for a
    // capture under way on the message thread) and keeps answering with its last snapshot.
    void stopStateCache();
    // Message thread: the cache takes a capture now.
    void refreshStateCache();
    // The constructing thread, after the default loads: in a plug-in instance, every later load of
    // the state or of these presets inside it (but for host restores) tells the host the values it
    // changed.
    void watchLoads(const std::vector<Presets::Base*>& innerPresets);

private:
    // Message thread: runs a waiting restore, then captures.
    nlohmann::json captureState();

    std::unique_ptr<PresetCacher> presetCacher;
    std::unique_ptr<LoadNotifier> loadNotifier;

    // The restored document the next tree load takes; null when none waits. Any thread.
    juce::CriticalSection waitingLock;
    nlohmann::json waitingDocument;
};
} // namespace Kesh::Audio::Plugin
