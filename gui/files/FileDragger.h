#pragma once

#include "framework/core/CallbackFunc.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI
{
// The kit's target for files dragged from the desktop: it records the dragged files and the
// pointer position and runs its callbacks, which read them from here. A widget becomes a target by
// also deriving from this. `files` is emptied after an exit or a drop, so a callback that needs
// them later copies them. Message thread only.
class FileDragger : public juce::FileDragAndDropTarget
{
public:
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragMove(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    // Records the drop, runs onDrop, then does everything an exit does.
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    juce::Point<int> position;
    juce::StringArray files;
    CallbackFunc onDrop;
    CallbackFunc onEnter;
    CallbackFunc onExit;
    CallbackFunc onMove;
    bool isDragging = false;
    // Every drag is accepted unless the owner says otherwise.
    bool interested = true;
};
} // namespace Kesh::GUI
