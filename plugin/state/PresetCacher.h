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
// (at most once a second after a parameter change or a host change notice) and a state restore,
// which stores what was set. Writers take turns on their own mutex; readers (host threads) take
// turns on another one. Neither side ever waits for the other.
class PresetCacher : private juce::AudioProcessorListener
{
public:
    using Getter = std::function<nlohmann::json()>;

    // Starts with a null snapshot, listens to the processor and starts the refresh check.
    PresetCacher(juce::AudioProcessor& processor, Getter getter);
    ~PresetCacher() override;

    PresetCacher(const PresetCacher&) = delete;
    PresetCacher& operator=(const PresetCacher&) = delete;

    // Message thread: stores a fresh snapshot from the getter. A snapshot taken while a restore
    // stored its document is dropped (and the refresh is due again): it may show the state from
    // before the restore, which must not become the newest entry.
    void refresh();

    // Any thread but the audio thread: stores the document as the newest snapshot. May wait for
    // the other writer's store (a move), never for a reader or the message loop.
    void store(nlohmann::json document);

    // Host threads: a copy of the newest stored snapshot (null before the first store). Waits only
    // for another reader. Allocates.
    nlohmann::json read();

    // Message thread: the check interval of the refresh, in calls per second.
    static constexpr int refreshesPerSecond = 1;

private:
    void publish(nlohmann::json& document);

    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override;

    juce::AudioProcessor& processor;
    Rings::FiveSlotRing<nlohmann::json> slots;
    std::mutex writerTurn;
    std::mutex readerTurn;
    // Stores by restores so far; written under writerTurn.
    std::atomic<std::uint64_t> restores { 0 };
    Getter getter;
    Events::UpdateTimer updater;
};
} // namespace Kesh::Audio::Plugin
