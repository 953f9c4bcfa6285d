/*
 * Renders one wavetable oscillator in two stages: the phases of the active copies are first
 * written to lists, then each list is read through the table, panned and added to the destination.
 * Frequencies are shifted in semitones and turned back to hertz, and the results are kept between
 * blocks until an input changes. prepare must come first, since it sizes the lists and the scratch
 * buffer that render writes to. Phases and pans carry over from block to block until startNote
 * resets them.
 */
#include "audio/wavetable/Oscillator.h"

#include "audio/wavetable/Params.h"
#include "audio/wavetable/SampleList.h"
#include "audio/wavetable/TableReader.h"

#include <cmath>

namespace Kesh::Audio::WavetableSynth
{
namespace
{
constexpr float semitonesPerLog = 17.31234f; // 12 / ln 2
constexpr float inverse440 = 0.0022727272f;

float semitonesAbove440(float frequency) noexcept
{
    // 440 Hz gives 0 and 880 Hz gives 12; the frequency must be above 0 for the logarithm to be
    // finite.
    return semitonesPerLog * std::log(frequency * inverse440);
}

float frequencyOfSemitones(float semitonesFromNoteZero) noexcept
{
    return 440.0f * std::exp2(semitonesFromNoteZero / 12.0f - 5.75f);
}

void panEqually(float pan, GainRamp& ramp) noexcept
{
    ramp.setTarget(pan);
    ramp.snapToTarget();
}
} // namespace

Oscillator::Copy::Copy()
{
    panEqually(0.5f, pan);
}

void Oscillator::prepare(int numChannels, int blockSize, double sampleRate)
{
    numChannels = std::max(0, numChannels);
    blockSize = std::max(0, blockSize);

    if (buffer.getNumChannels() != numChannels || buffer.getNumSamples() != blockSize)
        buffer.setSize(numChannels, blockSize);

    for (auto& copy : copies)
    {
        copy.phaseList.assign((size_t) blockSize, 0.0);
        // The phase step per sample for 1 Hz. A rate of 0 or less gives 0, which holds the phases
        // still instead of dividing by zero.
        copy.phaseScale = sampleRate > 0.0 ? 1.0 / sampleRate : 0.0;
        copy.pan.prepare(sampleRate);
    }
}

void Oscillator::startNote(int unison, float spread) noexcept
{
    const auto single = unison == 1;
    // These are the pans copiesFor returns for the same unison and spread, so the first block of a
    // note has no distance to glide.
    const float places[maxCopies] = { single ? 0.5f : 0.5f - spread / 2.0f, single ? 0.5f : 0.5f + spread / 2.0f };

    for (int i = 0; i < maxCopies; ++i)
    {
        auto& copy = copies[(size_t) i];
        copy.phase = 0.0;
        panEqually(places[i], copy.pan);
    }
}

float Oscillator::frequencyFor(float voiceFrequency, int octave, int semitones) noexcept
{
    // A voice at 440 Hz with octave -1 and 7 semitones gives 0 + 69 + 7 - 12 = 64, about 329.6 Hz.
    return frequencyOfSemitones(semitonesAbove440(voiceFrequency) + 69.0f + (float) semitones + 12.0f * (float) octave);
}

int Oscillator::copiesFor(float frequency, int unison, float spread, std::array<CopySetting, maxCopies>& out) noexcept
{
    if (unison == 1)
    {
        out[0] = { frequency, 0.5f, 1.0f };
        return 1;
    }

    const auto st = semitonesAbove440(frequency);
    // With a spread of 0.5 the copies lie 0.055 semitones below and above the pitch, at pans 0.25
    // and 0.75. Even a spread of 0 leaves them 0.02 semitones apart. Half gain each keeps their
    // summed peak, before panning, no higher than one copy's.
    out[0] = { frequencyOfSemitones(st + 68.99f - 0.09f * spread), 0.5f - spread / 2.0f, 0.5f };
    out[1] = { frequencyOfSemitones(st + 69.01f + 0.09f * spread), 0.5f + spread / 2.0f, 0.5f };
    return 2;
}

void Oscillator::fillPhaseLists(const std::array<CopySetting, maxCopies>& settings, int numCopies, int numSamples) noexcept
{
    // Every phase is a chain of additions; the copies' chains run side by side.
    double steps[maxCopies] {};
    for (int u = 0; u < numCopies; ++u)
        steps[u] = (double) settings[(size_t) u].frequency * copies[(size_t) u].phaseScale;

    // Locals, so that the stores into the lists cannot be taken to change the phases.
    if (numCopies == 2 && ! useWideVectors())
    {
        auto* listA = copies[0].phaseList.data();
        auto* listB = copies[1].phaseList.data();
        auto a = copies[0].phase, b = copies[1].phase;
        // Each phase waits only on its own last addition (the wrap is a branch, nearly never
        // taken): the two chains overlap.
        for (int k = 0; k < numSamples; ++k)
        {
            listA[k] = a;
            listB[k] = b;
            a = advancePhase(a, steps[0]);
            b = advancePhase(b, steps[1]);
        }
        copies[0].phase = a;
        copies[1].phase = b;
    }
    else
    {
        for (int u = 0; u < numCopies; ++u)
            fillPhases(copies[(size_t) u].phase, steps[u], copies[(size_t) u].phaseList.data(), numSamples);
    }

    // lastPhase is where the final sample is read, phase is where the next block begins. The index
    // needs numSamples to be at least 1, which render checks before calling.
    for (int u = 0; u < numCopies; ++u)
        copies[(size_t) u].lastPhase = copies[(size_t) u].phaseList[(size_t) numSamples - 1];
}

void Oscillator::render(juce::AudioBuffer<float>& dest, int numSamples, const OSCParams& params, float voiceFrequency,
                        float volume) noexcept
{
    // The phase lists are as long as buffer, so this limit also keeps the writes to them in
    // bounds.
    numSamples = std::min({ numSamples, buffer.getNumSamples(), dest.getNumSamples() });

    const auto* list = SampleList::getInstanceIfBuilt();
    const auto* table = list != nullptr ? list->getTable(params.type.parameter->getIndex()) : nullptr;

    if (table == nullptr || numSamples <= 0)
        return;

    // The copies follow from five values that rarely change between blocks; the logarithms and
    // powers they take are worked out again only when one does.
    const CopyInputs inputs { voiceFrequency, params.octave.parameter->get(), params.tune.parameter->get(),
                              juce::jlimit(1, maxCopies, params.unison->unison.parameter->get()),
                              params.unison->unisonSpread.parameter->get() };
    // The first block cannot match: lastInputs starts with a unison of 0, and the new one is at
    // least 1.
    if (! (inputs == lastInputs))
    {
        lastInputs = inputs;
        const auto frequency = frequencyFor(inputs.voiceFrequency, inputs.octave, inputs.semitones);
        lastNumCopies = copiesFor(frequency, inputs.unison, inputs.spread, lastSettings);
    }
    const auto& settings = lastSettings;
    const auto numCopies = lastNumCopies;

    const auto numChannels = std::min(buffer.getNumChannels(), dest.getNumChannels());

    fillPhaseLists(settings, numCopies, numSamples);

    for (int u = 0; u < numCopies; ++u)
    {
        auto& copy = copies[(size_t) u];
        const auto& setting = settings[(size_t) u];
        const auto* phases = copy.phaseList.data();
        const auto gain = setting.gain * volume;

        copy.pan.setTarget(setting.pan);

        // A pan at rest is one gain per channel: the read, the pan and the scaled add in one pass.
        if (! copy.pan.isGliding() && numChannels == 2 && buffer.getNumChannels() == 2)
        {
            // gainsPan starts at -1, outside the pan range of 0 to 1, so the first pass works the
            // gains out.
            if (const auto pan = copy.pan.getNextValue(); pan != copy.gainsPan)
            {
                copy.gainsPan = pan;
                copy.gains = equalPowerGains(pan);
            }
            // A silent copy needs no read, as its phases have already advanced. When addTableInto
            // returns false, the general path below renders the copy instead.
            if (gain <= 0.0f || addTableInto(*table, phases, dest, numSamples, copy.gains.left, copy.gains.right, gain))
                continue;
        }

        // Writes every sample of the view: nothing to clear first.
        juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), 0, numSamples);
        readTable(*table, phases, view, numSamples);
        applyEqualPowerPan(view, copy.pan);

        if (gain > 0.0f)
            for (int c = 0; c < numChannels; ++c)
                dest.addFrom(c, 0, view, c, 0, numSamples, gain);
    }
}
} // namespace Kesh::Audio::WavetableSynth
