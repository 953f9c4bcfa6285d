#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/core/Ref.h"
#include "framework/menus/MenuItem.h"
#include "framework/parameters/Parameter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Every pop-up menu of the editor: menus built from a parameter's menu tree or by hand, opened
// asynchronously at the mouse inside the nearest popup container and drawn with its look-and-feel.
// Message thread only.
namespace Kesh::GUI::DropDownMenu
{
// The kind of a tree node that stands for a separator (beside entry 0 and sub-menu 1).
constexpr int separatorKind = 2;

namespace Helpers
{
// Shows the menu inside the nearest popup container of `target` (the target itself included), with
// the container's look-and-feel; `done` runs once when the menu has closed, whatever was chosen. A
// target outside any container gets a menu of its own on the desktop, with the default look.
void show(Ref<juce::Component> target, juce::PopupMenu menu, const CallbackFunc& done);
} // namespace Helpers

// The action of the item's menu entry: the item's function, then, when the item is undoable, one
// undo step named after it on the interface found for `target` (none once the target is gone).
CallbackFunc getFuncFor(const MenuItems::Item& item, Ref<juce::Component> target);

// Appends the tree node to the menu: an entry (enabled and ticked as its tests answer now), a
// sub-menu of its children, or a separator; any other kind adds nothing.
void addToMenu(const MenuItems::Item& item, juce::PopupMenu& menu, Ref<juce::Component> target);

// Appends a hand-made entry with a shortcut text shown at its right.
void addItem(juce::PopupMenu& menu, const juce::String& text, const CallbackFunc& action, const juce::String& shortcut);

// Shows one menu at a time for a component: asked to show while its menu is open, it closes the
// open menus instead. Destroying it while its menu is open closes the open menus.
class Holder
{
public:
    explicit Holder(Ref<juce::Component> target);
    ~Holder();

    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    void show(const juce::PopupMenu& menu, const CallbackFunc& done);
    // The parameter's choices: the children of its menu tree's root form the top level.
    void show(Parameters::Parameter& parameter, const CallbackFunc& done);

    bool isOpen() const { return *open; }

private:
    // Shared with the menu's completion, which may run after the holder is gone.
    std::shared_ptr<bool> open = std::make_shared<bool>(false);
    Ref<juce::Component> target;
};
} // namespace Kesh::GUI::DropDownMenu
