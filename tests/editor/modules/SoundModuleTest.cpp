// The sound module and its pages: one page at a time, values that survive a rebuild, the delay's
// time control following the mode, and the value bubbles at their layout areas.
#include "editor/modules/AmpFxModule.h"
#include "editor/modules/SoundModule.h"
#include "editor/modules/SynthModule.h"
#include "audio/wavetable/SampleList.h"
#include "engine/product/state/State.h"
#include "framework/json/Loader.h"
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

// A vertical drag of `pixels` upwards on a slider surface, pressed at its centre.
void dragUp(juce::Component& surface, float pixels)
{
    const auto centre = surface.getLocalBounds().getCentre().toFloat();
    // Y grows downwards, so upwards is a negative offset. A negative argument drags down: -60 ends
    // 60 pixels below the centre.
    const auto end = centre.translated(0.0f, -pixels);
    surface.mouseDown(mouseAt(surface, centre, leftButton));
    // The drag and the release both carry the press position as well as their own, since a slider
    // may work from the distance between the two. The release has no button held.
    surface.mouseDrag(mouseAt(surface, end, leftButton, 1, centre));
    surface.mouseUp(mouseAt(surface, end, {}, 1, centre));
}

struct SoundFixture : ::testing::Test
{
    SoundFixture()
    {
        // The module is shown and sized here so that every test starts with a laid out page whose
        // controls have an area to press.
        host.show(module);
        module.setBounds(0, 0, 500, 330);
    }

    // Null when the slot is empty or holds something else, so the tests use it to ask whether the
    // page exists. The pointer is good only until the next page switch and has to be fetched again
    // after it.
    SynthModule* oscillatorPage() const { return dynamic_cast<SynthModule*>(module.oscillatorSlot.getContent()); }
    AmpFxModule* ampFxPage() const { return dynamic_cast<AmpFxModule*>(module.ampFxSlot.getContent()); }

    void showPage(bool oscillators)
    {
        // Setting the flag calls nothing in the module, which polls it. The old page is still
        // there until the ticks have passed.
        state.params.synthSwitch = oscillators;
        waitTicks();
    }

    // State, host and module are built in this order, each from what comes before it, and
    // destroyed in reverse.
    ArpState state;
    PanelHost<ArpState> host { state, 1000 };
    SoundModule module { state.params, state.synthPreset.params };
};

TEST_F(SoundFixture, OnlyThePageOfTheFlagExistsAndEverySwitchBuildsItAnew)
{
    ASSERT_NE(oscillatorPage(), nullptr) << "a new state starts on the oscillators";
    EXPECT_EQ(module.ampFxSlot.getContent(), nullptr);
    // A SafePointer turns null when its component is deleted, which tells a deleted page from one
    // that is merely hidden.
    const juce::Component::SafePointer<juce::Component> first = oscillatorPage();

    showPage(false);
    EXPECT_EQ(first, nullptr) << "the oscillator page and its controls are deleted";
    EXPECT_EQ(module.oscillatorSlot.getContent(), nullptr);
    ASSERT_NE(ampFxPage(), nullptr);
    const juce::Component::SafePointer<juce::Component> amp = ampFxPage();

    showPage(true);
    EXPECT_EQ(amp, nullptr);
    EXPECT_EQ(module.ampFxSlot.getContent(), nullptr);
    ASSERT_NE(oscillatorPage(), nullptr);
    EXPECT_EQ(oscillatorPage()->getBounds(), module.oscillatorSlot.getLocalBounds());

    // Two switches within one tick: the poll sees no change.
    const juce::Component::SafePointer<juce::Component> page = oscillatorPage();
    state.params.synthSwitch = false;
    state.params.synthSwitch = true;
    // The flag is back at its old value before the poll looks. A rebuild would have deleted the
    // page and cleared the SafePointer, so equality with the current page proves that nothing was
    // rebuilt.
    waitTicks();
    EXPECT_EQ(page.getComponent(), oscillatorPage());
}

TEST(SoundPageFlag, EveryStateStartsOnTheOscillatorsWhateverPageWasShownWhenItWasSaved)
{
    ArpState saved;
    saved.params.synthSwitch = false;
    auto document = saved.toJson(1, 2);
    // The search goes through the whole text, so the key would be found at any depth of the
    // document.
    EXPECT_EQ(document.dump().find("synthSwitch"), std::string::npos) << "saved nowhere";

    ArpState restored;
    // Set to the opposite of the default, so that a restore which reset the flag would show.
    restored.params.synthSwitch = false;
    Json::Loader loader({ 1, 2 }, document);
    restored.reflect(loader);
    EXPECT_FALSE(restored.params.synthSwitch) << "a restore leaves the page as it is";
    EXPECT_TRUE(ArpState().params.synthSwitch) << "a new state starts on the oscillators";
}

TEST_F(SoundFixture, ACutoffChangedWithTheKnobSurvivesThePageRebuild)
{
    // The parameter belongs to the state and not to the page, so this reference stays valid while
    // pages come and go.
    auto& cutoff = *state.synthPreset.params.synth.filter.cutoff.parameter;
    showPage(false);
    const auto before = cutoff.get();
    dragUp(ampFxPage()->filter.cutoff.hitBox, -60.0f);
    const auto changed = cutoff.get();
    ASSERT_NE(changed, before);
    // Press, drag and release together make one step, named after the parameter.
    EXPECT_EQ(host.steps(), std::vector<std::string> { cutoff.getName(100).toStdString() });

    // Going to the other page and back deletes the knob that was dragged. The new one can only
    // know the value from the parameter.
    showPage(true);
    showPage(false);
    EXPECT_EQ(cutoff.get(), changed);
    // The connector works with normalised values from 0 to 1, so the cutoff is converted before
    // the comparison.
    EXPECT_FLOAT_EQ(ampFxPage()->filter.cutoff.connector.connector.getValue(), cutoff.convertTo0to1(cutoff.get()));
}

TEST_F(SoundFixture, DelayTimeControlFollowsTheModeWhoeverChangesIt)
{
    auto& delay = state.synthPreset.params.synth.delay;
    showPage(false);
    auto& panel = ampFxPage()->delay;
    // The control in the slot is replaced when the mode changes, so it is looked up on each call
    // instead of being kept. An empty slot gives "none".
    const auto boundTo = [&panel] {
        auto* time = dynamic_cast<DelayTime*>(panel.timeSlot.getContent());
        return time != nullptr ? time->connector.getName() : juce::String("none");
    };

    ASSERT_EQ(delay.mode.parameter->getIndex(), 0) << "Sync";
    EXPECT_EQ(boundTo(), delay.timeSync.parameter->getName(100));
    waitTicks();
    auto* time = dynamic_cast<DelayTime*>(panel.timeSlot.getContent());
    EXPECT_EQ(time->value.getText(), delay.timeSync.parameter->getCurrentValueAsText()) << "the division";
    EXPECT_EQ(GUI::Buttons::ImageToggleDisplay::offNormalIndex, panel.mode.button.display.getCurrentIndex());

    auto& free = *delay.time.parameter;
    // The free time is set while the slot still shows the synced one, which gives a value to
    // recognise after both mode changes.
    free = 0.42f;
    click(panel.mode.button.toggle);
    // The parameter changes with the click itself; only the exchange of the control has to wait
    // for the ticks below.
    EXPECT_EQ(delay.mode.parameter->getIndex(), 1) << "Free";
    waitTicks();
    EXPECT_EQ(boundTo(), free.getName(100));
    EXPECT_EQ(panel.mode.button.display.getImages().onNormal.fileName, "DelayTimeModeFree.svg");

    // The host switches back: rebuilt without a click; the free time kept its value.
    delay.mode.parameter->setValueNotifyingHost(0.0f);
    waitTicks();
    EXPECT_EQ(boundTo(), delay.timeSync.parameter->getName(100));
    EXPECT_FLOAT_EQ(free.get(), 0.42f);
}

TEST_F(SoundFixture, EachOscillatorsLevelBubbleShowsAtItsOwnArea)
{
    auto* page = oscillatorPage();
    ASSERT_NE(page, nullptr);
    // Each panel is paired with its own layout element, so a bubble placed at the other
    // oscillator's area fails the bounds check.
    const std::pair<OSCModule*, const char*> panels[] { { &page->firstOscillator, "Osc1VolumeValue" },
                                                        { &page->secondOscillator, "Osc2VolumeValue" } };
    for (const auto& [panel, element] : panels)
    {
        SCOPED_TRACE(element);
        auto& surface = panel->volume.handle.slider;
        const auto centre = surface.getLocalBounds().getCentre().toFloat();
        // What JUCE's dispatch does: the surface, then its listeners, the value label among them.
        const auto press = mouseAt(surface, centre, leftButton);
        surface.mouseDown(press);
        panel->volumeValue.mouseDown(press);
        auto* bubble = panel->volumeValue.getBubble();
        ASSERT_NE(bubble, nullptr);
        // The popup around the bubble is what gets placed, so its bounds are the ones compared.
        auto* popup = bubble->getParentComponent();
        ASSERT_NE(popup, nullptr);
        const auto expected = panel->scheme.getEntry(element).getRelativeBounds();
        // Relative bounds are scaled by the host's size of 1000: a relative x of 0.25 becomes 250.
        EXPECT_EQ(popup->getBounds(), (expected * 1000.0f).toNearestInt());
        const auto release = mouseAt(surface, centre);
        surface.mouseUp(release);
        panel->volumeValue.mouseUp(release);
        EXPECT_EQ(panel->volumeValue.getBubble(), nullptr);
    }
}

TEST_F(SoundFixture, OscillatorPanelsShowTheWavetableAndStepThroughIt)
{
    auto& panel = oscillatorPage()->firstOscillator;
    auto& type = *state.synthPreset.params.synth.oscillators[0].type.parameter;
    waitTicks();
    EXPECT_EQ(panel.name.getText(), type.getCurrentValueAsText());
    // The label is also checked against the sample list, which ties the order of the parameter's
    // choices to the order of the wavetables.
    EXPECT_EQ(panel.name.getText(), Audio::WavetableSynth::OscillatorParam::choiceTextFor(
                                        Audio::WavetableSynth::SampleList::getInstance()[type.getIndex()].name));

    // Starting from the last choice tests the wrap both ways: with n choices the index goes from n
    // - 1 to 0 and back to n - 1. The cast gives access to the assignment from an index.
    static_cast<juce::AudioParameterChoice&>(type) = type.choices.size() - 1;
    click(panel.selector.next.toggle);
    EXPECT_EQ(type.getIndex(), 0) << "after the last wavetable, the first";
    click(panel.selector.previous.toggle);
    EXPECT_EQ(type.getIndex(), type.choices.size() - 1);

    // The unison toggle works on the voice count: off for one voice, a click gives two.
    auto& unison = *state.synthPreset.params.unison.parameter;
    auto& toggle = oscillatorPage()->unisonSub.unisonToggle;
    // One voice is the precondition for the click below, which would otherwise switch unison off.
    ASSERT_EQ(unison.get(), 1);
    EXPECT_FALSE(toggle.button.toggle.getValue());
    click(toggle.button.toggle);
    EXPECT_EQ(unison.get(), 2);
}

TEST_F(SoundFixture, AmpAndEffectsTitlesAndCaptions)
{
    showPage(false);
    auto& page = *ampFxPage();
    for (auto* title : { &page.ampTitle, &page.filterTitle, &page.delayTitle })
        EXPECT_EQ(title->colour, juce::Colour::fromRGB(150, 100, 150)) << title->getText();
    // Collected into a list so that one comparison checks the texts, their number and their order.
    std::vector<juce::String> captions;
    for (auto& caption : page.envelope.captions)
        captions.push_back(caption.getText());
    EXPECT_EQ(captions, (std::vector<juce::String> { "Attack", "Decay", "Sustain", "Release" }));
    EXPECT_EQ(page.delay.mixCaption.getText(), "Delay");
}
} // namespace
} // namespace Kesh::Testing
