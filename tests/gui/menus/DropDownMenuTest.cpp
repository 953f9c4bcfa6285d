/*
 * Checks how a tree of items turns into a JUCE popup menu, what an entry's action records for
 * undo, and how a button or a holder opens and closes such a menu. The first tests only build
 * menus and call the entries' actions directly, so they need no display. The fixture tests open
 * real menus and skip themselves without a screen; menu windows come and go through the message
 * loop, so these tests pump it before they count the editor's children.
 */
#include "gui/menus/DropDownButton.h"
#include "gui/menus/DropDownMenu.h"

#include "framework/parameters/Connector.h"
#include "framework/parameters/DefaultGesture.h"
#include "tests/gui/support/ControlTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::GUI;
using namespace Kesh::Testing::Gui;
using Kesh::MenuItems::Item;
using Kesh::Testing::pumpUntil;

Item entry(const juce::String& name, bool enabled = true, bool selected = false, CallbackFunc func = {})
{
    Item item;
    item.name = name;
    // The flags are captured by value, so the item can still be asked after the arguments of this
    // call are gone.
    item.isEnabled = [enabled] { return enabled; };
    item.isSelected = [selected] { return selected; };
    item.func = func;
    return item;
}

Item separator()
{
    Item item;
    item.kind = DropDownMenu::separatorKind;
    return item;
}

TEST(DropDownMenus, ATreeBecomesEntriesSubMenusAndSeparatorsWithoutLeadingOrDoubledOnes)
{
    Item root("");
    // Seven items give four lines: the leading separator goes, the two between A and B become one,
    // and the blank item at index 6 is given an unknown kind below.
    root.subItems = { separator(), entry("A", true, true), separator(), separator(), entry("B", false),
                      Item("Sub"), Item {} };
    root.subItems[5].subItems = { entry("C", false, true), entry("D") };
    root.subItems[6].kind = 7; // unknown kinds add nothing

    juce::PopupMenu menu;
    for (const auto& item : root.subItems)
        DropDownMenu::addToMenu(item, menu, nullptr);

    EXPECT_EQ(describe(menu), (std::vector<std::string> { "A [x]", "-", "B (off)", "Sub > 2" }));
    const auto* sub = findItem(menu, "Sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(describe(*sub->subMenu), (std::vector<std::string> { "C [x] (off)", "D" }));
}

TEST(DropDownMenus, AHandMadeEntryShowsItsShortcutAndRunsItsAction)
{
    juce::PopupMenu menu;
    int copies = 0;
    DropDownMenu::addItem(menu, "Copy", [&] { ++copies; }, "C");
    const auto* copy = findItem(menu, "Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortcutKeyDescription, "C");
    copy->action();
    EXPECT_EQ(copies, 1);
}

TEST(DropDownMenus, AnUndoableEntryRecordsOneStepNamedAfterItAndAPlainOneNone)
{
    struct Case
    {
        bool undoable;
        std::vector<std::string> steps;
    };
    for (const auto& c : { Case { true, { "Half" } }, Case { false, {} } })
    {
        // A new editor for each case keeps the step of the first out of the list of the second.
        TestEditor editor;
        juce::Component target;
        editor.addAndMakeVisible(target);
        int runs = 0;
        auto item = entry("Half", true, false, [&] { ++runs; });
        item.undoable = c.undoable;

        juce::PopupMenu menu;
        // The target is a child of the editor, and the step it leads to is read from that editor.
        DropDownMenu::addToMenu(item, menu, target);
        findItem(menu, "Half")->action();

        EXPECT_EQ(runs, 1);
        EXPECT_EQ(editor.steps(), c.steps);
        EXPECT_EQ(editor.undo.depth, 0);
    }
}

// A three-way choice, not a host parameter.
struct Choice : Parameters::DefaultGesture
{
    float getValue() const override { return value; }
    void setValueNotifyingHost(float v) override { value = v; }
    bool isDiscrete() const override { return true; }
    int getNumSteps() const override { return 3; }
    float value = 0.0f;
};

// Menus open only where there is a screen (the framework places them on it); the CTest case
// "gui.DisplayCasesOnAPrivateXServer" runs these under a private X server.

struct MenusUnderX : ::testing::Test
{
    MenusUnderX()
    {
        editor.addAndMakeVisible(button);
        button.setBounds(10, 10, 40, 20);
    }

    // Leaves out the fixture's own button, so a menu window counts as one and a closed menu as
    // zero.
    int menusIn(juce::Component& parent)
    {
        int count = 0;
        for (auto* child : parent.getChildren())
            count += child != &button ? 1 : 0;
        return count;
    }

    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so no menu is opened without a screen.
        if (! hasScreen())
            GTEST_SKIP() << "no display";
    }

    void click() { button.mouseDown(mouseAt(button, { 5.0f, 5.0f }, leftButton)); }

    TestEditor editor;
    Choice choice;
    // Declared after the choice it is connected to and the editor it sits in, so it is destroyed
    // before both.
    DropDownMenu::Button button { Parameters::Connector(choice) };
};

TEST_F(MenusUnderX, AButtonOpensTheChoicesInsideTheContainerAndASecondClickOnlyClosesThem)
{
    click();
    EXPECT_TRUE(button.isMenuOpen());
    EXPECT_TRUE(pumpUntil([&] { return menusIn(editor) == 1; }, 1000)) << "the menu window is a child of the editor";

    // The flag drops with the click itself, while the window leaves only as messages run. The
    // extra 50 ms would bring out a menu that the same click had opened again.
    click();
    EXPECT_FALSE(button.isMenuOpen());
    EXPECT_TRUE(pumpUntil([&] { return menusIn(editor) == 0; }, 1000));
    Kesh::Testing::pumpMessages(50);
    EXPECT_EQ(menusIn(editor), 0) << "nothing opened again";

    click();
    EXPECT_TRUE(button.isMenuOpen());
    EXPECT_TRUE(pumpUntil([&] { return menusIn(editor) == 1; }, 1000));
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(pumpUntil([&] { return ! button.isMenuOpen(); }, 1000)) << "a dismissal clears the flag";
}

TEST_F(MenusUnderX, AMenuClosedWithoutAChoiceRunsItsDoneCallbackOnce)
{
    juce::Component target;
    editor.addAndMakeVisible(target);
    DropDownMenu::Holder holder(target);
    int done = 0;
    juce::PopupMenu menu;
    // An entry without action or shortcut is enough, since nothing is chosen from this menu.
    DropDownMenu::addItem(menu, "One", {}, {});

    holder.show(menu, [&] { ++done; });
    EXPECT_TRUE(holder.isOpen());
    Kesh::Testing::pumpMessages(30);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(pumpUntil([&] { return done == 1; }, 1000));
    EXPECT_FALSE(holder.isOpen());
    // Pumping on after the first call would reveal a second one.
    Kesh::Testing::pumpMessages(30);
    EXPECT_EQ(done, 1);
}
} // namespace
