#pragma once

// Helpers of the GUI tests: an editor stand-in that provides a scheme, headless snapshots with
// pixel probes, a developer folder of fixture files and a capture of the debug log.
#include "framework/binaries/Registry.h"
#include "framework/files/DevFlags.h"
#include "gui/scheme/Documents.h"
#include "gui/scheme/Interface.h"
#include "gui/utils/Warning.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Kesh::Testing
{
// What the product editor is to its widgets, without the product: a black component that provides
// its own scheme.
struct SchemeEditor : juce::Component, GUI::AssetScheme::Holder
{
    SchemeEditor(int width = 1000, int height = 1000) { setSize(width, height); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

    // Merges fixture documents into the tables and runs their change callbacks, as a file load does.
    void loadLayout(const juce::String& json)
    {
        GUI::AssetScheme::applyText(base.dims.table, json, "fixture");
        base.dims.onChange();
    }
    void loadColours(const juce::String& json)
    {
        GUI::AssetScheme::applyText(base.colors.table, json, "fixture");
        base.colors.onChange();
    }
};

inline juce::Image snapshot(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

// Channel by channel within `tolerance`: translucent pixels come back from premultiplied storage.
inline ::testing::AssertionResult isClose(juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.getRed(), expected.getRed()) && near(actual.getGreen(), expected.getGreen())
        && near(actual.getBlue(), expected.getBlue()) && near(actual.getAlpha(), expected.getAlpha()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();
}

// Whether the pixels just inside the rectangle's four corners have the colour and those just
// outside them do not: the rectangle is filled exactly there.
inline ::testing::AssertionResult fillsExactly(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    const std::pair<int, int> inside[] = { { area.getX(), area.getY() },
                                           { area.getRight() - 1, area.getY() },
                                           { area.getX(), area.getBottom() - 1 },
                                           { area.getRight() - 1, area.getBottom() - 1 } };
    const std::pair<int, int> outside[] = { { area.getX() - 1, area.getY() - 1 },
                                            { area.getRight(), area.getY() - 1 },
                                            { area.getX() - 1, area.getBottom() },
                                            { area.getRight(), area.getBottom() } };
    for (auto [x, y] : inside)
        if (image.getPixelAt(x, y) != colour)
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") inside "
                                                 << area.toString() << " is " << image.getPixelAt(x, y).toString();
    for (auto [x, y] : outside)
        if (image.getBounds().contains(x, y) && image.getPixelAt(x, y) == colour)
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") outside " << area.toString()
                                                 << " has the colour";
    return ::testing::AssertionSuccess();
}

// The developer folder of a test's fresh home, created for the test and removed afterwards. It
// refuses to touch a folder that was there before (a test run outside CTest's fresh home).
class DevFolder
{
public:
    DevFolder() : folder(DevFlags::getFolder())
    {
        if (folder.exists())
            return;
        created = folder.createDirectory().wasOk();
    }
    ~DevFolder()
    {
        if (created)
            folder.deleteRecursively();
    }

    bool isUsable() const { return created; }

    juce::File write(const juce::String& name, const juce::String& text) const
    {
        auto file = folder.getChildFile(name);
        file.replaceWithText(text);
        return file;
    }

    juce::File folder;

private:
    bool created = false;
};

#define KESH_REQUIRE_DEV_FOLDER(devFolder) \
    if (! (devFolder).isUsable())          \
    GTEST_SKIP() << "the developer folder exists already; run the test through CTest (fresh HOME)"

// A mouse event as JUCE delivers it to `component`, at `position` in its coordinates, for a press
// that began at `downPosition`.
inline juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position,
                                   juce::Point<float> downPosition = {}, int modifiers = 0)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(modifiers),
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                            now, downPosition, now, 1, position != downPosition);
}

// Registers fixture bytes as an embedded file (namespace "BinaryData" unless given), as the resource
// tables do at start-up. The bytes live until the process ends, as embedded data does.
inline void registerFixture(const juce::String& fileName, const std::string& bytes,
                            const juce::String& nameSpace = Binaries::Namespaces::binaryData)
{
    static std::map<juce::String, std::string> storage;
    auto& stored = storage[nameSpace + "/" + fileName] = bytes;
    const auto name = fileName.toStdString();
    const char* identifiers[] = { "fixture" };
    const char* names[] = { name.c_str() };
    Binaries::registerResources(identifiers, names, 1,
                                [&stored](const char*, int& size) -> const char* {
                                    size = (int) stored.size();
                                    return stored.data();
                                },
                                nameSpace);
}

// Collects the kit's warnings while it lives, in place of the "Warning" box.
struct WarningRecorder
{
    WarningRecorder()
        : previous(GUI::Helpers::setWarningSink([this](const juce::String& message) { messages.add(message); }))
    {
    }
    ~WarningRecorder() { GUI::Helpers::setWarningSink(std::move(previous)); }

    GUI::Helpers::WarningSink previous;
    juce::StringArray messages;
};

// Collects what is written to the debug log while it lives.
struct LogCapture : juce::Logger
{
    LogCapture() : previous(juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger(this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger(previous); }
    void logMessage(const juce::String& message) override { messages.add(message); }

    juce::Logger* previous;
    juce::StringArray messages;
};
} // namespace Kesh::Testing
