#include "audio/wavetable/Voice.h"

#include "audio/dsp/FloatTolerance.h"
#include "audio/wavetable/Params.h"
#include "audio/wavetable/SampleList.h"
#include "audio/wavetable/SubTable.h"
#include "audio/wavetable/TableReader.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
 #include <xmmintrin.h>
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
 #define KESH_VOICE_AVX2 1
 #include <immintrin.h>
#else
 #define KESH_VOICE_AVX2 0
#endif

namespace Kesh::Audio::WavetableSynth
{
namespace
{
#if KESH_VOICE_AVX2
// The voice's two-stage low-pass for both channels, in double precision and four lanes (left and
// right of the first stage, left and right of the second). Each stage's recursion
//   hp = h (x - k s1 - s2), bp = g hp + s1, lp = g bp + s2, s1' = g hp + bp, s2' = g bp + lp
// is rearranged into the update
//   s1' = (s1 + c1 x) + (a11 s1 + a12 s2), s2' = (s2 + c2 x) + (a21 s1 + a22 s2), lp = (s2 + s2') / 2,
// the same filter with the same float coefficients, in which a state waits on one product and two
// sums per sample instead of seven steps in a row; double precision keeps the rearranged sums
// closer to the exact filter than the float recursion is. The second stage runs `lag` samples
// behind the first and reads the first stage's output where that stored it (in place), so the
// lanes never wait on one another.
struct WideLowPass
{
    static constexpr int lag = 4;

    WideLowPass(float g, float h, float k) noexcept
        : c1(2.0 * (double) g * (double) h),
          c2(2.0 * (double) g * (double) g * (double) h),
          a11(-c1 * (double) k),
          a12(-c1),
          a21(2.0 * (double) g - c2 * (double) k),
          a22(-c2)
    {
    }

    double step(double x, double& s1, double& s2) const noexcept
    {
        const auto n1 = (s1 + c1 * x) + (a11 * s1 + a12 * s2);
        const auto n2 = (s2 + c2 * x) + (a21 * s1 + a22 * s2);
        const auto lp = (s2 + n2) * 0.5;
        s1 = n1;
        s2 = n2;
        return lp;
    }

    // s1 and s2 hold the four lanes' states; the output is scaled by gain when `scaled`.
    __attribute__((target("avx2"))) void process(float* left, float* right, int numSamples, float gain, bool scaled, double* s1,
                                                 double* s2) const noexcept
    {
        float* const channels[2] = { left, right };
        const auto head = std::min(lag, numSamples);

        // The first stage alone until the second has input.
        for (int n = 0; n < head; ++n)
            for (int c = 0; c < 2; ++c)
                channels[c][n] = (float) step((double) channels[c][n], s1[c], s2[c]);

        if (numSamples > lag)
        {
            const auto vc1 = _mm256_set1_pd(c1), vc2 = _mm256_set1_pd(c2), v11 = _mm256_set1_pd(a11), v12 = _mm256_set1_pd(a12);
            const auto v21 = _mm256_set1_pd(a21), v22 = _mm256_set1_pd(a22), half = _mm256_set1_pd(0.5);
            const auto vgain = _mm_set1_ps(gain);
            auto v1 = _mm256_loadu_pd(s1), v2 = _mm256_loadu_pd(s2);

            for (int n = lag; n < numSamples; ++n)
            {
                const auto x = _mm256_cvtps_pd(_mm_setr_ps(left[n], right[n], left[n - lag], right[n - lag]));
                const auto n1 = _mm256_add_pd(_mm256_add_pd(v1, _mm256_mul_pd(vc1, x)),
                                              _mm256_add_pd(_mm256_mul_pd(v11, v1), _mm256_mul_pd(v12, v2)));
                const auto n2 = _mm256_add_pd(_mm256_add_pd(v2, _mm256_mul_pd(vc2, x)),
                                              _mm256_add_pd(_mm256_mul_pd(v21, v1), _mm256_mul_pd(v22, v2)));
                const auto lp = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_add_pd(v2, n2), half));
                v1 = n1;
                v2 = n2;

                const auto out = scaled ? _mm_mul_ps(lp, vgain) : lp;
                left[n] = _mm_cvtss_f32(lp);
                right[n] = _mm_cvtss_f32(_mm_shuffle_ps(lp, lp, _MM_SHUFFLE(1, 1, 1, 1)));
                left[n - lag] = _mm_cvtss_f32(_mm_movehl_ps(out, out));
                right[n - lag] = _mm_cvtss_f32(_mm_shuffle_ps(out, out, _MM_SHUFFLE(3, 3, 3, 3)));
            }
            _mm256_storeu_pd(s1, v1);
            _mm256_storeu_pd(s2, v2);
        }

        // The second stage of the last samples.
        for (int n = std::max(0, numSamples - lag); n < numSamples; ++n)
            for (int c = 0; c < 2; ++c)
            {
                const auto lp = (float) step((double) channels[c][n], s1[2 + c], s2[2 + c]);
                channels[c][n] = scaled ? lp * gain : lp;
            }
    }

    const double c1, c2, a11, a12, a21, a22;
};
#endif
} // namespace

Voice::Voice()
{
    envelope.setParameters(0.001f, 0.0f, 1.0f, 1.0f, 0.001f, false);
    envelope.recalculateRates();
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
    // synthesiser never reads or resamples a table, nor builds the sine table (800 kB).
    SubTable::getInstance();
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
    // Asked for every block; the power is taken again only when the note, its bend or the tune
    // changed.
    if (tune != pitch.tune || note.initialNote != pitch.note || note.totalPitchbendInSemitones != pitch.bend)
    {
        pitch = { tune, note.initialNote, note.totalPitchbendInSemitones };
        frequency = (float) frequencyOf(tune, note.initialNote, note.totalPitchbendInSemitones);
    }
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

            // Straight into the output, the volume folded into each copy's gain: no scratch pass.
            oscillators[(size_t) i].render(out, numSamples, group, frequency, std::max(0.0f, group.volume.parameter->get()));
        }
    }

    if (params->sub != nullptr)
        addSub(out, scratchView, numSamples, numChannels);

    // The stereo filter scales its output by the velocity gain as it writes it.
    if (! filter(out) && ! juce::approximatelyEqual(velocityGain, 1.0f))
        out.applyGain(velocityGain);
}

void Voice::addSub(juce::AudioBuffer<float>& out, juce::AudioBuffer<float>& scratchView, int numSamples, int numChannels) noexcept
{
    const auto* sine = SubTable::getInstanceIfBuilt();
    numSamples = std::min(numSamples, (int) subPhase.phaseList.size());

    if (sine == nullptr || numSamples <= 0)
        return;

    const auto octaves = params->sub->subOctave.parameter->get();
    if (frequency != subPhase.stepFrequency || octaves != subPhase.stepOctaves || subPhase.phaseScale != subPhase.stepScale)
    {
        subPhase.stepFrequency = frequency;
        subPhase.stepOctaves = octaves;
        subPhase.stepScale = subPhase.phaseScale;
        subPhase.step = subFrequencyOf(frequency, octaves) * subPhase.phaseScale;
    }
    const auto step = subPhase.step;
    auto* phases = subPhase.phaseList.data();

    fillPhases(subPhase.phase, step, phases, numSamples);
    subPhase.lastPhase = subPhase.phase;

    subGain.setTarget(params->sub->subVolume.parameter->get() * 0.1f);

    if (! subGain.isGliding())
    {
        // Every channel plays the same sine at one gain: read it once and add it scaled, as the
        // gain ramp and the add would (a unit gain leaves the samples alone, a zero one adds none).
        const auto gain = subGain.getNextValue();
        if (isWithinTolerance(gain, 0.0f))
            return;
        // Into both channels of a stereo output as it is read (times 1, then times the gain).
        if (numChannels == 2
            && addTableInto(*sine, phases, out, numSamples, 1.0f, 1.0f, isWithinTolerance(gain, 1.0f) ? 1.0f : gain))
            return;
        juce::AudioBuffer<float> first(scratchView.getArrayOfWritePointers(), 1, numSamples);
        readTable(*sine, phases, first, numSamples);
        const auto* sub = first.getReadPointer(0);
        for (int c = 0; c < numChannels; ++c)
        {
            if (isWithinTolerance(gain, 1.0f))
                juce::FloatVectorOperations::add(out.getWritePointer(c), sub, numSamples);
            else if (! isWithinTolerance(gain, 0.0f))
                juce::FloatVectorOperations::addWithMultiply(out.getWritePointer(c), sub, gain, numSamples);
        }
        return;
    }

    readTable(*sine, phases, scratchView, numSamples);
    subGain.forEachSegment(numSamples, [&scratchView](int start, int length, float gain) {
        GainRamp::applyGain(scratchView, start, length, gain);
    });
    for (int c = 0; c < numChannels; ++c)
        out.addFrom(c, 0, scratchView, c, 0, numSamples);
}

bool Voice::filter(juce::AudioBuffer<float>& out) noexcept
{
    const auto* filterParams = params->filter;
    if (filterParams == nullptr || ! filterParams->enable.parameter->get())
        return false;

    // The top of the cutoff's travel means "open": no filter at all.
    if (static_cast<const juce::AudioProcessorParameter&>(*filterParams->cutoff.parameter).getValue() >= 0.999f)
        return false;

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
        filterStereo(out.getWritePointer(0), out.getWritePointer(1), numSamples, velocityGain);
        return true;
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
    return false;
}

void Voice::filterStereo(float* left, float* right, int numSamples, float outputGain) noexcept
{
#if KESH_VOICE_AVX2
    if (useWideVectors())
    {
        // Lanes: left first stage, right first stage, left second stage, right second stage.
        double s1[4] = { filterState[0][0][0], filterState[1][0][0], filterState[0][1][0], filterState[1][1][0] };
        double s2[4] = { filterState[0][0][1], filterState[1][0][1], filterState[0][1][1], filterState[1][1][1] };
        WideLowPass(g, h, r2 + g).process(left, right, numSamples, outputGain, ! juce::approximatelyEqual(outputGain, 1.0f), s1, s2);
        for (int c = 0; c < 2; ++c)
            for (int j = 0; j < 2; ++j)
            {
                filterState[c][j][0] = (float) s1[2 * j + c];
                filterState[c][j][1] = (float) s2[2 * j + c];
            }
        return;
    }
#endif

    // The same four recursions as the stage-by-stage loop above, in four lanes: the first stage of
    // both channels at sample i next to the second stage of both at sample i - 1, which waits only
    // on the first stage's output of the sample before. Each lane does exactly the scalar steps.
    const auto k = r2 + g;
    auto step = [this, k](float x, float& s1, float& s2) noexcept {
        const auto hp = h * (x - k * s1 - s2);
        const auto gh = g * hp;
        const auto bp = gh + s1;
        const auto gb = g * bp;
        const auto lp = gb + s2;
        s1 = gh + bp;
        s2 = gb + lp;
        return lp;
    };
    // Lanes: left first stage, right first stage, left second stage, right second stage.
    alignas(16) float s1[4] = { filterState[0][0][0], filterState[1][0][0], filterState[0][1][0], filterState[1][1][0] };
    alignas(16) float s2[4] = { filterState[0][0][1], filterState[1][0][1], filterState[0][1][1], filterState[1][1][1] };
    const auto scaled = ! juce::approximatelyEqual(outputGain, 1.0f);

    if (numSamples > 0)
    {
        // The first stage of the first sample on its own, the loop takes both stages from there.
        alignas(16) float stageOne[4] = { step(left[0], s1[0], s2[0]), step(right[0], s1[1], s2[1]), 0.0f, 0.0f };
        int i = 1;
#if defined(__SSE2__)
        const auto vh = _mm_set1_ps(h), vg = _mm_set1_ps(g), vk = _mm_set1_ps(k), gain = _mm_set1_ps(outputGain);
        auto v1 = _mm_load_ps(s1), v2 = _mm_load_ps(s2);
        auto previous = _mm_load_ps(stageOne);
        const auto advance = [&](__m128 x) noexcept {
            const auto hp = _mm_mul_ps(vh, _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(vk, v1)), v2));
            const auto gh = _mm_mul_ps(vg, hp);
            const auto bp = _mm_add_ps(gh, v1);
            const auto gb = _mm_mul_ps(vg, bp);
            const auto lp = _mm_add_ps(gb, v2);
            v1 = _mm_add_ps(gh, bp);
            v2 = _mm_add_ps(gb, lp);
            return lp;
        };
        // Two samples a round: their inputs in one load per channel, the outputs of the samples
        // before them in one store per channel.
        for (; i + 1 < numSamples; i += 2)
        {
            const auto input = _mm_unpacklo_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(left + i)),
                                               _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(right + i)));
            const auto first = advance(_mm_movelh_ps(input, previous));
            previous = advance(_mm_movelh_ps(_mm_movehl_ps(input, input), first));
            auto out = _mm_movehl_ps(previous, first);
            if (scaled)
                out = _mm_mul_ps(out, gain);
            _mm_storel_pi(reinterpret_cast<__m64*>(left + i - 1), _mm_shuffle_ps(out, out, _MM_SHUFFLE(2, 0, 2, 0)));
            _mm_storel_pi(reinterpret_cast<__m64*>(right + i - 1), _mm_shuffle_ps(out, out, _MM_SHUFFLE(3, 1, 3, 1)));
        }
        for (; i < numSamples; ++i)
        {
            const auto lp = advance(_mm_movelh_ps(_mm_unpacklo_ps(_mm_load_ss(left + i), _mm_load_ss(right + i)), previous));
            previous = lp;
            const auto out = scaled ? _mm_mul_ps(lp, gain) : lp;
            _mm_store_ss(left + i - 1, _mm_movehl_ps(out, out));
            _mm_store_ss(right + i - 1, _mm_shuffle_ps(out, out, _MM_SHUFFLE(3, 3, 3, 3)));
        }
        _mm_store_ps(s1, v1);
        _mm_store_ps(s2, v2);
        _mm_store_ps(stageOne, previous);
#endif
        for (; i < numSamples; ++i)
        {
            const auto l = step(stageOne[0], s1[2], s2[2]);
            const auto r = step(stageOne[1], s1[3], s2[3]);
            stageOne[0] = step(left[i], s1[0], s2[0]);
            stageOne[1] = step(right[i], s1[1], s2[1]);
            left[i - 1] = scaled ? l * outputGain : l;
            right[i - 1] = scaled ? r * outputGain : r;
        }

        // The second stage of the last sample.
        const auto l = step(stageOne[0], s1[2], s2[2]);
        const auto r = step(stageOne[1], s1[3], s2[3]);
        left[numSamples - 1] = scaled ? l * outputGain : l;
        right[numSamples - 1] = scaled ? r * outputGain : r;
    }

    filterState[0][0][0] = s1[0];
    filterState[1][0][0] = s1[1];
    filterState[0][1][0] = s1[2];
    filterState[1][1][0] = s1[3];
    filterState[0][0][1] = s2[0];
    filterState[1][0][1] = s2[1];
    filterState[0][1][1] = s2[2];
    filterState[1][1][1] = s2[3];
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
