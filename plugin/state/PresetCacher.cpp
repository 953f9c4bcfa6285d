/*
 * Keeps the newest state document ready for host threads by passing copies through a ring.
 * Processor callbacks only trigger the updater; its callback, refresh, runs the getter under
 * captureTurn and publishes under writerTurn. A restore enters through store, which builds on
 * `newest` and publishes under the same writerTurn, while read copies out under readerTurn alone.
 * Where both are needed, captureTurn is taken before writerTurn.
 */
#include "plugin/state/PresetCacher.h"

#include <utility>

namespace Kesh::Audio::Plugin
{
PresetCacher::PresetCacher(juce::AudioProcessor& processorToUse, Getter getterToUse)
    : processor(processorToUse), getter(std::move(getterToUse)), updater([this] { refresh(); }, refreshesPerSecond)
{
    {
        const std::lock_guard<std::mutex> turn(writerTurn);
        publish(nullptr);
    }
    processor.addListener(this);
}

PresetCacher::~PresetCacher()
{
    processor.removeListener(this);
}

void PresetCacher::start()
{
    const std::lock_guard<std::recursive_mutex> turn(captureTurn);
    capturing = true;
}

void PresetCacher::stop()
{
    const std::lock_guard<std::recursive_mutex> turn(captureTurn);
    capturing = false;
}

void PresetCacher::refresh()
{
    const std::lock_guard<std::recursive_mutex> captureInProgress(captureTurn);
    if (! capturing)
        return;

    // Read before the getter runs and compared once writerTurn is held: if this is 3 and a store
    // makes it 4 during the capture, the captured document is discarded.
    const auto restoresBefore = restores.load();
    auto document = getter();

    const std::lock_guard<std::mutex> turn(writerTurn);
    if (restores.load() != restoresBefore)
    {
        updater.trigger();
        return;
    }
    publish(std::move(document));
}

void PresetCacher::store(const Overlay& overlay)
{
    const std::lock_guard<std::mutex> turn(writerTurn);
    // Counted under the same mutex as the publish, so a refresh holding writerTurn sees both or
    // neither.
    restores.fetch_add(1);
    publish(overlay(newest));
}

void PresetCacher::store(nlohmann::json document)
{
    // The lambda gives its document away, so it is good for one call only, which is what store
    // makes.
    store([&document](const nlohmann::json&) { return std::move(document); });
}

nlohmann::json PresetCacher::read()
{
    const std::lock_guard<std::mutex> turn(readerTurn);
    if (const auto* newestEntry = slots.take())
        return *newestEntry;
    return nullptr;
}

void PresetCacher::publish(nlohmann::json document)
{
    // Copied before the swap, which leaves the slot's old content in `document`.
    newest = document;
    // Swapped, so the entry's previous content is freed here on the writer's side.
    std::swap(slots.getWriteEntry(), document);
    slots.publish();
}

void PresetCacher::audioProcessorParameterChanged(juce::AudioProcessor*, int, float)
{
    updater.trigger();
}

void PresetCacher::audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&)
{
    updater.trigger();
}
} // namespace Kesh::Audio::Plugin
