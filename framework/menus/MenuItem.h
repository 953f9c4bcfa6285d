#pragma once

#include "framework/core/CallbackFunc.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace Kesh::MenuItems
{
// One node of a popup-menu tree as parameters describe their choices; the GUI toolkit turns it into
// a real menu. Copies are deep. Entries usually capture the parameter they act on by pointer, so a
// menu must not outlive the parameter that built it.
struct Item
{
    enum Kind
    {
        entry = 0,
        subMenu = 1
    };

    // A selectable entry with default functions.
    Item() = default;
    // A sub-menu with no entries yet.
    explicit Item(const juce::String& subMenuName) : kind(subMenu), name(subMenuName) {}

    int kind = entry;
    juce::String name;
    std::vector<Item> subItems;
    std::function<bool()> isSelected = [] { return false; };
    std::function<bool()> isEnabled = [] { return true; };
    CallbackFunc func;
    // The drop-down menu records an undo step named after the entry once func has run.
    bool undoable = false;
};
} // namespace Kesh::MenuItems
