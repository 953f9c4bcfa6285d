// Drawing cost of the piano roll at 1000 x 1000 pixels with 128 pulses (16 steps on 8 rows, every
// velocity from faint to full, one note selected, one hovered), in software rendering:
// - FullRepaint: the whole piano roll, grid and notes, into an image (the goal is under 2 ms); the
//   second argument is the number of pulses (0: the grid alone);
// - PlayHeadTick: what one tick of the play head repaints while the position moves inside a note:
//   only that note box's rectangle;
// - OneNoteMoved: a pattern change that moved one pulse (a drag step): the notes display moves
//   that one box and leaves the others.
// The first argument is the grid division (16 is usual, 128 the largest a pattern may have).
#include "editor/pianoroll/PianoRoll.h"
#include "editor/pianoroll/SeqController.h"
#include "engine/product/ui/KeyboardState.h"
#include "engine/product/ui/UIState.h"
#include "gui/scheme/Documents.h"
#include "gui/scheme/Interface.h"
#include "gui/utils/TextLine.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using namespace Kesh;
using GUI::Plugins::VelorinArp::PianoRoll;
using GUI::Plugins::VelorinArp::SeqController;

constexpr int size = 1000;

// The editor around the piano roll: its scheme (the shipped grid colour and stroke constants) and
// its size as the reference.
struct BenchEditor : juce::Component, GUI::AssetScheme::Holder, GUI::Utils::BoundsReference
{
    BenchEditor()
    {
        GUI::AssetScheme::applyText(base.dims.table,
                                    R"({ "Plugin": { "width": 1000, "height": 1000 },
                                         "Grid": { "parent": "Plugin", "width": 1000, "height": 1000 } })",
                                    "bench");
        base.dims.onChange();
        GUI::AssetScheme::applyText(base.colors.table, R"({ "GridColor": { "r": 120, "g": 80, "b": 120, "a": 255 } })",
                                    "bench");
        GUI::AssetScheme::applyText(base.constants.table,
                                    R"({ "DefaultStroke": { "value": 0.003 }, "ThinStroke": { "value": 0.002 },
                                         "ThinnerStroke": { "value": 0.0013 } })",
                                    "bench");
        setSize(size, size);
        addAndMakeVisible(owner);
    }

    juce::Rectangle<int> getReferenceBounds() const override { return getLocalBounds(); }

    juce::Component owner;
};

struct Fixture
{
    explicit Fixture(int grid, int pulses = 128)
    {
        // Never shut down: the program's exit would otherwise race JUCE's shutdown against other
        // static objects.
        static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
        juce::ignoreUnused(juce);

        sequencer.grid = grid;
        sequencer.pulses.clear();
        for (int step = 0; step < 16; ++step)
            for (int row = 0; row < 8 && (int) sequencer.pulses.size() < pulses; ++row)
            {
                Sequencer::TimedEvent<Sequencer::NoteEvent> pulse;
                pulse.time = { step / 16.0, 0.75 / 16.0 };
                pulse.event.noteNum = 60 + row;
                pulse.event.velocity = (float) ((step * 8 + row) % 11) / 10.0f;
                pulse.enabled = true;
                sequencer.pulses.add(pulse);
            }
        sequencer.broadcaster.call();

        controller = std::make_unique<SeqController>(sequencer, editor.owner, ui);
        roll = std::make_unique<PianoRoll>(*controller, keyMap);
        editor.addAndMakeVisible(*roll);
        roll->setBounds(editor.getLocalBounds());
        controller->selection = { 5 };
        controller->hoveredIndex = 17;
        controller->changeBroadcaster.call();
    }

    void paint(juce::Rectangle<int> area)
    {
        juce::Graphics g(image);
        g.reduceClipRegion(area);
        roll->paintEntireComponent(g, true);
    }

    Sequencer::Modifiers::StepPulseSequencer sequencer;
    Audio::Plugins::VelorinArp::UIState ui;
    GUI::Keyboard::Map keyMap;
    BenchEditor editor;
    std::unique_ptr<SeqController> controller;
    std::unique_ptr<PianoRoll> roll;
    juce::Image image { juce::Image::ARGB, size, size, true, juce::SoftwareImageType() };
};

void FullRepaint(benchmark::State& state)
{
    Fixture fixture((int) state.range(0), (int) state.range(1));
    for (auto _ : state)
    {
        fixture.paint({ 0, 0, size, size });
        benchmark::DoNotOptimize(fixture.image.getPixelAt(500, 500));
    }
}

void PlayHeadTick(benchmark::State& state)
{
    Fixture fixture((int) state.range(0));
    // The play position inside pulse 40 (step 5, row 60): the one box whose highlight moves.
    auto& playHead = *fixture.sequencer.playHead;
    playHead.state = Sequencer::insideSpan;
    const auto& area = *fixture.roll->getNotesDisplay().getAreas()[40];
    const auto dirty = fixture.roll->getLocalArea(&area.getBox(), area.getBox().getLocalBounds());
    auto position = 5.0 / 16.0;
    for (auto _ : state)
    {
        position = position < 5.7 / 16.0 ? position + 0.001 : 5.0 / 16.0;
        playHead.position = position;
        fixture.paint(dirty);
        benchmark::DoNotOptimize(fixture.image.getPixelAt(dirty.getCentreX(), dirty.getCentreY()));
    }
}

void OneNoteMoved(benchmark::State& state)
{
    Fixture fixture((int) state.range(0));
    auto& pulse = fixture.sequencer.pulses[40].time;
    const auto start = pulse.start;
    auto step = 0;
    for (auto _ : state)
    {
        pulse.start = start + 0.001 * (++step % 10);
        fixture.sequencer.broadcaster.call();
    }
}
} // namespace

BENCHMARK(FullRepaint)->Args({ 16, 128 })->Args({ 128, 128 })->Args({ 16, 0 })->Unit(benchmark::kMillisecond);
BENCHMARK(PlayHeadTick)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneNoteMoved)->Arg(16)->Unit(benchmark::kMicrosecond);
