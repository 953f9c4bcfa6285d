#pragma once

#include "editor/controls/ProductButtons.h"
#include "framework/undo/Interface.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// The tool bar's undo and redo buttons on one undo interface: each shows whether a step is
// possible and takes one when clicked. Message thread only; the interface must outlive the widget.
class UndoRedoWidget : public Widget
{
public:
    explicit UndoRedoWidget(Undo::Interface& undo);

    void resized() override;

    Undo::Interface& undo;
    UndoButton undoButton;
    RedoButton redoButton;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
