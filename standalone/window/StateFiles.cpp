/*
 * Saves, loads and resets the plugin's state from the options menu. A menu item opens a file
 * chooser, whose callback passes the file to saveChosenStateFile() or loadChosenStateFile(); these
 * do the file work and report failure through the shared Dialogs. The chooser, the question and
 * the menu all return before the user has answered, and their callbacks hold the plugin by
 * reference, so it must outlive them.
 */
#include "standalone/window/StateFiles.h"

#include "gui/files/FileBrowser.h"
#include "standalone/app/SettingsFiles.h"
#include "standalone/settings/AudioSettingsDialog.h"

#include <memory>

namespace Kesh::GUI::Standalone::Helpers
{
namespace
{
void showWarningBox(const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title, message, "OK");
}

void askBeforeReplacing(const juce::File& file, std::function<void(bool)> answer)
{
    auto options = juce::MessageBoxOptions()
                       .withIconType(juce::MessageBoxIconType::QuestionIcon)
                       .withTitle("Save Current State")
                       .withMessage("\"" + file.getFileName() + "\" already exists. Do you want to replace it?")
                       .withButton("Replace")
                       .withButton("Cancel");
    // Button results count from 1 for "Replace"; any other result is passed on as a refusal, and
    // the file stays as it was.
    juce::AlertWindow::showAsync(options, [answer = std::move(answer)](int result) { answer(result == 1); });
}

} // namespace

Dialogs& Dialogs::get()
{
    // Made on first use and returned by reference, so a box replaced by a test stays replaced for
    // every later caller.
    static Dialogs dialogs { showWarningBox, askBeforeReplacing };
    return dialogs;
}

bool saveStateToFile(Kesh::Standalone::PluginInterface& plugin, const juce::File& file)
{
    juce::MemoryBlock block;
    plugin.getProcessor()->getStateInformation(block);
    return file.replaceWithData(block.getData(), block.getSize());
}

bool loadStateFromFile(Kesh::Standalone::PluginInterface& plugin, const juce::File& file)
{
    juce::MemoryBlock block;
    if (file.isDirectory() || ! file.loadFileAsData(block))
        return false;
    plugin.restorePluginState(block);
    // True means that the file was read and handed over; it does not tell whether the processor
    // could use the content.
    return true;
}

void saveChosenStateFile(Kesh::Standalone::PluginInterface& plugin, const juce::File& file)
{
    // Remembered before anything is written, so the next chooser starts from this file even if the
    // user refuses to replace it or the write fails.
    setLastStateFile(plugin.getSettings(), file);

    // Holds its own copy of the file because it may run after this function has returned, once the
    // question is answered.
    auto write = [&plugin, file]
    {
        if (! saveStateToFile(plugin, file))
            Dialogs::get().showError("Error whilst saving", "Couldn't write to the specified file!");
    };

    if (file.existsAsFile())
        Dialogs::get().askToReplace(file, [write](bool replace)
                                    {
                                        if (replace)
                                            write();
                                    });
    else
        write();
}

void loadChosenStateFile(Kesh::Standalone::PluginInterface& plugin, const juce::File& file)
{
    // Stored before the read, so a file that cannot be loaded is still where the next chooser
    // starts.
    setLastStateFile(plugin.getSettings(), file);
    if (! loadStateFromFile(plugin, file))
        Dialogs::get().showError("Error whilst loading", "Couldn't read from the specified file!");
}

juce::String stateFilePatterns(const juce::String& fileSuffix)
{
    if (fileSuffix.isEmpty())
        return {};
    // The suffix may come with or without its dot: ".state" and "state" both give "*.state".
    return fileSuffix.startsWithChar('.') ? "*" + fileSuffix : "*." + fileSuffix;
}

void askUserToSaveState(Kesh::Standalone::PluginInterface& plugin, Ref<juce::Component> parent, const juce::String& fileSuffix)
{
    // No overwrite warning from the chooser: saveChosenStateFile asks, the same way on every desktop.
    GUI::Helpers::launchFileBrowser(GUI::Helpers::FileCallback([&plugin](const juce::File& file) { saveChosenStateFile(plugin, file); }),
                                    juce::FileBrowserComponent::saveMode, parent, "Save Current State",
                                    getLastStateFile(plugin.getSettings()), stateFilePatterns(fileSuffix));
}

void askUserToLoadState(Kesh::Standalone::PluginInterface& plugin, Ref<juce::Component> parent, const juce::String& fileSuffix)
{
    // A cancelled chooser must not reach loadChosenStateFile(), which would remember the file and
    // report an error; passing the callback through FileCallback leaves that case to the browser
    // helper.
    GUI::Helpers::launchFileBrowser(GUI::Helpers::FileCallback([&plugin](const juce::File& file) { loadChosenStateFile(plugin, file); }),
                                    juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, parent,
                                    "Load a saved state", getLastStateFile(plugin.getSettings()), stateFilePatterns(fileSuffix));
}

// Only builds the menu; showOptionsMenu() displays it. The save and load items pass an empty
// suffix, so their choosers get no file pattern.
juce::PopupMenu makeOptionsMenu(Kesh::Standalone::PluginInterface& plugin, Ref<juce::Component> parent)
{
    juce::PopupMenu menu;
    menu.addItem("Audio/MIDI Settings...", [&plugin, parent] { showAudioSettingsDialog(plugin, parent.get()); });
    menu.addSeparator();
    menu.addItem("Save current state...", [&plugin, parent] { askUserToSaveState(plugin, parent, {}); });
    menu.addItem("Load a saved state...", [&plugin, parent] { askUserToLoadState(plugin, parent, {}); });
    menu.addSeparator();
    menu.addItem("Reset to default state", [&plugin] { plugin.resetToDefaultState(); });
    return menu;
}

void showOptionsMenu(Kesh::Standalone::PluginInterface& plugin, Ref<juce::Component> parent)
{
    makeOptionsMenu(plugin, parent).showMenuAsync(juce::PopupMenu::Options().withTargetComponent(parent.get()));
}
} // namespace Kesh::GUI::Standalone::Helpers
