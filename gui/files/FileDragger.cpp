/*
 * Stores what a drag event brings before running the matching callback, so the callback finds
 * current values in the members.
 */
#include "gui/files/FileDragger.h"

namespace Kesh::GUI
{
bool FileDragger::isInterestedInFileDrag(const juce::StringArray&)
{
    return interested;
}

void FileDragger::fileDragEnter(const juce::StringArray& draggedFiles, int x, int y)
{
    position = { x, y };
    isDragging = true;
    files = draggedFiles;
    onEnter();
}

void FileDragger::fileDragMove(const juce::StringArray&, int x, int y)
{
    position = { x, y };
    onMove();
}

void FileDragger::fileDragExit(const juce::StringArray&)
{
    isDragging = false;
    // The flag is already false but the files are still listed, so onExit can read them; after a
    // drop it runs following onDrop.
    onExit();
    files.clear();
}

void FileDragger::filesDropped(const juce::StringArray& droppedFiles, int x, int y)
{
    position = { x, y };
    files = droppedFiles;
    onDrop();
    fileDragExit(droppedFiles);
}
} // namespace Kesh::GUI
