#pragma once

#include "framework/binaries/Registry.h"
#include "framework/reflection/Reflector.h"
#include "framework/singleton/Singleton.h"
#include "plugin/presets/Base.h"
#include "plugin/presets/Initializer.h"
#include "plugin/presets/Validator.h"

#include <gtest/gtest.h>

#include <map>

namespace Kesh::Testing
{
// A small preset class reflecting a few values, living below a folder of the test's own. "Width"
// is instance-only content (saved in host state and undo snapshots, not in preset files).
class TestState : public Presets::Base
{
public:
    explicit TestState(const juce::File& rootToUse) : root(rootToUse) {}

    Version getMinimumVersion() const override { return minimum; }
    juce::File getUserFolder() const override { return root.getChildFile("User"); }
    juce::String getProductName() const override { return product; }
    juce::File getDefaultPresetFile() const override { return getSharedFolder().getChildFile("WELCOME.json"); }
    Binaries::Resource getFactoryArchive() const override { return archive; }
    juce::File getDeveloperFolder() const override { return root.getChildFile("Dev").getChildFile("Presets"); }
    juce::File getSharedFolder() const override { return root.getChildFile("Shared"); }

    void reflectBase(ReflectorBase& reflector) override
    {
        if (reflector.mode == ReflectorBase::instanceMode)
            Reflector::addValue(*Reflector::asReflector(&reflector), "Width", width);
    }

    void reflectContent(ReflectorBase& reflector) override
    {
        auto& r = *Reflector::asReflector(&reflector);
        Reflector::addValue(r, "Level", level);
        Reflector::addValue(r, "Label", label);
        Reflector::addValue(r, "Enabled", enabled);
    }

    juce::File root;
    Version minimum;
    juce::String product { "Velorin-arp" };
    Binaries::Resource archive { "TestFactoryPresets.zip", "PresetTests" };

    int level = 0;
    juce::String label;
    bool enabled = false;
    int width = 100;
};

// A second preset class, as the synthesiser sounds are beside the arpeggiator.
class TestSound : public TestState
{
public:
    using TestState::TestState;
    juce::File getUserFolder() const override { return root.getChildFile("UserSounds"); }
    juce::String getProductName() const override { return "Velorin-arp Sounds"; }
    juce::File getSharedFolder() const override { return root.getChildFile("SharedSounds"); }
};

// A folder for one test, with the process-wide preset caches emptied so that a test never sees
// another's verdicts or initialised classes when several run in one process.
class PresetFolderTest : public ::testing::Test
{
protected:
    PresetFolderTest()
        : root(juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("kesh-presets-test-" + juce::Uuid().toString()))
    {
        root.createDirectory();
        Singleton::Holder<Presets::Validation::Validator>::instance.reset();
        Singleton::Holder<Presets::Initializer>::instance.reset();
    }

    ~PresetFolderTest() override { root.deleteRecursively(); }

    // A preset file as the program writes it (with the zero byte unless told otherwise).
    static juce::File writePreset(const juce::File& file, const nlohmann::json& json, bool withZero = true)
    {
        file.getParentDirectory().createDirectory();
        auto text = json.dump(4);
        if (withZero)
            text.push_back('\0');
        // Written in place: JUCE's replaceWithData goes through a longer temporary name.
        file.deleteFile();
        juce::FileOutputStream(file).write(text.data(), text.size());
        return file;
    }

    static nlohmann::json presetJson(const std::string& id, int level, const std::string& version = "1.1.0",
                                     const std::string& product = "Velorin-arp")
    {
        return { { "dirty", false }, { "id", id },           { "name", "Stored" }, { "product", product },
                 { "version", version }, { "Level", level }, { "Label", "L" + std::to_string(level) }, { "Enabled", true } };
    }

    juce::File root;
};

// Embeds an archive under a name of the tests' own namespace, as the resource tables do at start.
inline void registerArchive(const juce::String& fileName, const juce::MemoryBlock& zipBytes)
{
    static std::map<std::string, juce::MemoryBlock> store;
    const auto key = fileName.toStdString();
    store[key] = zipBytes;
    const char* identifiers[] = { key.c_str() };
    const char* names[] = { key.c_str() };
    Binaries::registerResources(identifiers, names, 1, [](const char* identifier, int& size) -> const char* {
        const auto& block = store[identifier];
        size = (int) block.getSize();
        return static_cast<const char*>(block.getData());
    }, "PresetTests");
}

// A zip holding the given paths and texts (paths ending in "/" are folders).
inline juce::MemoryBlock makeZip(const std::vector<std::pair<juce::String, std::string>>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [path, text] : entries)
        builder.addEntry(new juce::MemoryInputStream(text.data(), text.size(), true), 0, path, juce::Time::getCurrentTime());
    juce::MemoryOutputStream out;
    builder.writeToStream(out, nullptr);
    return out.getMemoryBlock();
}
} // namespace Kesh::Testing
