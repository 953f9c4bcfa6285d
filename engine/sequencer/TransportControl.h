#pragma once

#include "engine/sequencer/BPMParameter.h"
#include "engine/sequencer/Swing.h"
#include "engine/sequencer/SwingParam.h"
#include "plugin/params/ParamHolder.h"

#include <atomic>
#include <cstdint>

namespace Kesh::Sequencer
{
// The engine's own transport next to the host's, with the tempo and the swing settings. The audio
// thread's block process writes and reads the five transport fields every block, each with one
// atomic operation; the editor edits the tempo and the swing parameters through connectors. Nothing
// here locks.
struct TransportControl
{
    TransportControl();

    // The engine's transport runs.
    std::atomic<bool> playing { false };
    BPMParameter bpm { 100.0f };
    // The engine runs on its own clock and ignores the host's transport.
    std::atomic<bool> freeRunning { false };
    // The engine's position in beats.
    std::atomic<double> ppqPosition { 0.0 };
    // The host's sample position when it reports one, else 0.
    std::atomic<std::int64_t> timeInSamples { 0 };
    // "Swing", -200..200 %, default 0.
    Audio::ParamHolder<SwingParam> swing;
    // "SwingRef": "1/8", "1/4" (default) or "1/2". Declared last so that it is destroyed first.
    Audio::ParamHolder<juce::AudioParameterChoice> swingRef;

    // The warp that compilation applies, from the two swing parameters. Message thread.
    SwingSettings getSwingSettings() const;
};
} // namespace Kesh::Sequencer
