/*
 * Drives the tuning panels as a user would, by showing a module in a panel host, clicking pads or
 * typing, and then reading the parameters in the shared state. The host also records the steps
 * taken, so the tests can check that an edit was recorded as well as applied. Changes made
 * directly in the state need a wait for ticks before the panel is checked.
 */
#include "editor/tuning/TransposeModule.h"
#include "editor/tuning/TuneModule.h"
#include "engine/product/state/State.h"
#include "tests/editor/support/PanelHost.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::Testing;
using Kesh::GUI::Plugins::VelorinArp::ArpLabel;
using Kesh::GUI::Plugins::VelorinArp::PadSelector;
using Kesh::GUI::Plugins::VelorinArp::Modules::TransposeModule;
using Kesh::GUI::Plugins::VelorinArp::Modules::TuneModule;
using State = Kesh::Audio::Plugins::VelorinArp::State;

struct Transpose : ::testing::Test
{
    Transpose() { host.show(module); }

    // Looked up again on each call, so a test holds no reference across a mode switch. The holder
    // must contain a PadSelector, because the cast is dereferenced unchecked.
    PadSelector& pad() const { return *dynamic_cast<PadSelector*>(module.padHolder.getContent()); }
    juce::String caption() const { return dynamic_cast<ArpLabel*>(module.labelHolder.getContent())->getText(); }

    void setPlayer(bool on)
    {
        state.midiPlayer.active.store(on);
        waitTicks();
    }

    // Declared first because the host and the module are built from it and must be destroyed
    // before it.
    State state;
    PanelHost<State> host { state, 1000 };
    TransposeModule module { state };
};

TEST_F(Transpose, ThePadOffersTransposeOrTheKeyWhicheverTheEngineApplies)
{
    EXPECT_EQ(module.title.getText(), "TRANSPOSE");
    EXPECT_EQ(module.octLabel.getText(), "Oct");
    EXPECT_EQ(caption(), "Pitch");
    EXPECT_EQ(pad().value.getText(), "0");
    auto* octave = &module.octave;

    setPlayer(true);
    EXPECT_EQ(caption(), "Key");
    EXPECT_EQ(pad().value.getText(), "C");
    click(pad().next.toggle);
    EXPECT_EQ(state.params.key.parameter->getIndex(), 1);

    setPlayer(false);
    EXPECT_EQ(caption(), "Pitch");
    click(pad().next.toggle);
    // The parameter is read right after the click, but the pad's text is compared after more
    // ticks.
    EXPECT_EQ(state.params.transpose.parameter->get(), 1);
    waitTicks();
    EXPECT_EQ(pad().value.getText(), "1");
    // The octave pad is never rebuilt.
    EXPECT_EQ(&module.octave, octave);
    // One step per click; switching the player on and off adds none.
    EXPECT_EQ(host.steps(), (std::vector<std::string> { "Next", "Next" }));
}

TEST_F(Transpose, TheOctavePadStepsTheOctaveAndStopsAtItsEnds)
{
    for (int i = 0; i < 5; ++i)
        click(module.octave.next.toggle);
    EXPECT_EQ(state.params.octave.parameter->get(), 3);
    click(module.octave.previous.toggle);
    EXPECT_EQ(state.params.octave.parameter->get(), 2);
    // Every click counts as a step, 5 + 1 = 6, whether or not it moved the octave.
    EXPECT_EQ(host.steps().size(), 6u);
}

TEST(Tune, TheSynthesisersPitchReferenceIsANumberPad)
{
    State state;
    PanelHost<State> host { state, 1000 };
    TuneModule module { state };
    host.show(module);

    EXPECT_EQ(module.caption.getText(), "A = ");
    EXPECT_FLOAT_EQ(module.caption.fontHeight, 0.02f);
    EXPECT_EQ(module.pad.slider.label.getText(), "440");

    module.pad.slider.mouseDoubleClick(Gui::mouseAt(module.pad.slider, { 2.0f, 2.0f }, Gui::leftButton, 2));
    // The double click opens the label's editor, which the next lines dereference, hence the
    // assertion.
    auto* field = module.pad.slider.label.getEditor();
    ASSERT_NE(field, nullptr);
    field->setText("445");
    field->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    pumpMessages(20);
    EXPECT_FLOAT_EQ(state.params.tune.parameter->get(), 445.0f);
    EXPECT_EQ(host.steps(), std::vector<std::string> { "Tune" });
}
} // namespace
