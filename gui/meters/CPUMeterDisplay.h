#pragma once

#include "framework/events/TimerCallback.h"
#include "gui/labels/CustomLabel.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI
{
// "CPU: n%": the load of the audio callback, read from its measurer once a second (and once at
// construction). The text changes, and repaints, only when the whole percentage does. Message
// thread only; the audio callback only writes the measurer.
class CPUMeterDisplay : public juce::Component
{
public:
    explicit CPUMeterDisplay(juce::AudioProcessLoadMeasurer& measurer);

    void resized() override;

    // The percentage shown for a load proportion: clamped to 0 ... 1, times 100, truncated.
    static int percentFor(double loadProportion);

    const juce::String& getText() const { return label.getText(); }

    // Once a second, by the display's timer.
    void readLoad();

private:
    double lastShown = -1.0;
    CustomLabel label;
    juce::AudioProcessLoadMeasurer& load;
    Events::TimerCallback timer;
};
} // namespace Kesh::GUI
