/*
 * Shows one box per pattern slot and turns a press into a slot request, a copy, a paste or a menu.
 * The held keys and the menu entries end in the same private methods. A slot request only stores
 * the index; the outline moves later, when the listener reports the current slot. Pasting over the
 * edited pattern goes through its controller first, which keeps the selection valid.
 */
#include "editor/previews/PatternPreview.h"

#include "editor/pianoroll/SeqController.h"
#include "engine/product/patterns/LivePatterns.h"
#include "engine/product/ui/KeyboardState.h"
#include "framework/pitch/NoteParam.h"
#include "gui/menus/PopupMenuClick.h"
#include "gui/utils/FlexLayout.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
namespace
{
// A letter key held without shift, ctrl, alt or command, as the keyboard reads now.
bool isHeldAlone(char letter)
{
    // Both cases of the letter are asked for, so it counts whichever one the keyboard state
    // recorded.
    const auto& keyboard = Audio::Plugins::VelorinArp::KeyboardState::get();
    const auto down = keyboard.isKeyDown(letter) || keyboard.isKeyDown(juce::CharacterFunctions::toUpperCase(letter));
    return down && ! keyboard.getModifiers().isAnyModifierKeyDown();
}
} // namespace

// The boxes are declared before the listener, so the vector already exists whenever the callback
// runs, and the listener is destroyed before the boxes it outlines.
PatternPreview::PatternPreview(Audio::Plugins::VelorinArp::LivePatterns& patternsToUse,
                               SeqControllerOwner& controllerOwnerToUse)
    : patterns(patternsToUse),
      controllerOwner(controllerOwnerToUse),
      activeListener(patternsToUse, [this] { highlightCurrent(); })
{
    for (int i = 0; i < (int) patterns.patterns.size(); ++i)
    {
        auto padded = std::make_unique<PaddedComp<PreviewBox>>(boxArea(), patterns.patterns[(size_t) i]->sequencer);
        // The index is captured by value, which ties the box to its slot: box 2 keeps reporting 2
        // after the loop has moved on.
        padded->content.onMouseDown = [this, i](const juce::MouseEvent& e) { boxPressed(e, i); };
        addAndMakeVisible(*padded);
        boxes.push_back(std::move(padded));
    }
    // Outlines the slot that is current already; later changes come through the listener.
    highlightCurrent();
}

void PatternPreview::resized()
{
    // Children are in the order they were added, which is slot order. Any further child added to
    // this component would take a place in the row too.
    std::vector<juce::Component*> children(getChildren().begin(), getChildren().end());
    Utils::layoutInRow(children.data(), (int) children.size(), getLocalBounds());
}

void PatternPreview::boxPressed(const juce::MouseEvent& e, int index)
{
    // Tested before the keys, so a context click opens the menu even while "c" or "v" is held.
    if (isPopupMenuClick(e))
    {
        showMenu(index);
        return;
    }
    // With both letters held, copy wins.
    if (isHeldAlone('c'))
        copy(index);
    else if (isHeldAlone('v'))
        paste(index);
    else
        requestSlot(index);
}

void PatternPreview::requestSlot(int index)
{
    // Without a place to store the request, the click has no effect.
    if (patterns.requestedSlot != nullptr)
        patterns.requestedSlot->store(index);
}

void PatternPreview::copy(int index)
{
    Audio::Plugins::VelorinArp::Pattern::copyToClipboard(patternAt(index));
}

void PatternPreview::paste(int index)
{
    // The pasted pulses replace the pattern's own: over the edited pattern these go through its
    // controller first, so that no selected or hovered index comes to name a pasted pulse.
    if (index == controllerOwner.getSlot())
        controllerOwner.getController().removeAll();
    Audio::Plugins::VelorinArp::Pattern::pasteFromClipboard(patternAt(index), this);
}

juce::PopupMenu PatternPreview::createMenu(int index)
{
    juce::String selectShortcut = "--";
    // The mapping may be absent or shorter than the row: with 8 notes, index 7 shows its note and
    // index 8 keeps "--".
    if (patterns.mappingNotes != nullptr && index < (int) patterns.mappingNotes->size())
        selectShortcut = Pitch::NoteParam((*patterns.mappingNotes)[(size_t) index].note).getCurrentText();

    // The actions run after the menu closed; the preview may be gone by then.
    juce::Component::SafePointer<PatternPreview> safe(this);
    // Wraps a member function and the slot index into a menu callback, so the three entries share
    // one check that the preview still exists.
    const auto onPreview = [safe, index](void (PatternPreview::*action)(int)) {
        return [safe, index, action] {
            if (safe != nullptr)
                (safe->*action)(index);
        };
    };

    juce::PopupMenu menu;
    DropDownMenu::addItem(menu, "Copy", onPreview(&PatternPreview::copy), "C");
    DropDownMenu::addItem(menu, "Paste", onPreview(&PatternPreview::paste), "V");
    DropDownMenu::addItem(menu, "Select", onPreview(&PatternPreview::requestSlot), selectShortcut);
    return menu;
}

void PatternPreview::showMenu(int index)
{
    menuHolder.show(createMenu(index), {});
}

void PatternPreview::highlightCurrent()
{
    // Read once, so all boxes are compared with the same slot; a value that matches no index
    // leaves every box without the active outline.
    const auto current = activeListener.read();
    for (int i = 0; i < getNumBoxes(); ++i)
        getBox(i).setActive(current == i);
}

Audio::Plugins::VelorinArp::Pattern& PatternPreview::patternAt(int index) const
{
    // The index is not range-checked: it must name a slot, as the box indices from the constructor
    // do.
    return *patterns.patterns[(size_t) index];
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
