#include "plugin/state/PresetCacher.h"

#include <utility>

namespace Kesh::Audio::Plugin
{
PresetCacher::PresetCacher(juce::AudioProcessor& processorToUse, Getter getterToUse)
    : processor(processorToUse), getter(std::move(getterToUse)), updater([this] { refresh(); }, refreshesPerSecond)
{
    nlohmann::json initial;
    {
        const std::lock_guard<std::mutex> turn(writerTurn);
        publish(initial);
    }
    processor.addListener(this);
}

PresetCacher::~PresetCacher()
{
    processor.removeListener(this);
}

void PresetCacher::refresh()
{
    const auto restoresBefore = restores.load();
    auto document = getter();

    const std::lock_guard<std::mutex> turn(writerTurn);
    if (restores.load() != restoresBefore)
    {
        updater.trigger();
        return;
    }
    publish(document);
}

void PresetCacher::store(nlohmann::json document)
{
    const std::lock_guard<std::mutex> turn(writerTurn);
    restores.fetch_add(1);
    publish(document);
}

nlohmann::json PresetCacher::read()
{
    const std::lock_guard<std::mutex> turn(readerTurn);
    if (const auto* newest = slots.take())
        return *newest;
    return nullptr;
}

void PresetCacher::publish(nlohmann::json& document)
{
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
