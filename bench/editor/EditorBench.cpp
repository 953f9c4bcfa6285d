// The product editor with the factory content (presets, pictures, fonts, layout), in software
// rendering and without a display:
// - OpenAndPaintAt500: the shell builds the editor from the State (scheme, every module) and it is
//   painted once at 500 x 500, as a host opening the window sees it (the goal is under 250 ms);
// - FullRepaintAt1000: the whole open editor painted again at 1000 x 1000 (the goal is under 8 ms);
// - ResizedRepaintAt1000: the same right after a resize, when no panel's picture can be reused;
// - IdleTick: the work of an open editor that nobody touches, one tick of the shared 10 ms timer on
//   which every polling listener of the editor (and of the State) runs; it happens 100 times a
//   second;
// - IdleLoop: an open editor in the message loop for two seconds, the loop blocking between events
//   as a program's does; "corePercent" is the CPU time of the whole process over that wall time as
//   a percentage of one core (the goal is under 2 %), "messageThreadPercent" that of the message
//   thread alone. The process figure includes what runs without any editor (the shared tick's
//   wake-ups, the idle pool).
#include "editor/Editor.h"
#include "framework/events/SharedTimer.h"
#include "engine/product/processor/Processor.h"
#include "online/versions/ServerSettings.h"
#include "plugin/processor/WithEditor.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace juce
{
// JUCE's own step of its message loop (blocking until the next event when asked to); the timed
// loop JUCE offers polls every millisecond instead, which would measure itself.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using Kesh::GUI::Plugins::VelorinArp::Editor;
using ProductProcessor = Kesh::Audio::Plugin::WithEditor<Kesh::Audio::Plugins::VelorinArp::Processor, Editor>;

void initialiseJuce()
{
    // Never shut down: the program's exit would otherwise race JUCE's shutdown against statics.
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused(juce);
}

// A loopback port that nothing listens on: the editor's version check fails at once.
juce::String closedAddress()
{
    juce::StreamingSocket probe;
    probe.createListener(0, "127.0.0.1");
    const auto port = probe.getBoundPort();
    probe.close();
    return "http://127.0.0.1:" + juce::String(port);
}

// The plug-in edition's processor with its state loaded, as a host has it before the window opens.
std::unique_ptr<ProductProcessor> makeProcessor()
{
    initialiseJuce();
    Kesh::Versions::setServerSettings({ closedAddress(), 500 });
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_LV2);
    auto processor = std::make_unique<ProductProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

juce::Image paint(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

void BM_OpenAndPaintAt500(benchmark::State& state)
{
    const auto processor = makeProcessor();
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditorIfNeeded());
        editor->setSize(500, 500);
        benchmark::DoNotOptimize(paint(*editor));
        state.PauseTiming();
        processor->editorBeingDeleted(editor.get());
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndPaintAt500)->Unit(benchmark::kMillisecond);

void BM_FullRepaintAt1000(benchmark::State& state)
{
    const auto processor = makeProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditorIfNeeded());
    editor->setSize(1000, 1000);
    juce::Image image(juce::Image::ARGB, 1000, 1000, true);
    paint(*editor);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        editor->paintEntireComponent(g, true);
        benchmark::ClobberMemory();
    }
    processor->editorBeingDeleted(editor.get());
}
BENCHMARK(BM_FullRepaintAt1000)->Unit(benchmark::kMillisecond);

void BM_ResizedRepaintAt1000(benchmark::State& state)
{
    const auto processor = makeProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditorIfNeeded());
    juce::Image image(juce::Image::ARGB, 1000, 1000, true);
    for (auto _ : state)
    {
        state.PauseTiming();
        editor->setSize(900, 900);
        editor->setSize(1000, 1000);
        state.ResumeTiming();
        juce::Graphics g(image);
        editor->paintEntireComponent(g, true);
        benchmark::ClobberMemory();
    }
    processor->editorBeingDeleted(editor.get());
}
BENCHMARK(BM_ResizedRepaintAt1000)->Unit(benchmark::kMillisecond);

// An editor opened at 500 x 500 and painted once, then left alone until the opening's own
// after-effects have settled: the version check's failure and the host-state snapshot that the
// shell refreshes within a second of a change.
std::unique_ptr<juce::AudioProcessorEditor> openIdleEditor(ProductProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    editor->setSize(500, 500);
    editor->setVisible(true);
    paint(*editor);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1500);
    return editor;
}

void BM_IdleTick(benchmark::State& state)
{
    const auto processor = makeProcessor();
    const auto editor = openIdleEditor(*processor);
    auto& tick = Kesh::Events::SharedTimer::getInstance();
    for (auto _ : state)
        tick.timerCallback();
    processor->editorBeingDeleted(editor.get());
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1.0e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_IdleLoop(benchmark::State& state)
{
    const auto processor = makeProcessor();
    const auto editor = openIdleEditor(*processor);

    for (auto _ : state)
    {
        const auto processStart = cpuSeconds(RUSAGE_SELF);
        const auto threadStart = cpuSeconds(RUSAGE_THREAD);
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        while (juce::Time::getMillisecondCounterHiRes() - wallStart < 2000.0)
            juce::dispatchNextMessageOnSystemQueue(false);
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
        state.counters["corePercent"] = 100.0 * (cpuSeconds(RUSAGE_SELF) - processStart) / wall;
        state.counters["messageThreadPercent"] = 100.0 * (cpuSeconds(RUSAGE_THREAD) - threadStart) / wall;
    }
    processor->editorBeingDeleted(editor.get());
}
BENCHMARK(BM_IdleLoop)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
