#include "editor/controls/Pads.h"
#include "editor/header/SyncButton.h"
#include "tests/editor/support/ProductEditorHost.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::Testing;
using Edition = ProductEditorHost::Edition;
using Kesh::GUI::Plugins::VelorinArp::TempoSlider;
using Kesh::GUI::Plugins::VelorinArp::Modules::SyncButton;
using Kesh::GUI::Plugins::VelorinArp::Modules::TempoArea;

TempoSlider* pad(TempoArea& area)
{
    return dynamic_cast<TempoSlider*>(area.tempoHolder.getContent());
}

SyncButton* sync(TempoArea& area)
{
    return dynamic_cast<SyncButton*>(area.syncHolder.getContent());
}

// A host's transport, stopped, at 133 beats per minute.
struct HostTempo : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(133.0);
        info.setIsPlaying(false);
        return info;
    }
};

void setSync(ProductEditorHost& host, bool on)
{
    host.state().params.tempoSync.parameter->setValueNotifyingHost(on ? 1.0f : 0.0f);
    waitTicks();
}

// Types the text into the pad's number and confirms it with Return.
void type(TempoSlider& slider, const juce::String& text)
{
    slider.slider.mouseDoubleClick(Gui::mouseAt(slider.slider, { 2.0f, 2.0f }, Gui::leftButton, 2));
    auto* field = slider.slider.label.getEditor();
    ASSERT_NE(field, nullptr);
    field->setText(text);
    field->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    pumpMessages(20);
}

TEST(TempoArea, TheStandaloneShowsOnlyTheEngineTempoWhateverSyncSays)
{
    ProductEditorHost host(Edition::standalone);
    host.shell->setSize(1000, 1000);
    auto& area = host.main().header.tempoArea;
    auto& engineTempo = host.state().livePatterns.live.transport.bpm;

    for (const auto on : { false, true })
    {
        SCOPED_TRACE(on);
        auto* before = pad(area);
        setSync(host, on);
        // Rebuilt on the same parameter.
        ASSERT_NE(pad(area), nullptr);
        EXPECT_NE(pad(area), before);
        EXPECT_EQ(&pad(area)->connector.getParameter(), &engineTempo);
        EXPECT_EQ(sync(area), nullptr);
    }
    // The pad spans 18 % to 118 % of the area, past its right edge.
    EXPECT_NEAR(area.tempoHolder.getX(), 0.18 * area.getWidth(), 1.0);
    EXPECT_NEAR(area.tempoHolder.getWidth(), 1.0 * area.getWidth(), 1.0);

    type(*pad(area), "140");
    EXPECT_FLOAT_EQ(engineTempo.value.load(), 140.0f);
    waitTicks();
    EXPECT_EQ(pad(area)->slider.label.getText(), "140");
}

TEST(TempoArea, ThePluginEditsBpmWithSyncOffAndTheEngineTempoWithSyncOn)
{
    ProductEditorHost host(Edition::plugin);
    host.shell->setSize(1000, 1000);
    auto& area = host.main().header.tempoArea;
    auto& state = host.state();
    state.livePatterns.live.transport.bpm.value.store(100.0f);
    setSync(host, false);

    ASSERT_NE(pad(area), nullptr);
    ASSERT_NE(sync(area), nullptr);
    EXPECT_EQ(pad(area)->slider.label.getText(), "120");
    // The pad 5 % to 95 % across, the switch 65 % to 115 %.
    EXPECT_NEAR(area.tempoHolder.getX(), 0.05 * area.getWidth(), 1.0);
    EXPECT_NEAR(area.syncHolder.getX(), 0.65 * area.getWidth(), 1.0);

    type(*pad(area), "140");
    EXPECT_FLOAT_EQ(state.params.bpm.parameter->get(), 140.0f);
    EXPECT_EQ(host.steps(), std::vector<std::string> { "BPM" });

    // The switch flips "TempoSync"; the next tick rebinds the pad and makes a new switch.
    auto* oldSwitch = sync(area);
    click(oldSwitch->toggle.button.toggle);
    EXPECT_TRUE(state.params.tempoSync.parameter->get());
    EXPECT_EQ(host.steps(), (std::vector<std::string> { "BPM", "Tempo Sync" }));
    // The engine tempo is whatever the engine last ran at (a save brings it up to date as a block
    // would): the rebound pad shows it, and follows it.
    state.livePatterns.live.transport.bpm.value.store(100.0f);
    waitTicks();
    EXPECT_EQ(&pad(area)->connector.getParameter(), &state.livePatterns.live.transport.bpm);
    EXPECT_EQ(pad(area)->slider.label.getText(), "100");
    EXPECT_NE(sync(area), nullptr);
    EXPECT_EQ(sync(area)->label.getText(), "Sync");

    // Without a host tempo the engine tempo keeps what was typed.
    type(*pad(area), "87");
    host.processBlock();
    waitTicks();
    EXPECT_EQ(pad(area)->slider.label.getText(), "87");

    // A host that reports its tempo puts it there on its next block.
    HostTempo tempo;
    host.processor->setPlayHead(&tempo);
    host.processBlock();
    host.processor->setPlayHead(nullptr);
    waitTicks();
    EXPECT_EQ(pad(area)->slider.label.getText(), "133");
}
} // namespace
