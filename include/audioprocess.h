#pragma once

#include "filter.h"

#include <cmath>
#include <cstdint>

namespace Veldrane::Kelmora
{

namespace Detail
{

// One non-finite sample would otherwise leave the channel outputting NaN for good. A
// non-finite value anywhere in a history reaches the newest output (through b0·x or a·y, and
// no later sum makes it finite again), so y1 alone tells which histories hold one.
inline Filter::FilterState finiteOrCleared(const Filter::FilterState& s)
{
    return std::isfinite(s.y1) ? s : Filter::FilterState{};
}

// Four single-precision lanes (GCC and Clang vector extension): each operation acts lane by
// lane exactly as the scalar one would.
typedef float Lanes __attribute__((vector_size(16)));

inline Lanes broadcast(float v)
{
    return Lanes{v, v, v, v};
}

// Four consecutive samples of one channel, in single precision.
template <typename SampleType> Lanes load4(const SampleType* p)
{
    return Lanes{float(p[0]), float(p[1]), float(p[2]), float(p[3])};
}

template <typename SampleType> void store4(SampleType* p, Lanes v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = SampleType(v[k]);
}

// The coefficients and the output factor, each in all four lanes.
struct PairCoefficients
{
    Lanes b0, b1, b2, b3, a1, a2, a3, gain;

    PairCoefficients(const Filter::FilterCoefficients& c, float g)
        : b0(broadcast(c.b0)), b1(broadcast(c.b1)), b2(broadcast(c.b2)), b3(broadcast(c.b3)),
          a1(broadcast(c.a1)), a2(broadcast(c.a2)), a3(broadcast(c.a3)), gain(broadcast(g))
    {
    }
};

// The recursive half of one frame for both channels (lanes 0 and 1): y = sum − a1·y1 − a2·y2
// − a3·y3, subtracted in this order.
inline Lanes recurse(Lanes sum, const PairCoefficients& k, Lanes& y1, Lanes& y2, Lanes& y3)
{
    Lanes y = sum - k.a1 * y1;
    y = y - k.a2 * y2;
    y = y - k.a3 * y3;
    y3 = y2;
    y2 = y1;
    y1 = y;
    return y;
}

// Two channels side by side. The feed-forward half of the difference equation,
// ((b0·x + b1·x1) + b2·x2) + b3·x3, needs no earlier output, so it is formed four frames per
// instruction; the recursion then runs both channels in the two low lanes of one vector (the
// other lanes stay zero). Each lane performs every single-precision product and sum of the
// plain difference equation, in its order, so each output is bit-identical; the histories
// stay in registers, and the lean recursion leaves the processor room to work ahead (on the
// next block's design, say). Each group of four frames reads both channels' inputs before
// writing an output, so channels may share one buffer.
template <typename SampleType>
void filterChannelPair(const SampleType* inA, const SampleType* inB, SampleType* outA,
                       SampleType* outB, const Filter::FilterCoefficients& c,
                       Filter::FilterState& stateA, Filter::FilterState& stateB, float g,
                       int32_t numSamples)
{
    const PairCoefficients k(c, g);
    const Lanes zero = {};
    // The last inputs so far, oldest first in lanes 1 to 3.
    Lanes pastA = {0, stateA.x3, stateA.x2, stateA.x1};
    Lanes pastB = {0, stateB.x3, stateB.x2, stateB.x1};
    Lanes y1 = {stateA.y1, stateB.y1, 0, 0}, y2 = {stateA.y2, stateB.y2, 0, 0},
          y3 = {stateA.y3, stateB.y3, 0, 0};
    const auto feedForward = [&k](Lanes past, Lanes x)
    {
        // The inputs one, two and three frames back, from the last and the new four.
        const Lanes edge = __builtin_shufflevector(past, x, 3, 3, 4, 4);
        const Lanes x1 = __builtin_shufflevector(edge, x, 0, 2, 5, 6);
        const Lanes x2 = __builtin_shufflevector(past, x, 2, 3, 4, 5);
        const Lanes x3 = __builtin_shufflevector(past, edge, 1, 2, 4, 6);
        Lanes sum = k.b0 * x + k.b1 * x1;
        sum = sum + k.b2 * x2;
        return sum + k.b3 * x3;
    };
    int32_t i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        const Lanes xA = load4(inA + i), xB = load4(inB + i);
        const Lanes sumA = feedForward(pastA, xA), sumB = feedForward(pastB, xB);
        pastA = xA;
        pastB = xB;
        const Lanes early = __builtin_shufflevector(sumA, sumB, 0, 4, 1, 5);
        const Lanes late = __builtin_shufflevector(sumA, sumB, 2, 6, 3, 7);
        const Lanes f0 = recurse(__builtin_shufflevector(early, zero, 0, 1, 4, 5), k, y1, y2, y3);
        const Lanes f1 = recurse(__builtin_shufflevector(early, zero, 2, 3, 4, 5), k, y1, y2, y3);
        const Lanes f2 = recurse(__builtin_shufflevector(late, zero, 0, 1, 4, 5), k, y1, y2, y3);
        const Lanes f3 = recurse(__builtin_shufflevector(late, zero, 2, 3, 4, 5), k, y1, y2, y3);
        const Lanes first = __builtin_shufflevector(f0, f1, 0, 4, 1, 5);
        const Lanes second = __builtin_shufflevector(f2, f3, 0, 4, 1, 5);
        store4(outA + i, k.gain * __builtin_shufflevector(first, second, 0, 1, 4, 5));
        store4(outB + i, k.gain * __builtin_shufflevector(first, second, 2, 3, 6, 7));
    }
    // The last three inputs of both channels as pairs, for the frames left over.
    const Lanes newest = __builtin_shufflevector(pastA, pastB, 2, 6, 3, 7);
    const Lanes oldest = __builtin_shufflevector(pastA, pastB, 1, 5, 0, 4);
    Lanes x1 = __builtin_shufflevector(newest, zero, 2, 3, 4, 5);
    Lanes x2 = __builtin_shufflevector(newest, zero, 0, 1, 4, 5);
    Lanes x3 = __builtin_shufflevector(oldest, zero, 0, 1, 4, 5);
    for (; i < numSamples; ++i)
    {
        const Lanes x = {float(inA[i]), float(inB[i]), 0, 0};
        Lanes sum = k.b0 * x + k.b1 * x1;
        sum = sum + k.b2 * x2;
        sum = sum + k.b3 * x3;
        x3 = x2;
        x2 = x1;
        x1 = x;
        const Lanes out = k.gain * recurse(sum, k, y1, y2, y3);
        outA[i] = SampleType(out[0]);
        outB[i] = SampleType(out[1]);
    }
    stateA = finiteOrCleared({x1[0], x2[0], x3[0], y1[0], y2[0], y3[0]});
    stateB = finiteOrCleared({x1[1], x2[1], x3[1], y1[1], y2[1], y3[1]});
}

} // namespace Detail

// Redesigns the filter if the rate or a knob changed, then filters every channel of the block
// and applies the output gain (4 x gain, so 0.25 is unity). `out[ch]` may be `in[ch]`.
// `filter.states` must hold at least `numChannels` histories. Real-time safe.
template <typename SampleType>
SampleType processAudio(SampleType** in, SampleType** out, Filter& filter, double sampleRate,
                        int32_t numChannels, int32_t numSamples, float low, float mid, float high,
                        float gain)
{
    designToneStack(filter.coefficients, sampleRate, low, mid, high);
    if (numChannels <= 0 || numSamples <= 0)
        return 0;

    // The coefficients are read field by field, straight from the design's stores.
    const Filter::FilterCoefficients& c = filter.coefficients;
    const float g = gain * 4.0f;
    int32_t ch = 0;
    for (; ch + 1 < numChannels; ch += 2)
        Detail::filterChannelPair(in[ch], in[ch + 1], out[ch], out[ch + 1], c, filter.states[ch],
                                  filter.states[ch + 1], g, numSamples);
    if (ch < numChannels)
    {
        // A channel without a partner runs in both lanes: the twin computes the same values
        // and writes them to the same place.
        Filter::FilterState twin = filter.states[ch];
        Detail::filterChannelPair(in[ch], in[ch], out[ch], out[ch], c, filter.states[ch], twin, g,
                                  numSamples);
    }
    return 0;
}

} // namespace Veldrane::Kelmora
