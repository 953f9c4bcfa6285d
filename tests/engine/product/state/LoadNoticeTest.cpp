// Loads set host parameters without notifying anyone; in a plug-in instance the processor then
// tells the host each value that changed, since JUCE's LV2 wrapper learns values only that way.
#include "StateTestSupport.h"

#include "framework/undo/Manager.h"
#include "plugin/state/StateBlob.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;

juce::AudioProcessorParameter& host(juce::AudioProcessor& processor, const juce::String& id)
{
    return hostParameter(processor, id);
}

// What a host learns of the values, by parameter index.
struct Host : juce::AudioProcessorListener
{
    explicit Host(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
    ~Host() override { processor.removeListener(this); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override { told[index].push_back(value); }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::map<int, std::vector<float>> told;
};

std::vector<float> valuesOf(juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back(parameter->getValue());
    return values;
}

// The host heard of exactly the values that changed since `before`, each once, as they are now.
void expectToldExactlyTheChanges(juce::AudioProcessor& processor, const Host& listener, const std::vector<float>& before)
{
    const auto now = valuesOf(processor);
    for (size_t i = 0; i < now.size(); ++i)
    {
        const auto told = listener.told.find((int) i);
        const auto name = processor.getParameters()[(int) i]->getName(100);
        if (now[i] == before[i])
        {
            EXPECT_EQ(told, listener.told.end()) << name << " did not change";
            continue;
        }
        ASSERT_NE(told, listener.told.end()) << name << " changed unheard";
        EXPECT_EQ(told->second, std::vector<float> { now[i] }) << name;
    }
}

TEST(LoadNotices, ASoundLoadTellsTheHostEveryHostValueItChanged)
{
    auto processor = makeProductProcessor(juce::AudioProcessor::wrapperType_LV2);
    auto& sound = processor->getStateRef().synthPreset;
    const auto original = valuesOf(*processor);

    // A sound file with two host values moved, written by the sound class itself.
    for (const auto* id : { "ADSR-Attack", "Filter-Cutoff" })
        host(*processor, id).setValue(0.8f);
    const auto file = sound.getUserFolder().getChildFile("Moved.json");
    ASSERT_TRUE(sound.save(juce::URL(file)));
    for (const auto* id : { "ADSR-Attack", "Filter-Cutoff" })
        host(*processor, id).setValue(original[(size_t) host(*processor, id).getParameterIndex()]);

    const auto before = valuesOf(*processor);
    Host listener(*processor);
    ASSERT_FALSE(sound.loadFromFile(file).is_null());
    EXPECT_FALSE(listener.told.empty());
    expectToldExactlyTheChanges(*processor, listener, before);
}

TEST(LoadNotices, UndoAndRedoTellTheHostEveryHostValueTheyChanged)
{
    auto processor = makeProductProcessor(juce::AudioProcessor::wrapperType_LV2);
    Undo::Manager undo(processor->getStateRef());
    // An edit of a sound value and of the swing, made without notices, then recorded.
    host(*processor, "Filter-Cutoff").setValue(0.2f);
    host(*processor, "Swing").setValue(0.75f);
    undo.beginTransaction();
    undo.markChanged();
    undo.endTransaction("Edit");

    for (const auto step : { "undo", "redo" })
    {
        SCOPED_TRACE(step);
        const auto before = valuesOf(*processor);
        Host listener(*processor);
        if (std::string(step) == "undo")
            undo.undo();
        else
            undo.redo();
        EXPECT_FALSE(listener.told.empty());
        expectToldExactlyTheChanges(*processor, listener, before);
    }
}

TEST(LoadNotices, AHostRestoreTellsEachValueOnceOnly)
{
    // The restore tells the host its flat values; the tree it loads after them (sound texts that
    // round a volume differently) is not told again.
    auto source = makeProductProcessor(juce::AudioProcessor::wrapperType_LV2);
    host(*source, "Synth-Volume").setValue(0.537f);
    host(*source, "OSC-1-Volume").setValue(0.411f);
    juce::MemoryBlock blob;
    source->getStateInformation(blob);

    auto processor = makeProductProcessor(juce::AudioProcessor::wrapperType_LV2);
    Host listener(*processor);
    processor->setStateInformation(blob.getData(), (int) blob.getSize());
    EXPECT_EQ(listener.told.size(), (size_t) processor->getParameters().size());
    for (const auto& [index, values] : listener.told)
        EXPECT_EQ(values.size(), 1u) << processor->getParameters()[index]->getName(100);
}
} // namespace
