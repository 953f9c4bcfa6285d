#pragma once

#include "framework/events/UpdateTimer.h"
#include "framework/rings/FiveSlotRing.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace Kesh::Audio::Plugin
{
// Recent snapshots of a plug-in instance's state document, so that host threads can answer a state
// request without touching the message thread (which may itself be waiting for the host).
//
// Snapshots go through a five-slot ring. Two parties write: the refresh on the message thread
// (within 20 ms of a parameter change or a host change notice, several changes coalesced into one
// capture) and a state restore, which stores what the state is about to become. Writers take turns
// on their own mutex; readers (host threads) take turns on another one. Neither side ever waits
// for the other.
class PresetCacher : private juce::AudioProcessorListener
{
public:
    using Getter = std::function<nlohmann::json()>;
    // Builds a restore's snapshot from the newest one (null before the first store).
    using Overlay = std::function<nlohmann::json(const nlohmann::json& newest)>;

    // Starts with a null snapshot, listens to the processor and starts the refresh check, which
    // captures nothing before start.
    PresetCacher(juce::AudioProcessor& processor, Getter getter);
    ~PresetCacher() override;

    PresetCacher(const PresetCacher&) = delete;
    PresetCacher& operator=(const PresetCacher&) = delete;

    // Any thread, once what the getter reads is complete: refreshes capture from now on. A plug-in
    // instance may be made off its message thread while that thread runs timers.
    void start();
    // Any thread, before what the getter reads starts to go: waits for a capture under way, and
    // none runs after. Not from within the getter.
    void stop();

    // Message thread (or the thread that made the processor, right after start): stores a fresh
    // snapshot from the getter; nothing before start and after stop. A snapshot taken while a
    // restore stored its document is dropped (and the refresh is due again): it may show the
    // state from before the restore, which must not become the newest entry.
    void refresh();

    // Any thread but the audio thread: a restore's snapshot, what `overlay` makes of the newest
    // one, becomes the newest. May wait for the other writer's store, never for a reader or the
    // message loop.
    void store(const Overlay& overlay);
    // The same for a document taken as it is.
    void store(nlohmann::json document);

    // Host threads: a copy of the newest stored snapshot (null before the first store). Waits only
    // for another reader. Allocates.
    nlohmann::json read();

    // Message thread: the check interval of the refresh, in calls per second.
    static constexpr int refreshesPerSecond = 50;

private:
    // Under writerTurn.
    void publish(nlohmann::json document);

    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override;

    juce::AudioProcessor& processor;
    Rings::FiveSlotRing<nlohmann::json> slots;
    // Held through every capture, so that stop can wait for one under way; recursive, because a
    // capture may run a waiting restore, whose load ends in a capture.
    std::recursive_mutex captureTurn;
    bool capturing = false; // under captureTurn
    std::mutex writerTurn;
    std::mutex readerTurn;
    // Stores by restores so far; written under writerTurn.
    std::atomic<std::uint64_t> restores { 0 };
    // A copy of the newest snapshot, for restores to build on; under writerTurn.
    nlohmann::json newest;
    Getter getter;
    Events::UpdateTimer updater;
};
} // namespace Kesh::Audio::Plugin
