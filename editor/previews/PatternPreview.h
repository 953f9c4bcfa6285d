#pragma once

#include "editor/arp/CurrentSlotListener.h"
#include "editor/arp/SeqControllerOwner.h"
#include "editor/previews/PaddedComp.h"
#include "editor/previews/PreviewBox.h"
#include "gui/menus/DropDownMenu.h"
#include "gui/widgets/Widget.h"

#include <memory>
#include <vector>

namespace Kesh::Audio::Plugins::VelorinArp
{
class LivePatterns;
class Pattern;
} // namespace Kesh::Audio::Plugins::VelorinArp

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The row of pattern previews, one box per slot. A click asks the engine for the slot (the outline
// follows once the engine reports it); with "c" or "v" held alone it copies the pattern to the
// pattern clipboard or pastes the clipboard into it; a context click opens a menu of the same.
// Message thread only.
class PatternPreview : public Widget
{
public:
    // `controllerOwner` edits the current slot's pattern; it must outlive the preview.
    PatternPreview(Audio::Plugins::VelorinArp::LivePatterns& patterns, SeqControllerOwner& controllerOwner);

    void resized() override;

    // What a press on box `index` does.
    void boxPressed(const juce::MouseEvent& e, int index);
    // The context menu of box `index`: "Copy", "Paste" and "Select" (its shortcut text is the slot's
    // mapping note). Its actions do nothing once the preview is gone.
    juce::PopupMenu createMenu(int index);

    PreviewBox& getBox(int index) const { return boxes[(size_t) index]->content; }
    int getNumBoxes() const { return (int) boxes.size(); }
    bool isMenuOpen() const { return menuHolder.isOpen(); }

    // The margin of each box inside its share of the row.
    static juce::Rectangle<float> boxArea() { return { 0.1f, 0.1f, 0.8f, 0.8f }; }

    Audio::Plugins::VelorinArp::LivePatterns& patterns;
    SeqControllerOwner& controllerOwner;
    std::vector<std::unique_ptr<PaddedComp<PreviewBox>>> boxes;

private:
    void requestSlot(int index);
    void copy(int index);
    void paste(int index);
    void showMenu(int index);
    void highlightCurrent();
    Audio::Plugins::VelorinArp::Pattern& patternAt(int index) const;

    CurrentSlotListener activeListener;
    DropDownMenu::Holder menuHolder { this };
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
