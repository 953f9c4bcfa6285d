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

// Samples [from, to) one by one, each table channel in turn.
template <int NumSources, typename Sink>
inline void readSingly(const float* const* sources, int last, const double* phases, int from, int to, const Sink& sink) noexcept
{
    for (int s = from; s < to; ++s)
        for (int c = 0; c < NumSources; ++c)
            sink.one(c, s, readOne(sources[c], 1, last, phases[s]));
}

#if KESH_TABLE_AVX2
// Asked once, when the library loads, so that the audio thread never meets a static's guard.
const bool avx2Supported = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
const bool avx512Supported = avx2Supported && __builtin_cpu_supports("avx512f") != 0;
std::atomic<int> widthLimit { 512 };

bool hasAvx2() noexcept
{
    return avx2Supported && widthLimit.load(std::memory_order_relaxed) >= 256;
}

bool hasAvx512() noexcept
{
    return avx512Supported && widthLimit.load(std::memory_order_relaxed) >= 512;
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

// Four samples' places on AVX2: the table indices, the fractions, whether all four phases lie in
// [0, 1), and whether they also lie inside (1 <= i <= last - 2, one unsigned comparison of i - 1
// with last - 3), where a sample's four points are adjacent.
struct FourPlaces
{
    __m128i index;
    __m128 fraction;
    bool inRange;
    bool inside;
};

__attribute__((target("avx2"))) inline FourPlaces placeFour(const double* phases, int last) noexcept
{
    const auto phase = _mm256_loadu_pd(phases);
    const auto pos = _mm256_mul_pd(phase, _mm256_set1_pd((double) last));
    const auto index = _mm256_cvttpd_epi32(pos);
    const auto range = _mm_set1_epi32(last - 3);
    const auto inside = _mm_cmpeq_epi32(_mm_max_epu32(_mm_sub_epi32(index, _mm_set1_epi32(1)), range), range);
    const auto inRange = _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(phase, _mm256_setzero_pd(), _CMP_GE_OQ),
                                                          _mm256_cmp_pd(phase, _mm256_set1_pd(1.0), _CMP_LT_OQ)))
                         == 15;
    return { index, _mm256_cvtpd_ps(_mm256_sub_pd(pos, _mm256_cvtepi32_pd(index))), inRange,
             inRange && _mm_movemask_ps(_mm_castsi128_ps(inside)) == 15 };
}

// The four points of a sample at index i (0 <= i <= last), the ends clamped as readOne clamps them.
inline __m128 pointsNearEnds(const float* table, int i, int last) noexcept
{
    if ((unsigned) (i - 1) <= (unsigned) (last - 3))
        return _mm_loadu_ps(table + i - 1);
    return _mm_setr_ps(table[std::max(i, 1) - 1], table[i], table[std::min(i + 1, last)], table[std::min(i + 2, last)]);
}

// The four points of sample s in the low half, those of sample s + 4 in the high half; only
// groups that reach an end of the table take the clamped form.
template <bool NearEnds>
__attribute__((target("avx2"))) inline __m256 loadPair(const float* table, const int* index, int s, int last) noexcept
{
    if constexpr (NearEnds)
        return _mm256_set_m128(pointsNearEnds(table, index[s + 4], last), pointsNearEnds(table, index[s], last));
    else
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(table + index[s] - 1)), _mm_loadu_ps(table + index[s + 4] - 1),
                                    1);
}

// Eight samples of every channel from their indices: sample s and s + 4 in the two halves of a
// register, and one transpose in both halves gives each point for all eight samples.
template <bool NearEnds, int NumSources, typename Sink>
__attribute__((target("avx2"))) inline void readGroup(const float* const* sources, const int* index, __m256 t, int last, int k,
                                                     const Sink& sink) noexcept
{
    for (int c = 0; c < NumSources; ++c)
    {
        const auto* table = sources[c];
        const auto r0 = loadPair<NearEnds>(table, index, 0, last), r1 = loadPair<NearEnds>(table, index, 1, last);
        const auto r2 = loadPair<NearEnds>(table, index, 2, last), r3 = loadPair<NearEnds>(table, index, 3, last);
        const auto low01 = _mm256_unpacklo_ps(r0, r1), high01 = _mm256_unpackhi_ps(r0, r1);
        const auto low23 = _mm256_unpacklo_ps(r2, r3), high23 = _mm256_unpackhi_ps(r2, r3);
        sink.eight(c, k,
                   cubic(_mm256_shuffle_ps(low01, low23, _MM_SHUFFLE(1, 0, 1, 0)), _mm256_shuffle_ps(low01, low23, _MM_SHUFFLE(3, 2, 3, 2)),
                         _mm256_shuffle_ps(high01, high23, _MM_SHUFFLE(1, 0, 1, 0)), _mm256_shuffle_ps(high01, high23, _MM_SHUFFLE(3, 2, 3, 2)),
                         t));
    }
}

// Samples [k, k + 8) of one or two table channels: the places are worked out once for all
// channels; a group with a phase outside [0, 1) goes to sink.one.
template <int NumSources, typename Sink>
__attribute__((target("avx2"))) inline void readEightAt(const float* const* sources, int last, const double* phases, int k,
                                                       const Sink& sink) noexcept
{
    const auto a = placeFour(phases + k, last);
    const auto b = placeFour(phases + k + 4, last);
    if (! a.inRange || ! b.inRange)
    {
        readSingly<NumSources>(sources, last, phases, k, k + 8, sink);
        return;
    }

    alignas(16) int index[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), a.index);
    _mm_store_si128(reinterpret_cast<__m128i*>(index + 4), b.index);
    const auto t = _mm256_set_m128(b.fraction, a.fraction);

    // A high note wraps round its table every few groups: those groups stay in vectors too.
    if (a.inside && b.inside)
        readGroup<false, NumSources>(sources, index, t, last, k, sink);
    else
        readGroup<true, NumSources>(sources, index, t, last, k, sink);
}

// Eight samples at a time from sample k on; returns where it stopped.
template <int NumSources, typename Sink>
__attribute__((target("avx2"))) int readEight(const float* const* sources, int last, const double* phases, int k, int numSamples,
                                             const Sink& sink) noexcept
{
    for (; k + 7 < numSamples; k += 8)
        readEightAt<NumSources>(sources, last, phases, k, sink);
    return k;
}

// AVX-512 brings fused multiply-adds, which GCC would otherwise form from the products and sums
// below: every path must round as cubic() does.
#if defined(__clang__)
 #define KESH_TABLE_AVX512 __attribute__((target("avx512f,avx2")))
#else
 #define KESH_TABLE_AVX512 __attribute__((target("avx512f,avx2"), optimize("fp-contract=off")))
#endif

// GCC's own AVX-512 conversions start from a deliberately undefined register, which it then warns
// about wherever they are inlined.
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// cubic() in sixteen lanes.
KESH_TABLE_AVX512 inline __m512 cubic(__m512 p0, __m512 p1, __m512 p2, __m512 p3, __m512 t) noexcept
{
    const auto two = _mm512_set1_ps(2.0f);
    const auto linear = _mm512_add_ps(_mm512_mul_ps(two, p1), _mm512_mul_ps(_mm512_sub_ps(p2, p0), t));
    const auto squareTerm = _mm512_sub_ps(
        _mm512_add_ps(_mm512_sub_ps(_mm512_mul_ps(two, p0), _mm512_mul_ps(_mm512_set1_ps(5.0f), p1)), _mm512_mul_ps(_mm512_set1_ps(4.0f), p2)),
        p3);
    const auto cubeTerm = _mm512_add_ps(_mm512_sub_ps(p3, p0), _mm512_mul_ps(_mm512_set1_ps(3.0f), _mm512_sub_ps(p1, p2)));
    const auto sum = _mm512_add_ps(_mm512_add_ps(linear, _mm512_mul_ps(_mm512_mul_ps(squareTerm, t), t)),
                                   _mm512_mul_ps(_mm512_mul_ps(_mm512_mul_ps(cubeTerm, t), t), t));
    return _mm512_mul_ps(_mm512_set1_ps(0.5f), sum);
}

// Eight samples' places in one go: the indices, the fractions, and whether all eight lie inside
// (with their phases in [0, 1)).
struct EightPlaces
{
    __m256i index;
    __m256 fraction;
    bool inside;
};

KESH_TABLE_AVX512 inline EightPlaces placeEight(const double* phases, int last) noexcept
{
    const auto phase = _mm512_loadu_pd(phases);
    const auto pos = _mm512_mul_pd(phase, _mm512_set1_pd((double) last));
    const auto index = _mm512_cvttpd_epi32(pos);
    const auto inRange = (_mm512_cmp_pd_mask(phase, _mm512_setzero_pd(), _CMP_GE_OQ) & _mm512_cmp_pd_mask(phase, _mm512_set1_pd(1.0), _CMP_LT_OQ))
                         == 0xFF;
    const auto range = _mm256_set1_epi32(last - 3);
    const auto inside = _mm256_cmpeq_epi32(_mm256_max_epu32(_mm256_sub_epi32(index, _mm256_set1_epi32(1)), range), range);
    return { index, _mm512_cvtpd_ps(_mm512_sub_pd(pos, _mm512_cvtepi32_pd(index))),
             inRange && _mm256_movemask_ps(_mm256_castsi256_ps(inside)) == 0xFF };
}

// The four points of samples s, s + 4, s + 8 and s + 12, one sample in each quarter.
KESH_TABLE_AVX512 inline __m512 loadQuad(const float* table, const int* index, int s) noexcept
{
    auto r = _mm512_castps128_ps512(_mm_loadu_ps(table + index[s]));
    r = _mm512_insertf32x4(r, _mm_loadu_ps(table + index[s + 4]), 1);
    r = _mm512_insertf32x4(r, _mm_loadu_ps(table + index[s + 8]), 2);
    return _mm512_insertf32x4(r, _mm_loadu_ps(table + index[s + 12]), 3);
}

// Sixteen samples at a time where every sample of a group lies inside the table; a group that
// does not is read eight at a time. Returns how many samples it read.
template <int NumSources, typename Sink>
KESH_TABLE_AVX512 int readSixteen(const float* const* sources, int last, const double* phases, int numSamples, const Sink& sink) noexcept
{
    int k = 0;
    for (; k + 15 < numSamples; k += 16)
    {
        const auto a = placeEight(phases + k, last);
        const auto b = placeEight(phases + k + 8, last);
        if (! a.inside || ! b.inside)
        {
            readEightAt<NumSources>(sources, last, phases, k, sink);
            readEightAt<NumSources>(sources, last, phases, k + 8, sink);
            continue;
        }

        alignas(32) int index[16];
        _mm256_store_si256(reinterpret_cast<__m256i*>(index), _mm256_sub_epi32(a.index, _mm256_set1_epi32(1)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(index + 8), _mm256_sub_epi32(b.index, _mm256_set1_epi32(1)));
        const auto t = _mm512_castpd_ps(_mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_castps_pd(a.fraction)), _mm256_castps_pd(b.fraction), 1));

        // A sample's four points are adjacent: one load each, four samples to a register, and one
        // transpose in every quarter gives each point for all sixteen samples, in order.
        for (int c = 0; c < NumSources; ++c)
        {
            const auto* table = sources[c];
            const auto r0 = loadQuad(table, index, 0), r1 = loadQuad(table, index, 1);
            const auto r2 = loadQuad(table, index, 2), r3 = loadQuad(table, index, 3);
            const auto low01 = _mm512_unpacklo_ps(r0, r1), high01 = _mm512_unpackhi_ps(r0, r1);
            const auto low23 = _mm512_unpacklo_ps(r2, r3), high23 = _mm512_unpackhi_ps(r2, r3);
            sink.sixteen(c, k,
                         cubic(_mm512_shuffle_ps(low01, low23, _MM_SHUFFLE(1, 0, 1, 0)), _mm512_shuffle_ps(low01, low23, _MM_SHUFFLE(3, 2, 3, 2)),
                               _mm512_shuffle_ps(high01, high23, _MM_SHUFFLE(1, 0, 1, 0)),
                               _mm512_shuffle_ps(high01, high23, _MM_SHUFFLE(3, 2, 3, 2)), t));
        }
    }
    return k;
}
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC diagnostic pop
#endif
#endif

// Reads one or two channels of a table (each a plain run of samples) at the phase list and hands
// each result to the sink, channel by channel: eight samples at a time where the machine can
// (sink.eight), then four (sink.four), or one (sink.one). Each lane computes exactly what cubic()
// computes.
template <int NumSources, typename Sink>
void readChannels(const float* const* sources, int length, const double* phases, int numSamples, const Sink& sink) noexcept
{
    const auto last = length - 1;
    int k = 0;

#if KESH_TABLE_AVX2
    if (last >= 3 && hasAvx512())
        k = readSixteen<NumSources>(sources, last, phases, numSamples, sink);
    if (last >= 3 && hasAvx2())
        k = readEight<NumSources>(sources, last, phases, k, numSamples, sink);
#endif

#if defined(__SSE2__)
    // (A table of fewer than four samples has no inside.)
    for (; last >= 3 && k + 3 < numSamples; k += 4)
    {
        const auto a = placeTwo(phases + k, last);
        const auto b = placeTwo(phases + k + 2, last);
        if (! a.inside || ! b.inside)
        {
            readSingly<NumSources>(sources, last, phases, k, k + 4, sink);
            continue;
        }

        const auto t = _mm_movelh_ps(a.fraction, b.fraction);
        for (int c = 0; c < NumSources; ++c)
        {
            const auto* table = sources[c];
            auto p0 = _mm_loadu_ps(table + a.i0 - 1);
            auto p1 = _mm_loadu_ps(table + a.i1 - 1);
            auto p2 = _mm_loadu_ps(table + b.i0 - 1);
            auto p3 = _mm_loadu_ps(table + b.i1 - 1);
            _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
            sink.four(c, k, cubic(p0, p1, p2, p3, t));
        }
    }
#endif

    readSingly<NumSources>(sources, last, phases, k, numSamples, sink);
}

// Writes table channel c into destination channel c.
struct Store
{
    float* const* out;

    void one(int c, int k, float v) const noexcept { out[c][k] = v; }
#if defined(__SSE2__)
    void four(int c, int k, __m128 v) const noexcept { _mm_storeu_ps(out[c] + k, v); }
#endif
#if KESH_TABLE_AVX2
    __attribute__((target("avx2"))) void eight(int c, int k, __m256 v) const noexcept { _mm256_storeu_ps(out[c] + k, v); }
    KESH_TABLE_AVX512 void sixteen(int c, int k, __m512 v) const noexcept { _mm512_storeu_ps(out[c] + k, v); }
#endif
};

// Adds (value x channel gain) x gain to a stereo destination, the products in the order a pan of
// the read samples and a scaled add of them would form them. A one-channel table feeds both
// destination channels, a two-channel one each its own.
template <int NumSources>
struct AddPanned
{
    float* left;
    float* right;
    float leftGain, rightGain, gain;

    void one(int c, int k, float v) const noexcept
    {
        if (NumSources == 1 || c == 0)
            left[k] += (v * leftGain) * gain;
        if (NumSources == 1 || c == 1)
            right[k] += (v * rightGain) * gain;
    }
#if defined(__SSE2__)
    static void addInto(float* out, __m128 v, float channelGain, float scale) noexcept
    {
        _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_mul_ps(_mm_mul_ps(v, _mm_set1_ps(channelGain)), _mm_set1_ps(scale))));
    }

    void four(int c, int k, __m128 v) const noexcept
    {
        if (NumSources == 1 || c == 0)
            addInto(left + k, v, leftGain, gain);
        if (NumSources == 1 || c == 1)
            addInto(right + k, v, rightGain, gain);
    }
#endif
#if KESH_TABLE_AVX2
    __attribute__((target("avx2"))) static void addInto(float* out, __m256 v, float channelGain, float scale) noexcept
    {
        _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), _mm256_mul_ps(_mm256_mul_ps(v, _mm256_set1_ps(channelGain)),
                                                                                 _mm256_set1_ps(scale))));
    }

    __attribute__((target("avx2"))) void eight(int c, int k, __m256 v) const noexcept
    {
        if (NumSources == 1 || c == 0)
            addInto(left + k, v, leftGain, gain);
        if (NumSources == 1 || c == 1)
            addInto(right + k, v, rightGain, gain);
    }

    KESH_TABLE_AVX512 static void addInto(float* out, __m512 v, float channelGain, float scale) noexcept
    {
        _mm512_storeu_ps(out, _mm512_add_ps(_mm512_loadu_ps(out), _mm512_mul_ps(_mm512_mul_ps(v, _mm512_set1_ps(channelGain)),
                                                                                 _mm512_set1_ps(scale))));
    }

    KESH_TABLE_AVX512 void sixteen(int c, int k, __m512 v) const noexcept
    {
        if (NumSources == 1 || c == 0)
            addInto(left + k, v, leftGain, gain);
        if (NumSources == 1 || c == 1)
            addInto(right + k, v, rightGain, gain);
    }
#endif
};

#if KESH_TABLE_AVX2
// Four phases at a time, each from the start phase and its own whole number of steps, so that no
// phase waits on the one before it.
__attribute__((target("avx2"))) void fillPhasesWide(double& phase, double step, double* list, int numSamples) noexcept
{
    const auto start = _mm256_set1_pd(phase), steps = _mm256_set1_pd(step), four = _mm256_set1_pd(4.0);
    auto index = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0);
    int k = 0;
    for (; k + 3 < numSamples; k += 4)
    {
        const auto x = _mm256_add_pd(start, _mm256_mul_pd(index, steps));
        _mm256_storeu_pd(list + k, _mm256_sub_pd(x, _mm256_floor_pd(x)));
        index = _mm256_add_pd(index, four);
    }
    const auto wrapped = [&](int count) noexcept {
        const auto x = phase + (double) count * step;
        return x - std::floor(x);
    };
    for (; k < numSamples; ++k)
        list[k] = wrapped(k);
    phase = wrapped(numSamples);
}
#endif
} // namespace

void fillPhases(double& phase, double step, double* list, int numSamples) noexcept
{
#if KESH_TABLE_AVX2
    if (hasAvx2())
    {
        fillPhasesWide(phase, step, list, numSamples);
        return;
    }
#endif
    for (int k = 0; k < numSamples; ++k)
    {
        list[k] = phase;
        phase = advancePhase(phase, step);
    }
}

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
        const float* sources[2] = { table.getReadPointer(0), table.getNumChannels() > 1 ? table.getReadPointer(1) : nullptr };

        if (table.getNumChannels() == 2 && dest.getNumChannels() == 2)
        {
            readChannels<2>(sources, length, phases, numSamples, Store { dest.getArrayOfWritePointers() });
            return;
        }

        if (table.getNumChannels() == 1 && dest.getNumChannels() >= 1)
        {
            // Every channel reads the one table channel: read it once.
            readChannels<1>(sources, length, phases, numSamples, Store { dest.getArrayOfWritePointers() });
            for (int c = 1; c < dest.getNumChannels(); ++c)
                juce::FloatVectorOperations::copy(dest.getWritePointer(c), dest.getReadPointer(0), numSamples);
            return;
        }
    }

    readTable(static_cast<const juce::AudioBuffer<float>&>(table), phases, dest, numSamples);
}

bool addTableInto(const SubTable& table, const double* phases, juce::AudioBuffer<float>& dest, int numSamples, float leftGain,
                  float rightGain, float gain) noexcept
{
    const auto tableChannels = table.getNumChannels();
    numSamples = std::min(numSamples, dest.getNumSamples());
    if (dest.getNumChannels() != 2 || table.getNumSamples() <= 0 || tableChannels < 1 || tableChannels > 2)
        return false;

    if (numSamples > 0)
    {
        const float* sources[2] = { table.getReadPointer(0), table.getReadPointer(tableChannels - 1) };
        auto* left = dest.getWritePointer(0);
        auto* right = dest.getWritePointer(1);
        // The sink by value: its gains stay in registers while it writes through its pointers.
        if (tableChannels == 2)
            readChannels<2>(sources, table.getNumSamples(), phases, numSamples, AddPanned<2> { left, right, leftGain, rightGain, gain });
        else
            readChannels<1>(sources, table.getNumSamples(), phases, numSamples, AddPanned<1> { left, right, leftGain, rightGain, gain });
    }
    return true;
}

void limitVectorWidth(int bits) noexcept
{
#if KESH_TABLE_AVX2
    widthLimit.store(bits, std::memory_order_relaxed);
#else
    juce::ignoreUnused(bits);
#endif
}

bool useWideVectors() noexcept
{
#if KESH_TABLE_AVX2
    return hasAvx2();
#else
    return false;
#endif
}
} // namespace Kesh::Audio::WavetableSynth
