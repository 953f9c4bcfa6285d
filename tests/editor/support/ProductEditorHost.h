#pragma once

// The product editor as the deliverables build it: a product processor whose shell makes the
// editor from its State, of the plug-in edition or of the standalone program, with a block of audio
// on demand, a counted warning sink and the version check pointed at a loopback address.
#include "editor/Editor.h"
#include "editor/Main.h"
#include "engine/product/processor/Processor.h"
#include "engine/product/state/State.h"
#include "engine/product/ui/KeyboardState.h"
#include "framework/undo/Manager.h"
#include "gui/utils/Warning.h"
#include "online/versions/ServerSettings.h"
#include "plugin/editor/Editor.h"
#include "plugin/processor/WithEditor.h"
#include "tests/editor/support/PanelHost.h"
#include "tests/online/support/LoopbackServer.h"
#include "tests/support/MessageLoop.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

namespace Kesh::Testing
{
using ProductProcessor = Audio::Plugin::WithEditor<Audio::Plugins::VelorinArp::Processor, GUI::Plugins::VelorinArp::Editor>;

// Makes the running process look like the standalone program (an application object's factory
// is set) while it lives: what the tempo area asks.
struct StandaloneProcess
{
    StandaloneProcess() : previous(juce::JUCEApplicationBase::createInstance)
    {
        juce::JUCEApplicationBase::createInstance = [] { return static_cast<juce::JUCEApplicationBase*>(nullptr); };
    }
    ~StandaloneProcess() { juce::JUCEApplicationBase::createInstance = previous; }

    juce::JUCEApplicationBase::CreateInstanceFunction previous;
};

// Collects every warning the kit would show in a box.
struct WarningCollector
{
    WarningCollector()
    {
        previous = GUI::Helpers::setWarningSink([this](const juce::String& message) { messages.push_back(message.toStdString()); });
    }
    ~WarningCollector() { GUI::Helpers::setWarningSink(previous); }

    std::vector<std::string> messages;
    GUI::Helpers::WarningSink previous;
};

// Keys held as the framework reports them, for the life of the object.
struct HeldLetters
{
    HeldLetters(std::vector<int> keysToHold, juce::ModifierKeys modifiers = {}) : keys(std::move(keysToHold))
    {
        auto& keyboard = Audio::Plugins::VelorinArp::KeyboardState::get();
        keyboard.isKeyDown = [this](int code) {
            for (auto key : keys)
                if (key == code)
                    return true;
            return false;
        };
        keyboard.getModifiers = [modifiers] { return modifiers; };
    }
    ~HeldLetters() { Audio::Plugins::VelorinArp::KeyboardState::reset(); }

    std::vector<int> keys;
};

struct ProductEditorHost
{
    enum class Edition
    {
        plugin,
        standalone
    };

    // The version check of a process asks once, when the first editor opens: before that the address
    // is set to one where nothing answers, unless the test gives its own.
    explicit ProductEditorHost(Edition editionToUse = Edition::plugin, const juce::String& versionServer = {},
                               int versionTimeoutMs = 2000)
        : edition(editionToUse)
    {
        Versions::setServerSettings({ versionServer.isNotEmpty() ? versionServer : LoopbackServer::closedAddress(),
                                      versionTimeoutMs });
        if (edition == Edition::standalone)
            standalone = std::make_unique<StandaloneProcess>();
        juce::AudioProcessor::setTypeOfNextNewPlugin(edition == Edition::plugin ? juce::AudioProcessor::wrapperType_LV2
                                                                                : juce::AudioProcessor::wrapperType_Standalone);
        processor = std::make_unique<ProductProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
        open();
    }

    ~ProductEditorHost()
    {
        close();
        processor.reset();
    }

    void open()
    {
        shell.reset(dynamic_cast<Audio::Plugin::Editor*>(processor->createEditorIfNeeded()));
        // Hit tests need a visible tree; nothing is put on the desktop.
        shell->setVisible(true);
    }

    void close()
    {
        if (shell != nullptr)
            processor->editorBeingDeleted(shell.get());
        shell.reset();
    }

    Audio::Plugins::VelorinArp::State& state() const { return processor->getStateRef(); }
    GUI::Plugins::VelorinArp::Editor& editor() const
    {
        for (auto* child : shell->getChildren())
            if (auto* product = dynamic_cast<GUI::Plugins::VelorinArp::Editor*>(child))
                return *product;
        throw std::logic_error("no product editor");
    }
    GUI::Plugins::VelorinArp::Main& main() const { return editor().getMain(); }
    Undo::Manager& undo() const { return dynamic_cast<Undo::Manager&>(shell->getInterface()); }

    // The undo steps after "Init".
    std::vector<std::string> steps() const
    {
        std::vector<std::string> names;
        for (size_t i = 1; i < undo().history.size(); ++i)
            names.push_back(undo().history[i].name.toStdString());
        return names;
    }

    // One block of the audio thread's work, with the transport stopped.
    void processBlock(int samples = 256)
    {
        juce::MidiBuffer midi;
        processBlock(samples, midi);
    }

    void processBlock(int samples, juce::MidiBuffer& midi)
    {
        if (! prepared)
        {
            processor->setPlayConfigDetails(0, 2, 48000.0, samples);
            processor->prepareToPlay(48000.0, samples);
            prepared = true;
        }
        juce::AudioBuffer<float> audio(2, samples);
        audio.clear();
        processor->processBlock(audio, midi);
    }

    Edition edition;
    std::unique_ptr<StandaloneProcess> standalone;
    std::unique_ptr<ProductProcessor> processor;
    std::unique_ptr<Audio::Plugin::Editor> shell;
    bool prepared = false;
};
} // namespace Kesh::Testing
