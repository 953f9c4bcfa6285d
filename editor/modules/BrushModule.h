#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/ProductButtons.h"
#include "editor/modules/LengthModule.h"
#include "editor/modules/UndoComp.h"
#include "editor/modules/UndoRedoWidget.h"
#include "editor/arp/SeqControllerOwner.h"
#include "engine/product/state/State.h"
#include "framework/events/Broadcaster.h"
#include "gui/images/ImageComponent.h"
#include "plugin/editor/OptionalComp.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The tool bar between the pattern previews and the piano roll: the edited pattern's length
// controls (rebuilt whenever the edited pattern changes), the arpeggiator switch with its caption,
// the three piano-roll brushes, undo and redo, and clear-all. Message thread only; the State and
// the owner must outlive it.
class BrushModule : public Widget
{
public:
    BrushModule(Audio::Plugins::VelorinArp::State& state, SeqControllerOwner& owner);
    ~BrushModule() override;

    void resized() override;

    // Removes every pulse of the edited pattern, committed as one "Piano Roll" step.
    void clearAll();
    // Builds the length controls for the pattern the owner now edits.
    void patternChanged();

    // The pattern the piano roll edits: the one of the owner's slot, which follows the engine's
    // current slot.
    Audio::Plugins::VelorinArp::Pattern& getEditedPattern() const;

    Audio::Plugins::VelorinArp::State& state;
    SeqControllerOwner& owner;
    ImageComponent captionShine;
    ImageComponent captionBack;
    ArpLabel caption;
    BypassButton arpButton;
    UndoComp<UndoRedoWidget> undoArea;
    int* brush;
    ImageComponent stroke1;
    ImageComponent shine1;
    ImageComponent stroke2;
    ImageComponent shine2;
    OptionalComp lengthSlot;
    ClearAll clearAllButton;
    PencilBrush pencil;
    CursorBrush cursor;
    VelocityBrush velocity;

private:
    // Declared last: unregistered before anything it rebuilds goes.
    Events::Listener patternListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
