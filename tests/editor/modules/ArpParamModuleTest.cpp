// The arpeggiator panel: the input toggle and the two views that follow it, the mode group that
// does nothing, and what the shipped layout leaves out of sight.
#include "editor/modules/ArpParamModule.h"
#include "framework/json/Saver.h"
#include "tests/editor/support/PanelHost.h"

namespace Kesh::Testing
{
namespace
{
using namespace GUI::Plugins::VelorinArp;
using namespace GUI::Plugins::VelorinArp::Modules;
using ArpState = Audio::Plugins::VelorinArp::State;

// The state is declared first because the host and the module both refer to it, and members are
// destroyed in reverse order.
struct ArpPanelFixture : ::testing::Test
{
    ArpPanelFixture()
    {
        host.show(module);
        module.setBounds(7, 74, 470, 248);
    }

    // The holder's content is replaced when the input toggle changes, so the label is looked up on
    // each call. An empty holder or another type gives "none", which fails a comparison readably
    // instead of crashing.
    juce::String transposeCaption() const
    {
        auto* label = dynamic_cast<ArpLabel*>(module.transpose.labelHolder.getContent());
        return label != nullptr ? label->getText() : juce::String("none");
    }

    ArpState state;
    PanelHost<ArpState> host { state, 1000 };
    ArpParamModule module { state };
};

TEST_F(ArpPanelFixture, InputToggleSwapsTheOverlayAndTheTransposeSelectorWithinOneTickWithoutAnUndoStep)
{
    ASSERT_FALSE(state.midiPlayer.active.load());
    EXPECT_NE(module.midiPlayer.overlayHolder.getContent(), nullptr);
    EXPECT_EQ(transposeCaption(), "Pitch");
    // The file name does not follow the toggle's value: "InputOn.svg" is the picture for the
    // toggle being off.
    EXPECT_EQ(module.inputToggle.button.display.getImages().offNormal.fileName, "InputOn.svg");

    click(module.inputToggle.button.toggle);
    // The flag changes with the click itself; the overlay and the selector are swapped only after
    // the tick below.
    EXPECT_TRUE(state.midiPlayer.active.load());
    waitTicks();
    EXPECT_EQ(module.midiPlayer.overlayHolder.getContent(), nullptr);
    EXPECT_EQ(transposeCaption(), "Key");
    // The hover picture is expected because the click leaves the pointer over the button.
    EXPECT_EQ(module.inputToggle.button.display.getCurrentIndex(), GUI::Buttons::ImageToggleDisplay::onHoverIndex);

    click(module.inputToggle.button.toggle);
    waitTicks();
    EXPECT_NE(module.midiPlayer.overlayHolder.getContent(), nullptr);
    EXPECT_EQ(transposeCaption(), "Pitch");
    EXPECT_TRUE(host.steps().empty());
}

TEST_F(ArpPanelFixture, HoldAndMomentaryChangeNothingAndStayOff)
{
    // Comparing the whole state as JSON text catches a change in any saved value, not just in
    // those the two toggles might be expected to touch.
    const auto saved = [this] { return state.toJson(1, 3).dump(); };
    const auto before = saved();
    click(module.holdToggle.toggle.toggle);
    click(module.momentaryToggle.button.toggle);
    // Gives a delayed reaction time to show up before the state is compared.
    waitTicks();
    EXPECT_EQ(saved(), before);
    EXPECT_FALSE(module.holdToggle.toggle.toggle.getValue());
    EXPECT_FALSE(module.momentaryToggle.button.toggle.getValue());
    EXPECT_TRUE(host.steps().empty());
}

TEST_F(ArpPanelFixture, TheShippedLayoutKeepsTheModeGroupAndTheHeaderCaptionOutOfSight)
{
    const auto area = module.getLocalBounds();
    // The list type is spelled out because the members are of different classes, from which no
    // common pointer type could be deduced.
    for (auto* hidden : std::initializer_list<juce::Component*> { &module.holdToggle, &module.modeCaption,
                                                                  &module.momentaryToggle, &module.headerCaption })
    {
        EXPECT_EQ(hidden->getParentComponent(), &module);
        // The parts remain children of the module and are merely placed outside its area, so a
        // layout that moves them inside would bring them into view.
        EXPECT_FALSE(area.intersects(hidden->getBounds()));
    }
    // For these a partial overlap with the panel is enough.
    for (auto* shown : std::initializer_list<juce::Component*> { &module.inputToggle, &module.midiPlayer,
                                                                 &module.transpose, &module.octaveRange, &module.retrigger })
        EXPECT_TRUE(area.intersects(shown->getBounds()));
}
} // namespace
} // namespace Kesh::Testing
