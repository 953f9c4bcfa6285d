#pragma once

#include "framework/events/Broadcaster.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace Kesh::Presets
{
class Base;
}

namespace Kesh::Audio::Plugin
{
// Tells the host the value of every host parameter that a load changed: preset and sound loads,
// undo and redo set parameters without notifying anyone, and JUCE's LV2 wrapper learns values only
// from per-parameter notices, not from the general change notice that follows a load. Watches the
// loads of the state and of the preset classes inside it that also load on their own; a load
// nested in another counts as part of it. Host restores tell the host of their values themselves:
// their loads run while `hostRestore` is set and are left alone. Message thread.
class LoadNotifier
{
public:
    LoadNotifier(juce::AudioProcessor& processor, Presets::Base& state, const std::vector<Presets::Base*>& innerPresets);
    ~LoadNotifier();

    LoadNotifier(const LoadNotifier&) = delete;
    LoadNotifier& operator=(const LoadNotifier&) = delete;

    bool hostRestore = false;

private:
    void listen(Events::Broadcaster& broadcaster, const CallbackFunc& callback);
    void beforeLoad();
    void afterLoad();

    juce::AudioProcessor& processor;
    std::vector<std::unique_ptr<Events::Listener>> listeners;
    int depth = 0;
    bool watching = false;
    std::vector<float> valuesBefore;
};
} // namespace Kesh::Audio::Plugin
