#include "audio/wavetable/Voice.h"

#include "audio/wavetable/Params.h"
#include "audio/wavetable/SampleList.h"
#include "audio/wavetable/SubTable.h"
#include "audio/wavetable/TableReader.h"

#include <cmath>
#include <cstring>

namespace Kesh::Audio::WavetableSynth
{
Voice::Voice()
{
    envelope.setParameters(0.001f, 0.0f, 1.0f, 1.0f, 0.001f, false);
    envelope.recalculateRates();
    SubTable::getInstance();
    computeCoefficients();
}

double Voice::frequencyOf(double tune, int note, double bendSemitones) noexcept
{
    return tune * std::pow(2.0, ((double) note + bendSemitones) / 12.0 - 5.75);
}

float Voice::velocityGainOf(int velocity14) noexcept
{
    return 0.1f + 0.9f * (float) velocity14 / 16383.0f;
}

double Voice::subFrequencyOf(double voiceFrequency, int octaves) noexcept
{
    if (voiceFrequency <= 0.0)
        return 0.0;
    return 440.0 * std::pow(2.0, (12.0 * std::log2(voiceFrequency / 440.0) + 69.0 + 12.0 * octaves) / 12.0 - 5.75);
}

void Voice::prepare(int numChannels, int blockSize, double sampleRate)
{
    numChannels = std::max(0, numChannels);
    blockSize = std::max(0, blockSize);

    // Loading is deferred to the first voice that may render: an edition that never prepares its
    // synthesiser never reads or resamples a table.
    SampleList::getInstance().loadTables();

    subPhase.phaseList.assign((size_t) blockSize, 0.0);
    subPhase.phaseScale = sampleRate > 0.0 ? 1.0 / sampleRate : 0.0;
    subGain.prepare(sampleRate);

    if (scratch.getNumChannels() != numChannels || scratch.getNumSamples() != blockSize)
        scratch.setSize(numChannels, blockSize);

    for (auto& oscillator : oscillators)
        oscillator.prepare(numChannels, blockSize, sampleRate);

    resetFilter();
    if (sampleRate > 0.0)
        filterSampleRate = sampleRate;
    computeCoefficients();
}

void Voice::updateFrequency() noexcept
{
    const auto& note = getCurrentNote();
    const auto tune = params != nullptr ? params->tune : 440.0f;
    frequency = (float) frequencyOf(tune, note.initialNote, note.totalPitchbendInSemitones);
}

void Voice::onNoteStarted()
{
    resetFilter();
    updateFrequency();

    if (params != nullptr && params->oscillators != nullptr)
    {
        for (int i = 0; i < numOscillators; ++i)
        {
            const auto& group = (*params->oscillators)[i];
            oscillators[(size_t) i].startNote(group.unison->unison.parameter->get(),
                                              group.unison->unisonSpread.parameter->get());
        }
    }

    const auto subLevel = params != nullptr && params->sub != nullptr ? params->sub->subVolume.parameter->get() * 0.1f : 0.0f;
    subGain.setTarget(subLevel);
    subGain.snapToTarget();
    subPhase.phase = 0.0;

    velocityGain = velocityGainOf(getCurrentNote().noteOnVelocity.as14BitInt());
}

void Voice::renderVoice(juce::AudioBuffer<float>& view)
{
    updateFrequency();

    // The synthesiser hands out pieces no longer than the prepared block; a longer view is still
    // rendered whole, in pieces of the scratch buffer's length.
    const auto pieceLength = scratch.getNumSamples();
    const auto numSamples = view.getNumSamples();

    if (pieceLength <= 0 || params == nullptr)
        return;

    for (int start = 0; start < numSamples; start += pieceLength)
    {
        juce::AudioBuffer<float> piece(view.getArrayOfWritePointers(), view.getNumChannels(), start,
                                       std::min(pieceLength, numSamples - start));
        renderPiece(piece);
    }
}

void Voice::renderPiece(juce::AudioBuffer<float>& out) noexcept
{
    const auto numSamples = out.getNumSamples();
    const auto numChannels = std::min(out.getNumChannels(), scratch.getNumChannels());
    juce::AudioBuffer<float> scratchView(scratch.getArrayOfWritePointers(), scratch.getNumChannels(), 0, numSamples);

    if (params->oscillators != nullptr)
    {
        for (int i = 0; i < numOscillators; ++i)
        {
            const auto& group = (*params->oscillators)[i];
            if (! group.enable.parameter->get())
                continue;

            scratchView.clear();
            oscillators[(size_t) i].render(scratchView, numSamples, group, frequency);

            const auto volume = group.volume.parameter->get();
            if (volume > 0.0f)
                for (int c = 0; c < numChannels; ++c)
                    out.addFrom(c, 0, scratchView, c, 0, numSamples, volume);
        }
    }

    if (params->sub != nullptr)
    {
        renderSub(scratchView, numSamples);
        for (int c = 0; c < numChannels; ++c)
            out.addFrom(c, 0, scratchView, c, 0, numSamples);
    }

    filter(out);

    if (! juce::approximatelyEqual(velocityGain, 1.0f))
        out.applyGain(velocityGain);
}

void Voice::renderSub(juce::AudioBuffer<float>& scratchView, int numSamples) noexcept
{
    const auto* sine = SubTable::getInstanceIfBuilt();
    numSamples = std::min(numSamples, (int) subPhase.phaseList.size());

    // The table read below fills the scratch view; without it the view must add nothing.
    if (sine == nullptr || numSamples <= 0)
    {
        scratchView.clear();
        return;
    }

    const auto octaves = params->sub->subOctave.parameter->get();
    const auto step = subFrequencyOf(frequency, octaves) * subPhase.phaseScale;
    auto* phases = subPhase.phaseList.data();

    for (int k = 0; k < numSamples; ++k)
    {
        phases[k] = subPhase.phase;
        subPhase.phase = advancePhase(subPhase.phase, step);
    }
    subPhase.lastPhase = subPhase.phase;

    readTable(*sine, phases, scratchView, numSamples);
    subGain.process(scratchView, params->sub->subVolume.parameter->get() * 0.1f);
}

void Voice::filter(juce::AudioBuffer<float>& out) noexcept
{
    const auto* filterParams = params->filter;
    if (filterParams == nullptr || ! filterParams->enable.parameter->get())
        return;

    // The top of the cutoff's travel means "open": no filter at all.
    if (static_cast<const juce::AudioProcessorParameter&>(*filterParams->cutoff.parameter).getValue() >= 0.999f)
        return;

    const auto cutoff = filterParams->cutoff.parameter->get() + filterParams->keyTracking.parameter->get() * frequency;
    const auto resonance = filterParams->resonance.parameter->get();

    if (cutoff != lastCutoff || resonance != lastResonance)
    {
        lastCutoff = cutoff;
        lastResonance = resonance;
        computeCoefficients();
    }

    const auto numSamples = out.getNumSamples();
    // The state covers two channels; further channels (the synthesiser uses one or two) pass
    // unfiltered.
    const auto numChannels = std::min(out.getNumChannels(), (int) filterChannels);

    if (numChannels == 2 && stages == 2 && mode == lowPass)
    {
        filterStereo(out.getWritePointer(0), out.getWritePointer(1), numSamples);
        return;
    }

    for (int c = 0; c < numChannels; ++c)
    {
        auto* samples = out.getWritePointer(c);

        for (int j = 0; j < stages; ++j)
        {
            auto s1 = filterState[c][j][0];
            auto s2 = filterState[c][j][1];

            for (int i = 0; i < numSamples; ++i)
            {
                const auto hp = h * (samples[i] - (r2 + g) * s1 - s2);
                const auto bp = g * hp + s1;
                const auto lp = g * bp + s2;
                s1 = g * hp + bp;
                s2 = g * bp + lp;
                samples[i] = lp;
                if (mode != lowPass)
                    samples[i] = mode == bandPass ? bp : hp;
            }

            filterState[c][j][0] = s1;
            filterState[c][j][1] = s2;
        }
    }
}

void Voice::filterStereo(float* left, float* right, int numSamples) noexcept
{
    // The same four recursions as the stage-by-stage loop above, sample by sample: each stage and
    // channel waits only on itself, so the four run side by side instead of one after another.
    const auto k = r2 + g;
    auto step = [this, k](float x, float& s1, float& s2) noexcept {
        const auto hp = h * (x - k * s1 - s2);
        const auto bp = g * hp + s1;
        const auto lp = g * bp + s2;
        s1 = g * hp + bp;
        s2 = g * bp + lp;
        return lp;
    };

    auto l1 = filterState[0][0][0], l2 = filterState[0][0][1], m1 = filterState[0][1][0], m2 = filterState[0][1][1];
    auto r1 = filterState[1][0][0], rr2 = filterState[1][0][1], q1 = filterState[1][1][0], q2 = filterState[1][1][1];
    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = step(step(left[i], l1, l2), m1, m2);
        right[i] = step(step(right[i], r1, rr2), q1, q2);
    }
    filterState[0][0][0] = l1;
    filterState[0][0][1] = l2;
    filterState[0][1][0] = m1;
    filterState[0][1][1] = m2;
    filterState[1][0][0] = r1;
    filterState[1][0][1] = rr2;
    filterState[1][1][0] = q1;
    filterState[1][1][1] = q2;
}

void Voice::computeCoefficients() noexcept
{
    // Key tracking can push the cutoff to or past half the sample rate, where tan() blows up:
    // the filter stops just below it.
    const auto limit = maximumCutoffRatio * filterSampleRate;
    const auto cutoff = juce::jlimit(1.0, limit, (double) lastCutoff);
    g = (float) std::tan(juce::MathConstants<double>::pi * cutoff / filterSampleRate);
    r2 = 1.0f / lastResonance;
    h = 1.0f / ((r2 + g) * g + 1.0f);
}

void Voice::resetFilter() noexcept
{
    std::memset(filterState, 0, sizeof(filterState));
}
} // namespace Kesh::Audio::WavetableSynth
