/*
 * Presents history steps as button values: reading asks whether a step is possible, writing takes
 * one. The written value is ignored, so setting 0 steps too.
 */
#include "framework/undo/UndoParam.h"

#include "framework/undo/Interface.h"

namespace Kesh::Undo
{
float UndoParam::getValue() const
{
    return manager->canUndo() ? 1.0f : 0.0f;
}

void UndoParam::setValueNotifyingHost(float)
{
    manager->undo();
}

float RedoParam::getValue() const
{
    return manager->canRedo() ? 1.0f : 0.0f;
}

void RedoParam::setValueNotifyingHost(float)
{
    manager->redo();
}
} // namespace Kesh::Undo
