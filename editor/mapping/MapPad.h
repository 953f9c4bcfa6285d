#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/Pads.h"
#include "editor/controls/ProductButtons.h"
#include "framework/core/Atomic.h"
#include "gui/images/ImageComponent.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// One slot's mapping note in the mapping popup: its caption, the note pad (drag or type), the
// button that clears the note and the one that learns it from the next note played. Message thread
// only; the note is an atomic the audio thread reads.
class MapPad : public Widget
{
public:
    MapPad(int slot, CopyableAtomic<int>& note, const Parameters::Connector& learn);

    void resized() override;

    // No note for this slot.
    void clearButtonClicked();

    CopyableAtomic<int>& note;
    ImageComponent background;
    ArpLabel number;
    ArpLabel noteLabel;
    NoteSlider noteSlider;
    ClearAll clearButton;
    LearnButton learnButton;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
