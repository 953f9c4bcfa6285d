#pragma once

#include "engine/product/ui/GUIMapping.h"
#include "framework/events/Broadcaster.h"
#include "gui/labels/CustomLabel.h"
#include "gui/widgets/Widget.h"
#include "plugin/editor/OptionalComp.h"

#include <memory>
#include <vector>

namespace Kesh::GUI::Plugins::VelorinArp
{
// The label beside one pitch row: the MIDI note the row plays with the held chord, or the row's
// offset from the middle row when it plays none. Message thread only.
class PitchBox : public Widget
{
public:
    explicit PitchBox(const juce::String& text);

    void paint(juce::Graphics& g) override;
    void resized() override;

    // What the label shows for pitch row `row` with the chord map's rows: the row's first note
    // named with flats and middle C (60) as C3, whatever the user's pitch preferences; else the
    // signed offset from row 64 (5 ... 0 ... -5).
    static juce::String textFor(const Audio::Plugins::VelorinArp::ChordRows& rows, int row);

    CustomLabel label;
};

// The column of eleven pitch boxes, row 69 at the top, row 59 at the bottom.
class PitchMap : public Widget
{
public:
    void resized() override;

    std::vector<std::unique_ptr<PitchBox>> boxes;
};

// Holds the pitch map at the left of the piano roll and builds a new one whenever the engine
// publishes a chord map. Message thread only.
class PitchMapHolder : public Widget
{
public:
    // The chord map must outlive the holder.
    explicit PitchMapHolder(Audio::Plugins::VelorinArp::GUIMapping& mapping);

    void resized() override;

    PitchMap* getPitchMap() const { return dynamic_cast<PitchMap*>(slot.getContent()); }

private:
    void rebuild();

    Audio::Plugins::VelorinArp::GUIMapping& mapping;
    OptionalComp slot;
    Events::Listener listener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
