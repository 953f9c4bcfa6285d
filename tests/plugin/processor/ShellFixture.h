#pragma once

// A small product on the shell: a state with a parameter list (a top-level float and choice, a
// child list "OSC 1"), a tree value of its own, and a processor that records its block sequence.

#include "framework/reflection/Reflector.h"
#include "plugin/params/StateBase.h"
#include "plugin/presets/Base.h"
#include "plugin/processor/Base.h"
#include "plugin/processor/WithEditor.h"
#include "tests/support/HostParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <type_traits>

#if defined(__SSE__)
 #include <xmmintrin.h>
#endif

namespace Kesh::Testing::Shell
{
using namespace Kesh::Audio;

struct OscParams : ParamList
{
    OscParams()
    {
        add(enable);
        add(level);
    }

    ParamHolder<juce::AudioParameterBool> enable { "Enable", "Enable", false };
    ParamHolder<juce::AudioParameterFloat> level { "Level", "Level", 0.0f, 1.0f, 0.5f };
};

struct TestParams : ParamList
{
    TestParams()
    {
        add(gain);
        add(mode);
        addList(osc, "OSC 1");
        // Travels only in "FlatParams", like the product's host parameters.
        gain.inInstanceState = false;
    }

    ParamHolder<juce::AudioParameterFloat> gain { "Gain", "Gain", 0.0f, 1.0f, 0.25f };
    ParamHolder<juce::AudioParameterChoice> mode { "Mode", "Mode", juce::StringArray { "A", "B", "C" }, 0 };
    OscParams osc;
};

// Makes the state a preset class when the state base is not one by itself.
template <typename B, bool = std::is_base_of_v<Presets::Base, B>>
struct AsPreset : B
{
};

template <typename B>
struct AsPreset<B, false> : B, Presets::Base
{
    void reflectBase(ReflectorBase& reflector) override { B::reflectBase(reflector); }
};

struct TestState : AsPreset<Plugin::State<TestParams>>
{
    // No factory content in the tests.
    Binaries::Resource getFactoryArchive() const override { return { {}, {} }; }

    void reflectContent(ReflectorBase& reflector) override
    {
        if (auto* r = Reflector::asReflector(&reflector))
        {
            Reflector::addValue(*r, "Notes", notes);
            Reflector::addValue(*r, "Label", label);
        }
        if (reflector.isLoading())
            ++loads;
    }

    juce::String notes { "none" };
    juce::String label { "none" };
    int loads = 0;
};

// The floating-point control and status word of this thread (x86: MXCSR; elsewhere 0).
inline unsigned readFpStatus()
{
#if defined(__SSE__)
    return _mm_getcsr();
#else
    return 0;
#endif
}

inline void writeFpStatus(unsigned status)
{
#if defined(__SSE__)
    _mm_setcsr(status);
#else
    juce::ignoreUnused(status);
#endif
}

enum class Step
{
    preProcess,
    process
};

struct StepRecord
{
    Step step;
    unsigned fpStatus;
    bool bypassed;
    bool bypassChanged;
};

struct TestProcessor : Plugin::Processor<TestState>
{
    void preProcess() override { record(Step::preProcess); }

    void process(juce::AudioBuffer<float>&, juce::MidiBuffer&) override
    {
        record(Step::process);
        if (statusToLeave != 0)
            writeFpStatus(statusToLeave);
    }

    void record(Step step)
    {
        if (numRecords < (int) records.size())
            records[(size_t) numRecords++] = { step, readFpStatus(),
                                               stateRef->bypassed, stateRef->bypassChanged };
    }

    TestState& testState() { return *stateRef; }

    std::array<StepRecord, 64> records {};
    int numRecords = 0;
    // When set, process leaves the floating-point status like this.
    unsigned statusToLeave = 0;
};

// The smallest product editor: a component built from the state.
struct NoEditor : juce::Component
{
    explicit NoEditor(TestState&) {}
};

using Deliverable = Plugin::WithEditor<TestProcessor, NoEditor>;

// A processor as a plug-in wrapper of this kind would make it (Undefined: the standalone program).
inline std::unique_ptr<Deliverable> makeProcessor(juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(type);
    auto processor = std::make_unique<Deliverable>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

using Kesh::Testing::hostParameter;
} // namespace Kesh::Testing::Shell
