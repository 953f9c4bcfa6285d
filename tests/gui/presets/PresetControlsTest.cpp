#include "gui/presets/ArrowButtons.h"
#include "gui/presets/Button.h"
#include "gui/presets/DialogHolder.h"
#include "gui/presets/PresetMenu.h"

#include "framework/json/JsonFiles.h"
#include "online/versions/Server.h"
#include "online/versions/ServerSettings.h"
#include "tests/gui/support/ControlTestSupport.h"
#include "tests/gui/support/FakeFileDialog.h"
#include "tests/online/support/LoopbackServer.h"
#include "tests/plugin/presets/PresetTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing::Gui;
using Kesh::Testing::pumpMessages;
using Kesh::Testing::pumpUntil;
using Kesh::Testing::TestSound;
using Kesh::Testing::TestState;
using Strings = std::vector<std::string>;

// The lines of the menu between the "User:" heading and the next separator.
Strings userSection(const juce::PopupMenu& menu)
{
    // The heading has to be in the menu, as the loop starts one line past it. For the lines "User:
    // (off)", "Live > 1", "b", "-" the result is the middle two.
    const auto lines = describe(menu);
    auto start = std::find(lines.begin(), lines.end(), "User: (off)");
    Strings section;
    for (auto it = start + 1; it != lines.end() && *it != "-"; ++it)
        section.push_back(*it);
    return section;
}

// Answers the overwrite question as told, and counts the questions.
struct OverwriteAnswers
{
    // Installing a question returns the one it replaces, which the destructor puts back so that
    // these answers do not reach later tests. The callback captures this object, so it must stay
    // in place while it is installed.
    OverwriteAnswers()
        : previous(GUI::PresetControls::setOverwriteQuestion([this](const juce::File& file, Ref<juce::Component>, std::function<void(bool)> answer) {
              asked.push_back(file.getFileName().toStdString());
              // Answers inside the call, so a save that asks has finished when the test's call
              // returns.
              answer(replace);
          }))
    {
    }
    ~OverwriteAnswers() { GUI::PresetControls::setOverwriteQuestion(previous); }

    GUI::PresetControls::OverwriteQuestion previous;
    Strings asked;
    // Refuses unless told otherwise, so a question nobody expected cannot replace a file.
    bool replace = false;
};

// Preset classes of the tests under a folder of their own, with controls inside an editor.
template <typename PresetClass>
struct PresetControlsOf : Kesh::Testing::PresetFolderTest
{
    PresetControlsOf()
    {
        editor.addAndMakeVisible(button);
        editor.addAndMakeVisible(next);
        editor.addAndMakeVisible(prev);
        button.setBounds(100, 0, 300, 40);
        next.setBounds(400, 0, 40, 40);
        prev.setBounds(60, 0, 40, 40);
    }

    juce::File user(const juce::String& path) { return preset.getUserFolder().getChildFile(path); }
    juce::File factory(const juce::String& path) { return preset.getFactoryFolder().getChildFile(path); }

    // Level and id both come from the one number, so a test can tell by the level which file was
    // loaded. The product is that of the class under test, because a file of another product is
    // not accepted.
    nlohmann::json presetOf(int level)
    {
        auto json = presetJson("id-" + std::to_string(level), level);
        json["product"] = preset.getProductName().toStdString();
        return json;
    }

    void choose(const juce::String& text)
    {
        // A new menu for each choice takes in the files written since the last one. It has to stay
        // alive until the action has run, since the item found points into it.
        const auto menu = button.createMenu();
        const auto* item = findItem(menu, text);
        ASSERT_NE(item, nullptr) << text;
        item->action();
    }

    void press(juce::Component& arrow, juce::ModifierKeys mods = leftButton)
    {
        // The cast is unchecked, so only the two arrow buttons may be passed. The mouse events go
        // to the inner toggle, which is the part that takes them.
        auto& toggle = static_cast<GUI::PresetControls::ArrowButtonBase&>(arrow).toggle;
        toggle.mouseDown(mouseAt(toggle, { 5.0f, 5.0f }, mods));
        toggle.mouseUp(mouseAt(toggle, { 5.0f, 5.0f }, mods));
    }

    TestEditor editor;
    // The root folder comes from the base class and is therefore ready here. The controls below
    // refer to this preset and are destroyed before it, and the editor around them goes last.
    PresetClass preset { root };
    GUI::PresetControls::Button button { preset };
    GUI::PresetControls::NextButton next { preset };
    GUI::PresetControls::PrevButton prev { preset };
};

using PresetControls = PresetControlsOf<TestState>;
using SoundControls = PresetControlsOf<TestSound>;

TEST_F(PresetControls, TheMenuListsFoldersFirstThenPresetsAndNothingButAcceptedPresets)
{
    // Six files are written and three are listed: a, b and F1. The hidden file and the .txt hold
    // acceptable content and fail by their names, while d.json has a good name and fails by its
    // product.
    writePreset(user("Live/a.json"), presetOf(1));
    writePreset(user("b.json"), presetOf(2));
    writePreset(user(".DS_Store"), presetOf(3));
    writePreset(user("c.txt"), presetOf(4));
    writePreset(user("d.json"), presetJson("x", 5, "1.1.0", "Another product"));
    writePreset(factory("F1.json"), presetOf(6));

    const auto menu = button.createMenu();
    // "Live > 1" stands for a sub-menu with one entry, and "(off)" marks a line that cannot be
    // chosen, as the headings are.
    EXPECT_EQ(describe(menu), (Strings { "Init Preset", "Default Preset", "-", "Factory: (off)", "F1", "-", "User: (off)",
                                          "Live > 1", "b", "-", "Save To Menu", "Save to File", "Load from File",
                                          "Show Preset Dir", "Check For Updates" }));
    EXPECT_EQ(describe(*findItem(menu, "Live")->subMenu), Strings { "a" });

    // The search goes down into sub-menus: "a" is listed only under Live.
    findItem(menu, "a")->action();
    EXPECT_EQ(preset.level, 1);
    EXPECT_EQ(preset.name, "a");
    EXPECT_EQ(editor.steps(), Strings { "Load Preset" });
}

TEST_F(PresetControls, WithoutUserPresetsTheUserHeadingIsFollowedByTheSeparator)
{
    // The helper stops at the first separator, so an empty section means that nothing stands
    // between it and the heading.
    EXPECT_TRUE(userSection(button.createMenu()).empty());
}

TEST_F(PresetControls, InitAndDefaultLoadAndRecordTheirSteps)
{
    writePreset(preset.getDefaultPresetFile(), presetOf(9));
    // Differs from the 9 in the file, so the check below can pass only if the file was loaded.
    preset.level = 3;
    choose("Default Preset");
    EXPECT_EQ(preset.level, 9);
    EXPECT_EQ(preset.name, "WELCOME");

    choose("Init Preset");
    EXPECT_EQ(preset.name, "Init");
    EXPECT_TRUE(pumpUntil([&] { return button.name.label.getText() == "Init"; }, 100)) << "the name shows within a tick";
    EXPECT_EQ(editor.steps(), (Strings { "Load Default", "Load Init" }));
}

TEST_F(PresetControls, TheArrowsStepThroughTheFolderWithWrapAroundSkippingInvalidFiles)
{
    // The round is factory before user: P1, P2, U1 and back to P1. The two other files take no
    // place in it, one because it does not parse, the other because it belongs to another product.
    writePreset(factory("P1.json"), presetOf(1));
    writePreset(factory("P2.json"), presetOf(2));
    writePreset(user("U1.json"), presetOf(3));
    // Writing returns the file, whose content is then replaced by text that is not JSON.
    writePreset(user("Broken.json"), presetOf(4), false).replaceWithText("{ not json");
    writePreset(user("Old.json"), presetJson("old", 5, "0.0.1", "Another product"));

    struct Case
    {
        bool forward;
        const char* name;
    };
    // The preset starts with a name outside the list, so the first step forward lands on P1. The
    // fourth wraps from U1 to P1, and the first step back wraps the other way.
    for (const auto& c : { Case { true, "P1" }, Case { true, "P2" }, Case { true, "U1" }, Case { true, "P1" },
                           Case { false, "U1" }, Case { false, "P2" } })
    {
        // The casts give both branches one type, since the two buttons are of different classes.
        press(c.forward ? static_cast<juce::Component&>(next) : static_cast<juce::Component&>(prev));
        EXPECT_EQ(preset.name, c.name) << (c.forward ? "next" : "previous");
    }
    EXPECT_EQ(editor.steps(), (Strings { "Next Preset", "Next Preset", "Next Preset", "Next Preset", "Prev Preset", "Prev Preset" }));
}

TEST_F(PresetControls, AnArrowStepsAtThePressAndAContextClickDoesNothing)
{
    writePreset(factory("P1.json"), presetOf(1));
    auto& toggle = next.toggle;
    toggle.mouseDown(mouseAt(toggle, { 5.0f, 5.0f }, leftButton));
    EXPECT_EQ(preset.name, "P1") << "before the release";
    toggle.mouseUp(mouseAt(toggle, { 5.0f, 5.0f }, leftButton));

    // No file has this name, so a step taken by either of the clicks below would change it.
    preset.name = "Elsewhere";
    press(next, rightButton);
    press(prev, ctrlClick);
    EXPECT_EQ(preset.name, "Elsewhere");
    EXPECT_EQ(editor.steps(), Strings { "Next Preset" });
}

TEST_F(PresetControls, SavingOverAnExistingFileAsksAndReplacesOnlyWhenAllowed)
{
    OverwriteAnswers answers;
    const auto existing = writePreset(user("Keep.json"), presetOf(7));
    const auto before = existing.loadFileAsString();
    preset.level = 42;

    answers.replace = false;
    // This is the part of a save that follows the dialog, so the test hands it the chosen file
    // directly.
    GUI::PresetControls::saveToChosen(preset, button, juce::URL(existing));
    EXPECT_EQ(answers.asked, Strings { "Keep.json" });
    EXPECT_EQ(existing.loadFileAsString(), before);
    // A refused save leaves the preset's name alone as well as the file.
    EXPECT_EQ(preset.name, "Init");

    answers.replace = true;
    GUI::PresetControls::saveToChosen(preset, button, juce::URL(existing));
    // One question for each save: the earlier answer is not remembered.
    EXPECT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(preset.name, "Keep");
    EXPECT_EQ(Json::loadFromFile(existing)["Level"], 42);
    EXPECT_TRUE(editor.steps().empty()) << "a save records no undo step";
}

TEST_F(PresetControls, SavingANewNameAsksNothingAddsTheEndingAndACancelWritesNothing)
{
    OverwriteAnswers answers;
    preset.level = 5;
    // An empty URL stands for a cancelled dialog. It must not fall back to a file named after the
    // preset, nor give the preset an id.
    GUI::PresetControls::saveToChosen(preset, button, juce::URL());
    EXPECT_FALSE(preset.getUserFolder().getChildFile("Init.json").exists());
    EXPECT_EQ(preset.id, "");

    // The chosen name has no ending: the file gets ".json", while the preset's name stays without
    // it.
    GUI::PresetControls::saveToChosen(preset, button, juce::URL(user("Fresh")));
    EXPECT_TRUE(answers.asked.empty());
    EXPECT_EQ(Json::loadFromFile(user("Fresh.json"))["Level"], 5);
    EXPECT_EQ(preset.name, "Fresh");

    // The posted list rebuild finds the saved file, so the arrows continue from it.
    pumpMessages(20);
    // Comes right after Fresh in the list. An arrow that had lost its place would begin again at
    // Fresh.
    writePreset(user("Later.json"), presetOf(8));
    preset.rebuildList();
    press(next);
    EXPECT_EQ(preset.name, "Later");
}

TEST_F(PresetControls, LoadingFromAFileNamesThePresetAfterItAndAlwaysRecordsTheStep)
{
    const auto outside = root.getChildFile("Elsewhere/Mine.preset");
    writePreset(outside, presetOf(11));
    // A readable preset of another product, so it is its content that gets it refused.
    const auto foreign = writePreset(root.getChildFile("Foreign.json"), presetJson("f", 12, "1.1.0", "Another product"));

    GUI::PresetControls::loadFromChosen(preset, button, juce::URL(outside));
    EXPECT_EQ(preset.level, 11);
    EXPECT_EQ(preset.name, "Mine") << "any ending; only the content is checked";

    // Neither the refused file nor the cancel changes the preset, yet both record a step, which
    // makes three with the load above.
    GUI::PresetControls::loadFromChosen(preset, button, juce::URL(foreign));
    GUI::PresetControls::loadFromChosen(preset, button, juce::URL());
    EXPECT_EQ(preset.level, 11);
    EXPECT_EQ(preset.name, "Mine");
    EXPECT_EQ(editor.steps(), (Strings { "Load Preset", "Load Preset", "Load Preset" }));
}

// The menu's file dialogs, answered by the stand-in for the platform's dialog.
struct PresetDialogs : PresetControls
{
    void SetUp() override { ASSERT_TRUE(juce::FileChooser::isPlatformDialogAvailable()); }

    // The dialog the entry opens, and what the stand-in was asked.
    void chooseAndAnswer(const juce::String& entry, const juce::File& answer)
    {
        // The answer must be in place before the entry is chosen, as the action itself starts the
        // dialog. An empty file means that the user cancels.
        dialog.answer(answer);
        choose(entry);
        ASSERT_TRUE(dialog.finished()) << entry << " opened no dialog";
    }

    Kesh::Testing::FakeFileDialog dialog;
};

TEST_F(PresetDialogs, SavingAsksForAFileInTheUserFolderAndSavesItThereWithTheEnding)
{
    // Both entries save through the same dialog here: no component takes "Save To Menu" over.
    for (const auto* entry : { "Save to File", "Save To Menu" })
    {
        SCOPED_TRACE(entry);
        // Removed in each round, so that the folder found later was made for the dialog, and so
        // that the file saved by the first entry cannot pass for that of the second.
        preset.getUserFolder().deleteRecursively();
        preset.level = 21;
        chooseAndAnswer(entry, user("Chosen"));
        EXPECT_TRUE(dialog.arguments().contains("--save"));
        EXPECT_TRUE(dialog.arguments().contains("--title=Save Preset"));
        EXPECT_TRUE(dialog.arguments().contains("--file-filter=*.json"));
        EXPECT_EQ(dialog.startFolder(), preset.getUserFolder()) << "created for the dialog";
        EXPECT_EQ(Json::loadFromFile(user("Chosen.json"))["Level"], 21);
        EXPECT_EQ(preset.name, "Chosen");
    }
    EXPECT_TRUE(editor.steps().empty()) << "a save records no undo step";
}

TEST_F(PresetDialogs, SavingOverAPresetAsksOnceAndACancelledDialogWritesNothing)
{
    OverwriteAnswers answers;
    const auto existing = writePreset(user("Keep.json"), presetOf(7));
    preset.level = 42;
    answers.replace = true;
    chooseAndAnswer("Save to File", existing);
    // The program asks itself, after the dialog, so the dialog is not told to ask as well.
    EXPECT_FALSE(dialog.arguments().contains("--confirm-overwrite"));
    EXPECT_EQ(answers.asked, Strings { "Keep.json" });
    EXPECT_EQ(Json::loadFromFile(existing)["Level"], 42);

    // Taken after the successful save, so the cancelled one is compared with what that save left.
    const auto name = preset.name;
    const auto id = preset.id;
    // A new level makes an unwanted write visible: the file would then hold 43 instead of 42.
    preset.level = 43;
    chooseAndAnswer("Save to File", {});
    EXPECT_EQ(Json::loadFromFile(existing)["Level"], 42);
    EXPECT_EQ(preset.getUserFolder().findChildFiles(juce::File::findFiles, false).size(), 1);
    EXPECT_EQ(preset.name, name);
    EXPECT_EQ(preset.id, id);
}

TEST_F(PresetDialogs, LoadingAsksForAPresetAnywhereAndRecordsTheStepEvenWhenCancelled)
{
    // Lies outside the user folder, where the dialog starts, since a preset may be loaded from
    // anywhere.
    const auto picked = writePreset(root.getChildFile("Elsewhere/Picked.json"), presetOf(13));
    chooseAndAnswer("Load from File", picked);
    EXPECT_FALSE(dialog.arguments().contains("--save"));
    EXPECT_TRUE(dialog.arguments().contains("--title=Load Preset"));
    EXPECT_TRUE(dialog.arguments().contains("--file-filter=*.json"));
    EXPECT_EQ(dialog.startFolder(), preset.getUserFolder());
    EXPECT_EQ(preset.level, 13);
    EXPECT_EQ(preset.name, "Picked");

    // The preset keeps what the first load gave it, but the cancel still adds the second step in
    // the list below.
    chooseAndAnswer("Load from File", {});
    EXPECT_EQ(preset.level, 13);
    EXPECT_EQ(preset.name, "Picked");
    EXPECT_EQ(editor.steps(), (Strings { "Load Preset", "Load Preset" }));
}

TEST_F(SoundControls, AnotherPresetClassListsAndStepsItsOwnPresets)
{
    writePreset(user("Pad.json"), presetOf(1));
    // This preset names a different product, so neither the menu nor the arrow may offer it.
    writePreset(preset.getUserFolder().getSiblingFile("User").getChildFile("Arp.json"),
                presetJson("a", 2, "1.1.0", "Velorin-arp"));
    EXPECT_EQ(userSection(button.createMenu()), Strings { "Pad" });
    press(next);
    EXPECT_EQ(preset.name, "Pad");
    EXPECT_EQ(preset.level, 1);
}

TEST_F(PresetControls, SaveToMenuGoesToTheNearestDialogHolderAbove)
{
    // A component and a dialog holder in one. Standing above the button is enough for it to
    // receive the save, and no file dialog opens.
    struct Panel : juce::Component, GUI::PresetControls::DialogHolder
    {
        void showSaveDialog(Presets::Base& p, Ref<juce::Component> owner) override
        {
            saved = &p;
            from = owner.get();
        }
        Presets::Base* saved = nullptr;
        juce::Component* from = nullptr;
    } panel;
    editor.addAndMakeVisible(panel);
    // A component has one parent at a time, so this takes the button out of the editor and puts it
    // under the panel.
    panel.addAndMakeVisible(button);

    choose("Save To Menu");
    EXPECT_EQ(panel.saved, &preset);
    EXPECT_EQ(panel.from, &button);
}

TEST_F(PresetControls, ShowPresetDirOpensTheUserFolderOnlyWhenItExists)
{
    const auto bin = root.getChildFile("bin");
    const auto record = root.getChildFile("opened.txt");
    bin.createDirectory();
    // The folder is opened through the xdg-open command, looked up in PATH. A script of that name
    // in a folder placed first catches the call and writes down the path it was given.
    const auto fake = bin.getChildFile("xdg-open");
    // Written whole, then renamed: the record never shows half written.
    fake.replaceWithText("#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + record.getFullPathName() + ".part'\nmv '" + record.getFullPathName()
                             + ".part' '" + record.getFullPathName() + "'\n",
                         false, false, "\n");
    // A file that is not executable is passed over in the PATH search, and the system's own
    // command would run instead.
    fake.setExecutePermission(true);
    // The variable belongs to the whole process, so it is put back in the last line. An assertion
    // that leaves this test early would skip that.
    const auto path = juce::SystemStats::getEnvironmentVariable("PATH", {});
    setenv("PATH", (bin.getFullPathName() + ":" + path).toRawUTF8(), 1);

    preset.getUserFolder().deleteRecursively();
    choose("Show Preset Dir");
    // There is no event to wait for when nothing should happen; the pause gives a script started
    // by mistake time to leave its record.
    juce::Thread::sleep(300);
    EXPECT_FALSE(record.exists());

    preset.getUserFolder().createDirectory();
    choose("Show Preset Dir");
    EXPECT_TRUE(pumpUntil([&] { return record.existsAsFile(); }, 10000));
    // The script ends the path with a line break, which the trim removes.
    EXPECT_EQ(record.loadFileAsString().trim(), preset.getUserFolder().getFullPathName());
    setenv("PATH", path.toRawUTF8(), 1);
}

TEST_F(PresetControls, CheckForUpdatesForgetsTheCachedAnswerAndAsksAgain)
{
    Kesh::Testing::LoopbackServer server { Kesh::Testing::LoopbackServer::Reply { 200, R"({"version":"9.9.9"})" } };
    const auto previous = Versions::getServerSettings();
    // These settings are process-wide. They have to be in place before the record is fetched
    // below, because that alone already sends a request to the server.
    Versions::setServerSettings({ server.address(), 2000 });

    auto& record = Versions::Servers::get("Velorin-arp");
    // With the first request out of the way, the second one awaited below comes from the menu
    // entry.
    ASSERT_TRUE(server.waitForServed(1));
    // Puts a dismissed version into the record in memory, and a dismissed and disabled state into
    // the file, so that the entry has something to clear in both.
    record.cache.dismissed = Version { 9, 9, 9 };
    const auto cacheFile = Versions::getCacheFile("Velorin-arp");
    cacheFile.replaceWithText(R"({"dismissed":"9.9.9","enable":false})");

    choose("Check For Updates");
    EXPECT_FALSE(cacheFile.exists());
    EXPECT_EQ(record.cache.dismissed, Version {});
    EXPECT_TRUE(record.cache.enable);
    EXPECT_TRUE(server.waitForServed(2));
    // A served request does not mean that its answer has been taken in yet, so the version is
    // awaited separately.
    EXPECT_TRUE(pumpUntil([&] { return record.latest == Version { 9, 9, 9 }; }, 3000));
    Versions::setServerSettings(previous);
}

TEST_F(PresetControls, TheNameRendersHeadlessAndTheArrowPictureIsACentredSquare)
{
    editor.setSize(500, 100);
    preset.name = "Bass";
    // Gives the label time to take over the new name before the picture is made.
    pumpMessages(20);
    const auto image = button.createComponentSnapshot(button.getLocalBounds(), true);
    int lit = 0;
    // Scans one row through the middle of the button, which is 40 high. Counting the pixels that
    // are not transparent leaves the exact shapes of the letters open.
    for (int x = 0; x < 300; ++x)
        lit += image.getPixelAt(x, 20).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT(lit, 5);
    // The arrow button is 40 by 40, so a picture of 12 by 12 in its centre starts at (40 - 12) / 2
    // = 14.
    EXPECT_EQ(next.display.getBounds(), juce::Rectangle<int>(14, 14, 12, 12));
    EXPECT_EQ(next.toggle.getBounds(), next.getLocalBounds());
}
// Menus open only on a display: "gui.DisplayCasesOnAPrivateXServer" runs this one.
struct PresetMenusUnderX : PresetControls
{
    void SetUp() override
    {
        if (! hasScreen())
            GTEST_SKIP() << "no display";
    }
};

TEST_F(PresetMenusUnderX, AClickOnTheNameOpensThePresetMenuAndASecondClickClosesIt)
{
    auto& area = button.clickArea;
    // The click area covers the whole button, so the test can send its clicks to it at any point
    // inside.
    EXPECT_EQ(area.getBounds(), button.getLocalBounds());
    const auto click = [&] {
        area.mouseDown(mouseAt(area, { 5.0f, 5.0f }, leftButton));
        area.mouseUp(mouseAt(area, { 5.0f, 5.0f }, leftButton));
    };
    // The editor already holds the button and both arrows, so the menu shows as one child more
    // than this.
    const auto children = editor.getNumChildComponents();

    click();
    EXPECT_TRUE(button.menuHolder.isOpen());
    EXPECT_TRUE(pumpUntil([&] { return editor.getNumChildComponents() == children + 1; }, 1000));
    click();
    // The holder counts as closed with the click itself, while the window leaves the editor only
    // as messages run.
    EXPECT_FALSE(button.menuHolder.isOpen());
    EXPECT_TRUE(pumpUntil([&] { return editor.getNumChildComponents() == children; }, 1000));
}
} // namespace
