// The knobs, faders and pads: where their parts go, their text heights, the caption style and the
// master fader's meter.
#include "editor/controls/ArpLabel.h"
#include "editor/controls/ArpSliders.h"
#include "editor/controls/Knobs.h"
#include "editor/controls/Pads.h"
#include "engine/product/state/LevelMeterSource.h"
#include "gui/fonts/StaticFontMap.h"
#include "tests/editor/support/PanelHost.h"

namespace Kesh::Testing
{
namespace
{
using namespace GUI::Plugins::VelorinArp;

// The controls under test are locals of each test, so they are gone before the fixture's members.
// Among those the host goes first, because it refers to the state declared above it.
struct ValueControlFixture : ::testing::Test
{
    template <typename Control>
    Control& show(Control& control, int size = 100)
    {
        // The bounds are set after the host has taken the control, so the size given here is the
        // one that counts. With the default of 100, a layout share reads as a percentage: 500 of
        // 1000 becomes 50 pixels.
        host.show(control);
        control.setBounds(0, 0, size, size);
        return control;
    }

    Gui::HostParameter level;
    Gui::NoState state;
    PanelHost<Gui::NoState> host { state };
};

TEST_F(ValueControlFixture, KnobsPlaceTheirLayersAndTheShadowHasNoElement)
{
    ArpKnobNoLabel knob({ level.connector(), "Label" });
    show(knob);
    // "KnobSize" 225..725 of 1000; the hit box counts in its units (800 of 500).
    EXPECT_EQ(knob.knob.getBounds(), juce::Rectangle<int>(22, 22, 50, 50));
    // 800 / 500 * 100 = 160, so the hit box reaches beyond the 100 pixel control on purpose.
    EXPECT_EQ(knob.hitBox.getBounds(), juce::Rectangle<int>(0, 0, 160, 160));
    EXPECT_EQ(knob.housing.getBounds(), juce::Rectangle<int>(12, 13, 70, 70));
    // An empty rectangle intersects nothing, so a shadow without bounds passes just like one
    // placed outside.
    EXPECT_FALSE(knob.getLocalBounds().intersects(knob.shadow.getBounds())) << "not seen";
    EXPECT_EQ(knob.connector.caption, "Label");

    MiniArpKnob mini({ level.connector(), "Label" });
    show(mini, 210);
    EXPECT_FALSE(mini.knob.getBounds().isEmpty());
    EXPECT_FALSE(mini.hitBox.getBounds().isEmpty());
}

TEST_F(ValueControlFixture, PadsDifferOnlyInTheirTextHeight)
{
    PadSlider pad({ level.connector(), "Split" });
    PadSliderSmallFont small({ level.connector(), "Label" });
    TempoSlider tempo(level.connector());
    show(pad);
    show(small);
    show(tempo);
    EXPECT_FLOAT_EQ(pad.slider.label.fontHeight, 0.025f);
    EXPECT_FLOAT_EQ(small.slider.label.fontHeight, 0.02f);
    EXPECT_FLOAT_EQ(tempo.slider.label.fontHeight, 0.02f);
    EXPECT_EQ(tempo.caption.getText(), "BPM");
    EXPECT_FLOAT_EQ(tempo.caption.fontHeight, 0.019f);
    // The cast gives both pointers one type, without which the braced list would not compile.
    for (auto* p : { &pad, static_cast<PadSlider*>(&small) })
    {
        EXPECT_EQ(p->pad.getBounds(), p->getLocalBounds());
        EXPECT_EQ(p->slider.getBounds(), p->getLocalBounds());
    }
}

TEST_F(ValueControlFixture, CaptionsTakeTheProductStyleAndLetClicksThrough)
{
    ArpLabel caption("OCT RANGE");
    EXPECT_EQ(caption.colour, juce::Colours::white);
    EXPECT_FLOAT_EQ(caption.fontHeight, 0.015f);
    EXPECT_EQ(caption.font.getTypefaceName(), Binaries::StaticFontMap::getFont("Orbitron-Bold.ttf").getTypefaceName());

    juce::Component below;
    show(below);
    show(caption);
    // Both cover the same 100 x 100 square and the caption was shown last, so finding the
    // component below means the caption lets the point through.
    EXPECT_EQ(host.getComponentAt(50, 50), &below);
}

TEST_F(ValueControlFixture, TheMasterFaderCountsAsAMeterReaderWhileItExists)
{
    // Declared outside the inner block so that the source outlives the fader and its count can be
    // read after the fader is destroyed.
    Audio::LevelMeterSource source;
    {
        ArpSlider fader(level.connector(), source);
        show(fader, 330);
        EXPECT_EQ(source.displays.load(), 1);
        // The handle takes no clicks: the whole fader is the drag surface.
        EXPECT_EQ(host.getComponentAt(fader.handle.getBounds().getCentre()), &fader.slider);
    }
    EXPECT_EQ(source.displays.load(), 0);

    ArpHorizontalSlider slider({ level.connector(), "Label" });
    show(slider);
    EXPECT_FALSE(slider.handle.getBounds().isEmpty());
    EXPECT_FLOAT_EQ(slider.handle.handleSize, 0.1f);
}
} // namespace
} // namespace Kesh::Testing
