/*
 * Builds the preset menu and carries out its entries: loading, saving, opening the user folder and
 * asking for updates. Menu choices, file dialogs and the overwrite question can all be answered
 * after the preset or the owner has gone, so their callbacks hold weak references and look the
 * preset up again when they run. A dialog's answer goes on to saveToChosen or loadFromChosen.
 * Loads are followed by an undo step on the interface found for the owner; saves record none.
 */
#include "gui/presets/PresetMenu.h"

#include "framework/files/InputStreams.h"
#include "framework/json/JsonFiles.h"
#include "framework/undo/Interface.h"
#include "gui/files/FileBrowser.h"
#include "gui/menus/DropDownMenu.h"
#include "gui/presets/DialogHolder.h"
#include "online/versions/Server.h"
#include "plugin/presets/Base.h"
#include "plugin/presets/Initializer.h"
#include "plugin/presets/PresetList.h"

namespace Kesh::GUI::PresetControls
{
namespace
{
// Every preset class asks about the one product.
constexpr const char* updateProduct = "Velorin-arp";

// Save: save mode, files, tree view. The overwrite question is asked here, after the dialog, so
// that it is asked exactly once whichever dialog the desktop offers (not every one asks).
constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                          | juce::FileBrowserComponent::useTreeView;
constexpr int loadFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                          | juce::FileBrowserComponent::useTreeView;

using WeakPreset = juce::WeakReference<Presets::Base>;
using SafeOwner = juce::Component::SafePointer<juce::Component>;

// The owner may be null here, when its component was deleted before the action ran; the search for
// the interface has to cope with that.
void recordStep(Ref<juce::Component> owner, const juce::String& name)
{
    auto& undo = Undo::Interface::find(owner);
    undo.beginTransaction();
    undo.markChanged();
    undo.endTransaction(name);
}

// A menu action on the preset: nothing once the preset is gone.
std::function<void()> onPreset(Presets::Base& preset, Ref<juce::Component> owner,
                               std::function<void(Presets::Base&, Ref<juce::Component>)> action)
{
    // Both references are resolved when the entry is chosen, not when the menu is built. A dead
    // preset drops the action, while a dead owner is passed on as null.
    return [weak = WeakPreset(&preset), safeOwner = SafeOwner(owner.get()), action] {
        if (auto* p = weak.get())
            action(*p, safeOwner.getComponent());
    };
}

void addHeading(juce::PopupMenu& menu, const juce::String& text)
{
    menu.addItem(juce::PopupMenu::Item(text).setEnabled(false));
}

void askWithABox(const juce::File& existing, Ref<juce::Component> owner, std::function<void(bool)> answer)
{
    // The box returns at once and reports later through the callback, with 0 for Cancel and a
    // non-zero result for Replace.
    juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::QuestionIcon, "Replace Preset",
                                       "\"" + existing.getFileName() + "\" exists already. Do you want to replace it?",
                                       "Replace", "Cancel", owner.get(),
                                       juce::ModalCallbackFunction::create([answer](int result) { answer(result != 0); }));
}

// Holds the one question shared by the whole process. It is returned by reference so that
// setOverwriteQuestion can replace it in place.
OverwriteQuestion& overwriteQuestion()
{
    static OverwriteQuestion question = askWithABox;
    return question;
}

// A file dialog of the class's presets, starting in the user folder (created if missing); the
// answer goes to `onAnswer` while the preset lives.
void openDialog(Presets::Base& preset, Ref<juce::Component> owner, const juce::String& title, int flags,
                void (*onAnswer)(Presets::Base&, Ref<juce::Component>, const juce::URL&))
{
    auto folder = preset.getUserFolder();
    folder.createDirectory();
    // onAnswer is a plain function pointer, so it can carry no state of its own; the preset and
    // owner reach it as arguments from here.
    const Helpers::URLCallback answer = [weak = WeakPreset(&preset), safeOwner = SafeOwner(owner.get()), onAnswer](const juce::URL& chosen) {
        if (auto* p = weak.get())
            onAnswer(*p, safeOwner.getComponent(), chosen);
    };
    Helpers::launchFileBrowser(answer, flags, owner, title, folder, "*." + preset.getFileExtension());
}
} // namespace

// Returns the question that was in force, so a caller can put it back afterwards. An empty
// function restores the ordinary box instead of leaving nothing to call.
OverwriteQuestion setOverwriteQuestion(OverwriteQuestion question)
{
    auto previous = overwriteQuestion();
    overwriteQuestion() = question ? std::move(question) : OverwriteQuestion(askWithABox);
    return previous;
}

juce::PopupMenu createPresetPopup(Presets::Base& preset, Ref<juce::Component> owner)
{
    juce::PopupMenu menu;
    DropDownMenu::addItem(menu, "Init Preset", onPreset(preset, owner, [](Presets::Base& p, Ref<juce::Component> o) {
        p.loadJson(Presets::Initializer::initialise(p));
        // Set after the load, so that this name stands whatever the load did to it.
        p.name = "Init";
        recordStep(o, "Load Init");
    }), {});
    DropDownMenu::addItem(menu, "Default Preset", onPreset(preset, owner, [](Presets::Base& p, Ref<juce::Component> o) {
        p.loadFromFile(p.getDefaultPresetFile());
        recordStep(o, "Load Default");
    }), {});

    menu.addSeparator();
    addHeading(menu, "Factory:");
    // The folders are listed while the menu is built, so a preset file added later appears in the
    // next menu, not in one already open.
    createPresetSubmenu(menu, preset, Presets::getListTree(preset, preset.getFactoryFolder()), owner);
    menu.addSeparator();
    addHeading(menu, "User:");
    createPresetSubmenu(menu, preset, Presets::getListTree(preset, preset.getUserFolder()), owner);
    menu.addSeparator();

    // Without a holder above the owner this ends in savePresetDefaultDialog, the same dialog that
    // "Save to File" opens directly.
    DropDownMenu::addItem(menu, "Save To Menu", onPreset(preset, owner, [](Presets::Base& p, Ref<juce::Component> o) {
        DialogHolder::find(o).showSaveDialog(p, o);
    }), {});
    DropDownMenu::addItem(menu, "Save to File", onPreset(preset, owner, savePresetDefaultDialog), {});
    DropDownMenu::addItem(menu, "Load from File", onPreset(preset, owner, loadPresetDialog), {});
    DropDownMenu::addItem(menu, "Show Preset Dir", onPreset(preset, owner, [](Presets::Base& p, Ref<juce::Component>) {
        const auto folder = p.getUserFolder();
        // The folder may not exist yet: in this code it is created when a file dialog opens, not
        // when the menu does.
        if (folder.isDirectory())
            folder.startAsProcess();
    }), {});
    DropDownMenu::addItem(menu, "Check For Updates", [] { Versions::checkAgain(updateProduct); }, {});
    return menu;
}

// Adds one level of the tree, sub-folders first and then its own files, and calls itself for each
// sub-folder. A folder without matching files still gets its entry.
void createPresetSubmenu(juce::PopupMenu& menu, Presets::Base& preset, const Files::Tree& tree, Ref<juce::Component> owner)
{
    for (const auto& child : tree.children)
    {
        if (! child.file.isDirectory())
            continue;

        juce::PopupMenu folderMenu;
        createPresetSubmenu(folderMenu, preset, child, owner);
        menu.addSubMenu(child.file.getFileName(), folderMenu);
    }

    for (const auto& file : tree.getFiles(false))
    {
        // The file's extension comes with its dot and the preset's is written without one, so
        // ".abc" is cut to "abc" before the two are compared.
        if (file.getFileExtension().fromFirstOccurrenceOf(".", false, false) != preset.getFileExtension())
            continue;

        // The file is captured by value, because the tree it came from may be gone by the time the
        // entry is chosen.
        DropDownMenu::addItem(menu, file.getFileNameWithoutExtension(),
                              onPreset(preset, owner, [file](Presets::Base& p, Ref<juce::Component> o) {
                                  p.loadFromFile(file);
                                  recordStep(o, "Load Preset");
                              }),
                              {});
    }
}

void savePresetDefaultDialog(Presets::Base& preset, Ref<juce::Component> owner)
{
    openDialog(preset, owner, "Save Preset", saveFlags, saveToChosen);
}

void loadPresetDialog(Presets::Base& preset, Ref<juce::Component> owner)
{
    openDialog(preset, owner, "Load Preset", loadFlags, loadFromChosen);
}

// Writes to the chosen local file, adding the ending where needed and asking before it replaces
// anything. An empty or non-local URL saves nothing.
void saveToChosen(Presets::Base& preset, Ref<juce::Component> owner, const juce::URL& chosen)
{
    if (chosen.isEmpty() || ! chosen.isLocalFile())
        return;

    // A name typed without the ending would be saved where neither the menu nor the arrows find it.
    auto target = chosen.getLocalFile();
    // The ending is appended, not exchanged, so a dot in the typed name survives: "Pad 1.5"
    // becomes "Pad 1.5." plus the extension, where an exchange would cut it to "Pad 1".
    if (! preset.hasFileExtension(target))
        target = target.getSiblingFile(target.getFileName() + "." + preset.getFileExtension());

    // Tested after the ending is added, so the question is about the file that would really be
    // written.
    if (! target.exists())
    {
        preset.save(juce::URL(target));
        return;
    }

    // The answer may come long after this function has returned, so the preset is held weakly
    // again and the target is copied.
    overwriteQuestion()(target, owner, [weak = WeakPreset(&preset), target](bool replace) {
        if (auto* p = weak.get(); p != nullptr && replace)
            p->save(juce::URL(target));
    });
}

void loadFromChosen(Presets::Base& preset, Ref<juce::Component> owner, const juce::URL& chosen)
{
    if (! chosen.isEmpty())
    {
        // Stays a null JSON value when no stream can be opened; loadJson gets it all the same, and
        // its result decides whether the name changes.
        nlohmann::json document;
        if (auto stream = Files::createInputStream(chosen))
        {
            juce::MemoryBlock bytes;
            stream->readIntoMemoryBlock(bytes);
            const auto* data = static_cast<const char*>(bytes.getData());
            // The text ends at the first zero byte, or at the end of the data if there is none: 10
            // bytes with a zero at index 7 give a length of 7.
            const auto length = std::find(data, data + bytes.getSize(), '\0') - data;
            document = Json::parse(std::string(data, (size_t) length));
        }

        // The name changes only after a successful load. A local "Pad.abc" gives "Pad"; any other
        // URL gives all that follows its last slash, ending included.
        if (preset.loadJson(document))
            preset.name = chosen.isLocalFile() ? chosen.getLocalFile().getFileNameWithoutExtension()
                                               : chosen.toString(false).fromLastOccurrenceOf("/", false, false);
    }

    recordStep(owner, "Load Preset");
}
} // namespace Kesh::GUI::PresetControls
