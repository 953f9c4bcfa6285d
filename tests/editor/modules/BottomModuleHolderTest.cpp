// The lower panel in both editions: the synthesiser overlay and what it leaves reachable, the
// plug-in's link panel and the parts it leaves without a place, the page switch.
#include "editor/modules/AmpFxModule.h"
#include "editor/modules/BottomModuleHolder.h"
#include "editor/modules/MIDILinkModule.h"
#include "editor/modules/SoundModule.h"
#include "editor/modules/SynthModule.h"
#include "tests/editor/support/PanelHost.h"

namespace Kesh::Testing
{
namespace
{
using namespace GUI::Plugins::VelorinArp;
using namespace GUI::Plugins::VelorinArp::Modules;
using ArpState = Audio::Plugins::VelorinArp::State;
using Gui::leftButton;
using Gui::mouseAt;

// A drag as the window delivers it: to whatever the host's hit test finds at the point.
bool dragAt(juce::Component& host, juce::Point<int> point, float pixels)
{
    // The hit test returns the deepest component that accepts the point, so while the overlay is
    // up the whole gesture goes to the overlay and not to the dial beneath it.
    auto* target = host.getComponentAt(point);
    // An empty spot gives false and sends no events, so a missed target leaves the parameters as
    // they were.
    if (target == nullptr)
        return false;
    const auto local = target->getLocalPoint(&host, point).toFloat();
    // Y grows downwards, so a positive distance drags upwards. A start at y 20 with 60 pixels ends
    // at y -40, outside the target, which still gets the events because they are sent to it
    // directly.
    const auto end = local.translated(0.0f, -pixels);
    target->mouseDown(mouseAt(*target, local, leftButton));
    target->mouseDrag(mouseAt(*target, end, leftButton, 1, local));
    target->mouseUp(mouseAt(*target, end, {}, 1, local));
    return true;
}

// The bounds of a part are relative to its parent, so the conversion starts from the parent and
// not from the part. The part must already have a parent, because JUCE reads a null source as
// screen coordinates.
juce::Point<int> centreIn(juce::Component& host, juce::Component& part)
{
    return host.getLocalPoint(part.getParentComponent(), part.getBounds().getCentre());
}

// The setter takes a normalised value, 0 for off and 1 for on, and goes through the parameter's
// notifying path, so it can stand for a change made by the host as well as for the starting state.
void setSynth(ArpState& state, bool on)
{
    state.synthPreset.params.synthEnable.parameter->setValueNotifyingHost(on ? 1.0f : 0.0f);
}

// The holder is a pointer so that a test can prepare the state before the panel is built. It is
// declared last and therefore destroyed first, while the state and the host it uses still exist.
struct HolderFixture : ::testing::Test
{
    // The synthesiser is switched off before build() runs, so the overlay is expected from the
    // moment the holder is made and not after a tick.
    HolderFixture() { setSynth(state, false); }

    // The holder gets the strip from y 670 to 1000 at full width. The layout tests multiply
    // relative bounds by the same 1000 x 330, so a new size here has to be carried over to them.
    void build()
    {
        holder = std::make_unique<BottomModuleHolder>(state);
        host.show(*holder);
        holder->setBounds(0, 670, 1000, 330);
    }

    // Goes through two slots, the holder's and then the sound panel's, and gives null when either
    // holds something else. Call it again after a page switch, because the page is deleted and
    // made anew.
    SynthModule* oscillatorPage() const
    {
        auto* sound = dynamic_cast<SoundModule*>(holder->soundModule.getContent());
        return sound != nullptr ? dynamic_cast<SynthModule*>(sound->oscillatorSlot.getContent()) : nullptr;
    }

    ArpState state;
    PanelHost<ArpState> host { state, 1000 };
    std::unique_ptr<BottomModuleHolder> holder;
};

// The order of the steps matters: the amp page is opened under the overlay, its dial is tried
// while covered, and the same dial is tried again once the toggle has removed the overlay.
TEST_F(HolderFixture, WhileTheSynthesiserIsOffTheOverlaySwallowsTheSoundPanelButNotItsOwnControls)
{
    build();
    ASSERT_NE(holder->synthOverlay.getContent(), nullptr) << "there from the first paint";
    ASSERT_NE(dynamic_cast<SoundModule*>(holder->soundModule.getContent()), nullptr);
    EXPECT_EQ(holder->settings.getContent(), nullptr) << "not the standalone application";

    // Switch to the amp page under the overlay: the page switch stays reachable.
    const auto switchPoint = centreIn(host, holder->pageSwitch);
    // The hit test has to give the inner toggle itself. A result of the overlay would mean that
    // the switch is covered.
    EXPECT_EQ(host.getComponentAt(switchPoint), &holder->pageSwitch.button.toggle);
    click(holder->pageSwitch.button.toggle);
    // The click changes the state at once, but the panel swaps its page on a tick, so the amp page
    // can only be looked up after this wait.
    waitTicks();
    auto* sound = dynamic_cast<SoundModule*>(holder->soundModule.getContent());
    auto* amp = dynamic_cast<AmpFxModule*>(sound->ampFxSlot.getContent());
    ASSERT_NE(amp, nullptr);

    auto& cutoff = *state.synthPreset.params.synth.filter.cutoff.parameter;
    // This one value serves both checks: the cutoff must still equal it after the covered drag and
    // must differ from it after the uncovered one.
    const auto before = cutoff.get();
    // The middle of the dial: the knobs' enlarged hit boxes overlap their neighbours further out.
    const auto cutoffPoint = centreIn(host, amp->filter.cutoff.knob);
    // The overlay itself has to be the target, not one of its children and not the knob below.
    // This shows why the drag that follows has no effect.
    EXPECT_EQ(host.getComponentAt(cutoffPoint), holder->synthOverlay.getContent());
    dragAt(host, cutoffPoint, 60.0f);
    EXPECT_EQ(cutoff.get(), before) << "the drag reaches none of the synthesiser's controls";

    // The toggle, the sound browser, the fader and the tune pad still take the mouse.
    for (auto* part : std::initializer_list<juce::Component*> { &holder->bypassSynth, &holder->soundPreset.nameButton,
                                                                &holder->masterVolume, &holder->tuneModule })
    {
        auto* target = host.getComponentAt(centreIn(host, *part));
        ASSERT_NE(target, nullptr);
        // A part may take the mouse itself or through a child, such as the toggle inside a button,
        // so both count as reachable.
        EXPECT_TRUE(part == target || part->isParentOf(target));
    }

    auto& master = *state.synthPreset.params.master.parameter;
    const auto level = master.get();
    // The negative distance pulls the fader down. The overlay is still present here, so the change
    // also proves that the fader works while the synthesiser is off.
    dragAt(host, centreIn(host, holder->masterVolume), -40.0f);
    EXPECT_NE(master.get(), level) << "the fader responds";

    // The parameter is checked straight after the click and the overlay only after a wait, because
    // the first changes with the click and the second follows on a tick.
    click(holder->bypassSynth.button.toggle);
    EXPECT_TRUE(state.synthPreset.params.synthEnable.parameter->get());
    waitTicks();
    EXPECT_EQ(holder->synthOverlay.getContent(), nullptr) << "removed within a tick";
    // The point measured under the overlay is used again, so the only difference between the two
    // drags is whether the overlay is there.
    dragAt(host, cutoffPoint, 60.0f);
    EXPECT_NE(cutoff.get(), before) << "uncovered, the knob turns";

    setSynth(state, false); // the host switches it off again
    // No control was clicked this time, so the overlay can only come back because the panel
    // watches the parameter.
    waitTicks();
    EXPECT_NE(holder->synthOverlay.getContent(), nullptr);
}

TEST_F(HolderFixture, PageSwitchTwiceReturnsToTheOscillatorPage)
{
    build();
    // A SafePointer turns null when its component is deleted. That lets the test tell a page that
    // was rebuilt from one that was merely hidden and shown again.
    const juce::Component::SafePointer<juce::Component> first = oscillatorPage();
    ASSERT_NE(first, nullptr);
    click(holder->pageSwitch.button.toggle);
    // The wait between the clicks lets the amp page really replace the first one. Without it the
    // two flips could cancel out before the panel looks at the flag.
    waitTicks();
    click(holder->pageSwitch.button.toggle);
    waitTicks();
    EXPECT_EQ(first, nullptr);
    EXPECT_NE(oscillatorPage(), nullptr);
    // Two flips bring the flag back to true, the value that goes with the oscillator page.
    EXPECT_TRUE(state.params.synthSwitch);
    EXPECT_EQ(holder->pageSwitch.button.display.getCurrentIndex(), GUI::Buttons::ImageToggleDisplay::onHoverIndex);
}

TEST_F(HolderFixture, LayoutOfTheStandaloneEdition)
{
    build();
    // Scheme entries are fractions of the holder, so they are scaled by its size and then rounded.
    // A relative rectangle of 0.1, 0.1, 0.2, 0.5 would become 100, 33, 200, 165.
    const auto at = [this](const char* element) {
        return (holder->scheme.getEntry(element).getRelativeBounds() * juce::Point<float>(1000.0f, 330.0f)).toNearestInt();
    };
    EXPECT_EQ(holder->arpParamBack.getBounds(), holder->getLocalBounds());
    EXPECT_EQ(holder->soundModule.getBounds(), at("SoundModule"));
    EXPECT_EQ(holder->synthOverlay.getBounds(), at("SynthOverlay"));
    EXPECT_EQ(holder->tuneModule.getBounds(), at("TuneModule"));
    EXPECT_GT(holder->tuneModule.getRight(), holder->getWidth()) << "the tune module reaches past the right edge";
    EXPECT_EQ(holder->arpSectionBack.getBounds(), holder->arpSectionShine.getBounds());
    // A left edge at or past the holder's width puts the whole header outside it, where the parent
    // clips it away.
    EXPECT_GE(holder->bottomHeader2.getX(), holder->getWidth()) << "never seen";
    EXPECT_FLOAT_EQ(holder->synthText.fontHeight, 0.025f);
    EXPECT_FLOAT_EQ(holder->arpSettingsText.fontHeight, 0.025f);
}

TEST(PluginBottomModuleHolder, ShowsTheLinkPanelAndGivesTheSynthesisersPartsNoPlace)
{
    // The state belongs to the processor and is only borrowed by reference, so the processor is
    // declared first and outlives the host and the holder.
    const auto processor = makePluginProcessor();
    auto& state = processor->getStateRef();
    // The edition is decided by the state. Were this false, the holder would build the sound panel
    // and the checks below would look at the wrong edition.
    ASSERT_TRUE(state.isPluginInstance());

    PanelHost<ArpState> host(state, 1000);
    BottomModuleHolder holder(state);
    host.show(holder);
    holder.setBounds(0, 670, 1000, 330);

    EXPECT_NE(dynamic_cast<MIDILinkModule*>(holder.soundModule.getContent()), nullptr);
    EXPECT_EQ(holder.settings.getContent(), nullptr);
    // The parts still exist as members in this edition. Empty bounds are what keeps them from
    // being drawn or hit, since they have no area.
    for (auto* part : std::initializer_list<juce::Component*> { &holder.bypassSynth, &holder.synthText, &holder.pageSwitch,
                                                                &holder.synthOverlay, &holder.settings, &holder.tuneModule,
                                                                &holder.volumeText, &holder.masterVolume,
                                                                &holder.soundPreset })
        EXPECT_TRUE(part->getBounds().isEmpty());
    // The same slot takes its place from a different scheme entry here than in the standalone
    // edition, where it follows "SoundModule".
    EXPECT_EQ(holder.soundModule.getBounds(),
              (holder.scheme.getEntry("MIDILinksModule").getRelativeBounds() * juce::Point<float>(1000.0f, 330.0f))
                  .toNearestInt());

    // Where the standalone shows the settings button, a click reaches nothing of the synthesiser.
    const auto settingsArea =
        (holder.scheme.getEntry("Settings").getRelativeBounds() * juce::Point<float>(1000.0f, 330.0f)).toNearestInt();
    // The area was worked out in the holder's coordinates, while the hit test starts at the host,
    // so the holder's offset of 670 has to be added.
    const auto settingsPoint = host.getLocalPoint(&holder, settingsArea.getCentre());
    auto* target = host.getComponentAt(settingsPoint);
    // Finding nothing, or some other component, is fine. Only a target inside the settings slot
    // fails.
    EXPECT_FALSE(target != nullptr && holder.settings.isParentOf(target));
}
} // namespace
} // namespace Kesh::Testing
