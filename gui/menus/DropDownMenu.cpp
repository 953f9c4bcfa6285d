/*
 * Builds popup menus from trees of items and shows them asynchronously. addToMenu turns the items
 * into menu entries whose actions come from getFuncFor, and Holder::show launches the result
 * through Helpers::show. The holder's open flag is set at launch and cleared by the completion
 * callback, which makes a second show close the menu.
 */
#include "gui/menus/DropDownMenu.h"

#include "framework/undo/Interface.h"
#include "gui/popups/PopupContainer.h"

namespace Kesh::GUI::DropDownMenu
{
namespace Helpers
{
void show(Ref<juce::Component> target, juce::PopupMenu menu, const CallbackFunc& done)
{
    auto options = juce::PopupMenu::Options();
    if (auto* found = PopupContainer::find(target.get()))
    {
        options = options.withParentComponent(found);
        menu.setLookAndFeel(&dynamic_cast<PopupContainer*>(found)->getPopupLookAndFeel());
    }

    // The result is ignored, so done runs for a choice and a dismissal alike.
    menu.showMenuAsync(options, [done](int) { done(); });
}
} // namespace Helpers

CallbackFunc getFuncFor(const MenuItems::Item& item, Ref<juce::Component> target)
{
    // The lambda copies what it needs from the item. Should func delete the target, the safe
    // pointer is null by the time it is passed to find.
    return [func = item.func, undoable = item.undoable, name = item.name,
            safeTarget = juce::Component::SafePointer<juce::Component>(target.get())] {
        func();
        if (! undoable)
            return;

        auto& undo = Undo::Interface::find(safeTarget.getComponent());
        undo.beginTransaction();
        undo.markChanged();
        undo.endTransaction(name);
    };
}

void addToMenu(const MenuItems::Item& item, juce::PopupMenu& menu, Ref<juce::Component> target)
{
    switch (item.kind)
    {
        case MenuItems::Item::entry:
        {
            juce::PopupMenu::Item entry(item.name);
            // Enabled and ticked are read once, while the menu is built; an open menu does not
            // follow later changes.
            entry.setEnabled(item.isEnabled());
            entry.setTicked(item.isSelected());
            entry.setAction(getFuncFor(item, target).func);
            menu.addItem(std::move(entry));
            break;
        }
        case MenuItems::Item::subMenu:
        {
            // The submenu is filled before it is added, because addSubMenu takes it by value.
            juce::PopupMenu subMenu;
            for (const auto& child : item.subItems)
                addToMenu(child, subMenu, target);
            menu.addSubMenu(item.name, subMenu);
            break;
        }
        case separatorKind:
            // The framework drops one at the very start and one straight after another.
            menu.addSeparator();
            break;
        default:
            break;
    }
}

void addItem(juce::PopupMenu& menu, const juce::String& text, const CallbackFunc& action, const juce::String& shortcut)
{
    juce::PopupMenu::Item entry(text);
    entry.setAction(action.func);
    // This is only text shown beside the entry; it binds no key.
    entry.shortcutKeyDescription = shortcut;
    menu.addItem(std::move(entry));
}

Holder::Holder(Ref<juce::Component> targetToUse) : target(targetToUse)
{
}

// dismissAllActiveMenus also closes menus opened elsewhere, so it is called only while this
// holder's own is open.
Holder::~Holder()
{
    // Its entries may refer to what dies with the holder's owner.
    if (*open)
        juce::PopupMenu::dismissAllActiveMenus();
}

void Holder::show(const juce::PopupMenu& menu, const CallbackFunc& done)
{
    if (*open)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        *open = false;
        // The done passed to this call is dropped; the closing menu runs the one it was opened
        // with.
        return;
    }

    *open = true;
    // The callback captures open and done but not the holder, which may be gone when the menu
    // closes.
    Helpers::show(target, menu, [flag = open, done] {
        *flag = false;
        done();
    });
}

void Holder::show(Parameters::Parameter& parameter, const CallbackFunc& done)
{
    juce::PopupMenu menu;
    // Built only when the menu opens: a second click merely closes it.
    if (! *open)
        for (const auto& item : parameter.getMenuChoices().subItems)
            addToMenu(item, menu, target);
    // While a menu is open, the empty one passed here is never shown, since the other show returns
    // after dismissing.
    show(menu, done);
}
} // namespace Kesh::GUI::DropDownMenu
