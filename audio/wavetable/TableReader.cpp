#include "audio/wavetable/TableReader.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

// Machines with AVX2 read four samples at a time; the build itself assumes no more than SSE2.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
 #define KESH_TABLE_AVX2 1
 #include <immintrin.h>
#else
 #define KESH_TABLE_AVX2 0
#endif

namespace Kesh::Audio::WavetableSynth
{
namespace
{
constexpr int maxChannels = 8;

// The Catmull-Rom polynomial, term by term in the order readCubic has always summed it, so that
// every path below gives the same float for the same four points.
inline float cubic(float p0, float p1, float p2, float p3, float t) noexcept
{
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t
                   + (p3 - p0 + 3.0f * (p1 - p2)) * t * t * t);
}

#if defined(__SSE2__)
// cubic() in four lanes at once, with the same operations in the same order in each lane.
inline __m128 cubic(__m128 p0, __m128 p1, __m128 p2, __m128 p3, __m128 t) noexcept
{
    const auto two = _mm_set1_ps(2.0f);
    const auto linear = _mm_add_ps(_mm_mul_ps(two, p1), _mm_mul_ps(_mm_sub_ps(p2, p0), t));
    const auto squareTerm = _mm_sub_ps(_mm_add_ps(_mm_sub_ps(_mm_mul_ps(two, p0), _mm_mul_ps(_mm_set1_ps(5.0f), p1)),
                                                  _mm_mul_ps(_mm_set1_ps(4.0f), p2)),
                                       p3);
    const auto cubeTerm = _mm_add_ps(_mm_sub_ps(p3, p0), _mm_mul_ps(_mm_set1_ps(3.0f), _mm_sub_ps(p1, p2)));
    const auto sum = _mm_add_ps(_mm_add_ps(linear, _mm_mul_ps(_mm_mul_ps(squareTerm, t), t)),
                                _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(cubeTerm, t), t), t));
    return _mm_mul_ps(_mm_set1_ps(0.5f), sum);
}

// Where two successive samples read, as placeOf works it out for each: the table indices, the
// fractions (in the two low lanes) and whether both lie below phase 1 and away from the table's
// ends, where a sample's four points lie side by side.
struct TwoPlaces
{
    int i0, i1;
    __m128 fraction;
    bool inside;
};

inline TwoPlaces placeTwo(const double* phases, int last) noexcept
{
    const auto phase = _mm_loadu_pd(phases);
    const auto pos = _mm_mul_pd(phase, _mm_set1_pd((double) last));
    const auto index = _mm_cvttpd_epi32(pos);
    const auto i0 = _mm_cvtsi128_si32(index);
    const auto i1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1));
    const auto interior = [last](int i) { return (unsigned) (i - 1) <= (unsigned) (last - 3); };
    return { i0, i1, _mm_cvtpd_ps(_mm_sub_pd(pos, _mm_cvtepi32_pd(index))),
             _mm_movemask_pd(_mm_cmplt_pd(phase, _mm_set1_pd(1.0))) == 3 && interior(i0) && interior(i1) };
}
#endif

// Where sample k reads: the table index i (the truncated position) and the fraction t, as readCubic
// computes them for a phase below 1.
struct Place
{
    int i;
    float t;
};

inline Place placeOf(double phase, int last) noexcept
{
    const auto pos = phase * (double) last;
    const auto i = std::max(0, (int) pos);
    return { i, (float) (pos - (double) i) }; // pos is never negative here: its floor is i
}

// One sample read as readTable reads it, from a table whose samples lie `stride` floats apart.
inline float readOne(const float* table, int stride, int last, double phase) noexcept
{
    if (phase >= 1.0)
        return phase <= 1.5 ? table[stride * last] : 0.0f;
    const auto [i, t] = placeOf(phase, last);
    const auto i0 = std::max(i, 1) - 1;
    const auto i2 = std::min(i + 1, last);
    const auto i3 = std::min(i + 2, last);
    return cubic(table[stride * i0], table[stride * i], table[stride * i2], table[stride * i3], t);
}

#if KESH_TABLE_AVX2
// Asked once, when the library loads, so that the audio thread never meets a static's guard.
const bool avx2Supported = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
std::atomic<bool> avx2Allowed { true };

bool hasAvx2() noexcept
{
    return avx2Supported && avx2Allowed.load(std::memory_order_relaxed);
}

// cubic() in eight lanes.
__attribute__((target("avx2"))) inline __m256 cubic(__m256 p0, __m256 p1, __m256 p2, __m256 p3, __m256 t) noexcept
{
    const auto two = _mm256_set1_ps(2.0f);
    const auto linear = _mm256_add_ps(_mm256_mul_ps(two, p1), _mm256_mul_ps(_mm256_sub_ps(p2, p0), t));
    const auto squareTerm = _mm256_sub_ps(
        _mm256_add_ps(_mm256_sub_ps(_mm256_mul_ps(two, p0), _mm256_mul_ps(_mm256_set1_ps(5.0f), p1)), _mm256_mul_ps(_mm256_set1_ps(4.0f), p2)),
        p3);
    const auto cubeTerm = _mm256_add_ps(_mm256_sub_ps(p3, p0), _mm256_mul_ps(_mm256_set1_ps(3.0f), _mm256_sub_ps(p1, p2)));
    const auto sum = _mm256_add_ps(_mm256_add_ps(linear, _mm256_mul_ps(_mm256_mul_ps(squareTerm, t), t)),
                                   _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(cubeTerm, t), t), t));
    return _mm256_mul_ps(_mm256_set1_ps(0.5f), sum);
}

// Four samples' places on AVX2: the table indices, the fractions, and whether all four lie below
// phase 1 and inside (1 <= i <= last - 2, one unsigned comparison of i - 1 with last - 3).
struct FourPlaces
{
    __m128i index;
    __m128 fraction;
    bool inside;
};

__attribute__((target("avx2"))) inline FourPlaces placeFour(const double* phases, int last) noexcept
{
    const auto phase = _mm256_loadu_pd(phases);
    const auto pos = _mm256_mul_pd(phase, _mm256_set1_pd((double) last));
    const auto index = _mm256_cvttpd_epi32(pos);
    const auto range = _mm_set1_epi32(last - 3);
    const auto inside = _mm_cmpeq_epi32(_mm_max_epu32(_mm_sub_epi32(index, _mm_set1_epi32(1)), range), range);
    return { index, _mm256_cvtpd_ps(_mm256_sub_pd(pos, _mm256_cvtepi32_pd(index))),
             _mm256_movemask_pd(_mm256_cmp_pd(phase, _mm256_set1_pd(1.0), _CMP_LT_OQ)) == 15
                 && _mm_movemask_ps(_mm_castsi128_ps(inside)) == 15 };
}

// The mono read eight samples at a time; returns how many samples it read.
__attribute__((target("avx2"))) int readMonoEight(const float* table, int last, const double* phases, float* out, int numSamples) noexcept
{
    int k = 0;
    for (; k + 7 < numSamples; k += 8)
    {
        const auto a = placeFour(phases + k, last);
        const auto b = placeFour(phases + k + 4, last);
        if (! a.inside || ! b.inside)
        {
            for (int s = k; s < k + 8; ++s)
                out[s] = readOne(table, 1, last, phases[s]);
            continue;
        }

        // A sample's four points are adjacent: one load each, and a transpose per four samples.
        auto a0 = _mm_loadu_ps(table + _mm_extract_epi32(a.index, 0) - 1), a1 = _mm_loadu_ps(table + _mm_extract_epi32(a.index, 1) - 1);
        auto a2 = _mm_loadu_ps(table + _mm_extract_epi32(a.index, 2) - 1), a3 = _mm_loadu_ps(table + _mm_extract_epi32(a.index, 3) - 1);
        auto b0 = _mm_loadu_ps(table + _mm_extract_epi32(b.index, 0) - 1), b1 = _mm_loadu_ps(table + _mm_extract_epi32(b.index, 1) - 1);
        auto b2 = _mm_loadu_ps(table + _mm_extract_epi32(b.index, 2) - 1), b3 = _mm_loadu_ps(table + _mm_extract_epi32(b.index, 3) - 1);
        _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
        _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
        _mm256_storeu_ps(out + k, cubic(_mm256_set_m128(b0, a0), _mm256_set_m128(b1, a1), _mm256_set_m128(b2, a2),
                                        _mm256_set_m128(b3, a3), _mm256_set_m128(b.fraction, a.fraction)));
    }
    return k;
}

// The stereo read four samples at a time, [L k, R k, ... L k+3, R k+3] to sink.four; returns how
// many samples it read (a group with a sample outside the plain inside goes to sink.one).
template <typename Sink>
__attribute__((target("avx2"))) int readStereoFour(const float* table, int last, const double* phases, int numSamples,
                                                  const Sink& sink) noexcept
{
    int k = 0;
    for (; k + 3 < numSamples; k += 4)
    {
        const auto places = placeFour(phases + k, last);
        if (! places.inside)
        {
            for (int s = k; s < k + 4; ++s)
                sink.one(s, readOne(table, 2, last, phases[s]), readOne(table + 1, 2, last, phases[s]));
            continue;
        }

        const auto index = places.index;
        const auto fraction = places.fraction;
        const auto t = _mm256_set_m128(_mm_unpackhi_ps(fraction, fraction), _mm_unpacklo_ps(fraction, fraction));

        // Each sample's points are four (left, right) pairs side by side; a transpose of the pairs
        // gives each point for all four samples.
        const auto* pairs = reinterpret_cast<const double*>(table);
        const auto g0 = _mm256_loadu_pd(pairs + _mm_extract_epi32(index, 0) - 1);
        const auto g1 = _mm256_loadu_pd(pairs + _mm_extract_epi32(index, 1) - 1);
        const auto g2 = _mm256_loadu_pd(pairs + _mm_extract_epi32(index, 2) - 1);
        const auto g3 = _mm256_loadu_pd(pairs + _mm_extract_epi32(index, 3) - 1);
        const auto low01 = _mm256_unpacklo_pd(g0, g1), high01 = _mm256_unpackhi_pd(g0, g1);
        const auto low23 = _mm256_unpacklo_pd(g2, g3), high23 = _mm256_unpackhi_pd(g2, g3);
        const auto p0 = _mm256_castpd_ps(_mm256_permute2f128_pd(low01, low23, 0x20));
        const auto p1 = _mm256_castpd_ps(_mm256_permute2f128_pd(high01, high23, 0x20));
        const auto p2 = _mm256_castpd_ps(_mm256_permute2f128_pd(low01, low23, 0x31));
        const auto p3 = _mm256_castpd_ps(_mm256_permute2f128_pd(high01, high23, 0x31));
        sink.four(k, cubic(p0, p1, p2, p3, t));
    }
    return k;
}
#endif

// Reads an interleaved two-channel table sample by sample and hands each result to the sink: four
// samples at a time where the machine can (sink.four), then two as [L k, R k, L k+1, R k+1]
// (sink.two), or one (sink.one).
template <typename Sink>
void readStereo(const float* table, int length, const double* phases, int numSamples, Sink sink) noexcept
{
    const auto last = length - 1;
    int k = 0;

#if KESH_TABLE_AVX2
    if (last >= 3 && hasAvx2())
        k = readStereoFour(table, last, phases, numSamples, sink);
#endif

#if defined(__SSE2__)
    // Each lane computes exactly what cubic() computes. (A table of fewer than four samples has no
    // inside.)
    for (; last >= 3 && k + 1 < numSamples; k += 2)
    {
        const auto places = placeTwo(phases + k, last);
        if (! places.inside)
        {
            for (int s = k; s < k + 2; ++s)
                sink.one(s, readOne(table, 2, last, phases[s]), readOne(table + 1, 2, last, phases[s]));
            continue;
        }

        const auto t = _mm_unpacklo_ps(places.fraction, places.fraction);
        const auto* s0 = table + 2 * (places.i0 - 1);
        const auto* s1 = table + 2 * (places.i1 - 1);
        const auto a0 = _mm_loadu_ps(s0), b0 = _mm_loadu_ps(s0 + 4);
        const auto a1 = _mm_loadu_ps(s1), b1 = _mm_loadu_ps(s1 + 4);
        sink.two(k, cubic(_mm_movelh_ps(a0, a1), _mm_movehl_ps(a1, a0), _mm_movelh_ps(b0, b1), _mm_movehl_ps(b1, b0), t));
    }
#endif

    for (; k < numSamples; ++k)
        sink.one(k, readOne(table, 2, last, phases[k]), readOne(table + 1, 2, last, phases[k]));
}

// Writes the two channels.
struct StoreStereo
{
    float* left;
    float* right;

    void one(int k, float l, float r) const noexcept
    {
        left[k] = l;
        right[k] = r;
    }
#if defined(__SSE2__)
    void two(int k, __m128 v) const noexcept
    {
        _mm_storel_pi(reinterpret_cast<__m64*>(left + k), _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 0, 2, 0)));
        _mm_storel_pi(reinterpret_cast<__m64*>(right + k), _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 1, 3, 1)));
    }
#endif
#if KESH_TABLE_AVX2
    // [L k, R k, ... L k+3, R k+3] apart into the two channels.
    __attribute__((target("avx2"))) static void split(__m256 v, __m128& l, __m128& r) noexcept
    {
        const auto low = _mm256_castps256_ps128(v), high = _mm256_extractf128_ps(v, 1);
        l = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
        r = _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
    }

    __attribute__((target("avx2"))) void four(int k, __m256 v) const noexcept
    {
        __m128 l, r;
        split(v, l, r);
        _mm_storeu_ps(left + k, l);
        _mm_storeu_ps(right + k, r);
    }
#endif
};

// Adds (value x channel gain) x gain to each channel, the products in the order a pan of the read
// samples and a scaled add of them would form them.
struct AddStereo
{
    AddStereo(float* l, float* r, float leftGainToUse, float rightGainToUse, float gainToUse) noexcept
        : left(l), right(r), leftGain(leftGainToUse), rightGain(rightGainToUse), gain(gainToUse)
#if defined(__SSE2__)
          , channelGains(_mm_setr_ps(leftGain, rightGain, leftGain, rightGain)), gains(_mm_set1_ps(gain))
#endif
    {
        for (int i = 0; i < 8; i += 2)
        {
            channelGains8[i] = leftGain;
            channelGains8[i + 1] = rightGain;
            gains8[i] = gains8[i + 1] = gain;
        }
    }

    void one(int k, float l, float r) const noexcept
    {
        left[k] += (l * leftGain) * gain;
        right[k] += (r * rightGain) * gain;
    }
#if defined(__SSE2__)
    void two(int k, __m128 v) const noexcept
    {
        const auto scaled = _mm_mul_ps(_mm_mul_ps(v, channelGains), gains);
        const auto l = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(left + k));
        const auto r = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(right + k));
        StoreStereo { left, right }.two(k, _mm_add_ps(_mm_unpacklo_ps(l, r), scaled));
    }
#endif
#if KESH_TABLE_AVX2
    __attribute__((target("avx2"))) void four(int k, __m256 v) const noexcept
    {
        __m128 l, r;
        StoreStereo::split(_mm256_mul_ps(_mm256_mul_ps(v, _mm256_load_ps(channelGains8)), _mm256_load_ps(gains8)), l, r);
        _mm_storeu_ps(left + k, _mm_add_ps(_mm_loadu_ps(left + k), l));
        _mm_storeu_ps(right + k, _mm_add_ps(_mm_loadu_ps(right + k), r));
    }
#endif

    float* const left;
    float* const right;
    const float leftGain, rightGain, gain;
#if defined(__SSE2__)
    const __m128 channelGains, gains;
#endif
    // The same for eight lanes, as plain floats: a 256-bit member would need AVX everywhere.
    alignas(32) float channelGains8[8];
    alignas(32) float gains8[8];
};

void readMono(const float* table, int length, const double* phases, float* out, int numSamples) noexcept
{
    const auto last = length - 1;
    int k = 0;

#if KESH_TABLE_AVX2
    if (last >= 3 && hasAvx2())
        k = readMonoEight(table, last, phases, out, numSamples);
#endif

#if defined(__SSE2__)
    // Four samples at a time; the four points of each sample are adjacent, so one load each and a
    // transpose give the points of all four.
    for (; last >= 3 && k + 3 < numSamples; k += 4)
    {
        const auto a = placeTwo(phases + k, last);
        const auto b = placeTwo(phases + k + 2, last);
        if (! a.inside || ! b.inside)
        {
            for (int s = k; s < k + 4; ++s)
                out[s] = readOne(table, 1, last, phases[s]);
            continue;
        }

        const auto t = _mm_movelh_ps(a.fraction, b.fraction);
        auto p0 = _mm_loadu_ps(table + a.i0 - 1);
        auto p1 = _mm_loadu_ps(table + a.i1 - 1);
        auto p2 = _mm_loadu_ps(table + b.i0 - 1);
        auto p3 = _mm_loadu_ps(table + b.i1 - 1);
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);

        _mm_storeu_ps(out + k, cubic(p0, p1, p2, p3, t));
    }
#endif

    for (; k < numSamples; ++k)
        out[k] = readOne(table, 1, last, phases[k]);
}
} // namespace

float readCubic(const float* table, int length, double phase) noexcept
{
    if (length <= 0)
        return 0.0f;

    if (phase >= 1.0)
        return phase <= 1.5 ? table[length - 1] : 0.0f;

    const auto pos = phase * (double) (length - 1);
    const auto i = std::max(0, (int) pos);
    const auto t = (float) (pos - std::floor(pos));
    const auto p0 = table[std::max(i, 1) - 1];
    const auto p1 = table[i];
    const auto p2 = table[std::min(i + 1, length - 1)];
    const auto p3 = table[std::min(i + 2, length - 1)];

    return cubic(p0, p1, p2, p3, t);
}

void readTable(const juce::AudioBuffer<float>& table, const double* phases, juce::AudioBuffer<float>& dest, int numSamples) noexcept
{
    const auto tableChannels = table.getNumChannels();
    const auto length = table.getNumSamples();
    const auto numChannels = std::min(dest.getNumChannels(), maxChannels);
    numSamples = std::min(numSamples, dest.getNumSamples());

    if (numSamples <= 0)
        return;

    if (tableChannels <= 0 || length <= 0)
    {
        dest.clear(0, numSamples);
        return;
    }

    const float* sources[maxChannels] {};
    float* outs[maxChannels] {};
    for (int c = 0; c < numChannels; ++c)
    {
        sources[c] = table.getReadPointer(c % tableChannels);
        outs[c] = dest.getWritePointer(c);
    }

    const auto last = length - 1;

    // The position and weights are worked out once per sample for every channel.
    for (int k = 0; k < numSamples; ++k)
    {
        const auto phase = phases[k];

        if (phase >= 1.0)
        {
            for (int c = 0; c < numChannels; ++c)
                outs[c][k] = phase <= 1.5 ? sources[c][last] : 0.0f;
            continue;
        }

        const auto [i, t] = placeOf(phase, last);
        const auto i0 = std::max(i, 1) - 1;
        const auto i2 = std::min(i + 1, last);
        const auto i3 = std::min(i + 2, last);

        for (int c = 0; c < numChannels; ++c)
        {
            const auto* source = sources[c];
            outs[c][k] = cubic(source[i0], source[i], source[i2], source[i3], t);
        }
    }

    // Channels beyond the ones read at once (never used by the synthesiser) read one by one.
    for (int c = numChannels; c < dest.getNumChannels(); ++c)
    {
        const auto* source = table.getReadPointer(c % tableChannels);
        auto* out = dest.getWritePointer(c);
        for (int k = 0; k < numSamples; ++k)
            out[k] = readCubic(source, length, phases[k]);
    }
}

void readTable(const SubTable& table, const double* phases, juce::AudioBuffer<float>& dest, int numSamples) noexcept
{
    numSamples = std::min(numSamples, dest.getNumSamples());
    const auto length = table.getNumSamples();

    if (numSamples > 0 && length > 0)
    {
        if (const auto* interleaved = table.getInterleaved(); interleaved != nullptr && dest.getNumChannels() == 2)
        {
            readStereo(interleaved, length, phases, numSamples, StoreStereo { dest.getWritePointer(0), dest.getWritePointer(1) });
            return;
        }

        if (table.getNumChannels() == 1 && dest.getNumChannels() >= 1)
        {
            // Every channel reads the one table channel: read it once.
            auto* first = dest.getWritePointer(0);
            readMono(table.getReadPointer(0), length, phases, first, numSamples);
            for (int c = 1; c < dest.getNumChannels(); ++c)
                juce::FloatVectorOperations::copy(dest.getWritePointer(c), first, numSamples);
            return;
        }
    }

    readTable(static_cast<const juce::AudioBuffer<float>&>(table), phases, dest, numSamples);
}

bool addTableInto(const SubTable& table, const double* phases, juce::AudioBuffer<float>& dest, int numSamples, float leftGain,
                  float rightGain, float gain) noexcept
{
    const auto* interleaved = table.getInterleaved();
    numSamples = std::min(numSamples, dest.getNumSamples());
    if (interleaved == nullptr || dest.getNumChannels() != 2 || table.getNumSamples() <= 0)
        return false;

    if (numSamples > 0)
    {
        // The sink by value: its gains stay in registers while it writes through its pointers.
        const AddStereo sink(dest.getWritePointer(0), dest.getWritePointer(1), leftGain, rightGain, gain);
        readStereo(interleaved, table.getNumSamples(), phases, numSamples, sink);
    }
    return true;
}
void allowWideVectors(bool allowed) noexcept
{
#if KESH_TABLE_AVX2
    avx2Allowed.store(allowed, std::memory_order_relaxed);
#else
    juce::ignoreUnused(allowed);
#endif
}
} // namespace Kesh::Audio::WavetableSynth
