#pragma once

#include "channelfilter.h"
#include "filter.h"

#include <cstdint>

namespace Veldrane::Kelmora::Detail
{

// Two channels, A and B, filtered side by side in four single-precision lanes (GCC and Clang
// vector extension; each operation acts lane by lane exactly as the scalar one would). The
// feed-forward half of the difference equation needs no earlier output, so it is formed four
// frames per instruction, one vector per channel; the recursion then runs both channels in
// the two low lanes of one vector per frame. With n the first of a group of four frames:
//
//   x      inputs of one channel         [ x(n)     x(n+1)   x(n+2)   x(n+3)   ]
//   past   the group before, kept        [ -        x(n-3)   x(n-2)   x(n-1)   ]
//   xk     inputs k frames back          [ x(n-k)   x(n+1-k) x(n+2-k) x(n+3-k) ]
//   sA     feed-forward sums of A (so B) [ sA(n)    sA(n+1)  sA(n+2)  sA(n+3)  ]
//   early  sums of the first two frames  [ sA(n)    sB(n)    sA(n+1)  sB(n+1)  ]
//   late   sums of the last two frames   [ sA(n+2)  sB(n+2)  sA(n+3)  sB(n+3)  ]
//   f0..f3 recursion of frame n+k        [ yA(n+k)  yB(n+k)  0        0        ]
//   out    outputs of one channel        [ yA(n)    yA(n+1)  yA(n+2)  yA(n+3)  ]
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

// The inputs one, two and three frames back of the four frames `x`, from `x` and the group
// before it. x1 and x3 are taken through [x(n-1) x(n-1) x(n) x(n)], two shuffles the SSE
// instruction set does in one each, where a sliding window would take more.
struct FramesBack
{
    Lanes x1, x2, x3;

    FramesBack(Lanes past, Lanes x)
    {
        const Lanes edge = __builtin_shufflevector(past, x, 3, 3, 4, 4);
        x1 = __builtin_shufflevector(edge, x, 0, 2, 5, 6);
        x2 = __builtin_shufflevector(past, x, 2, 3, 4, 5);
        x3 = __builtin_shufflevector(past, edge, 1, 2, 4, 6);
    }
};

// [a0 b0 a1 b1]: the first two frames of two channels, frame by frame.
inline Lanes interleaveLow(Lanes a, Lanes b)
{
    return __builtin_shufflevector(a, b, 0, 4, 1, 5);
}

// [a2 b2 a3 b3]: the last two frames of two channels, frame by frame.
inline Lanes interleaveHigh(Lanes a, Lanes b)
{
    return __builtin_shufflevector(a, b, 2, 6, 3, 7);
}

// [v0 v1 0 0] and [v2 v3 0 0]: one half of `v` in the recursion's two lanes.
inline Lanes lowHalf(Lanes v)
{
    return __builtin_shufflevector(v, Lanes{}, 0, 1, 4, 5);
}

inline Lanes highHalf(Lanes v)
{
    return __builtin_shufflevector(v, Lanes{}, 2, 3, 4, 5);
}

// [a0 a1 b0 b1] and [a2 a3 b2 b3]: the low or the high halves of two vectors, joined.
inline Lanes lowHalves(Lanes a, Lanes b)
{
    return __builtin_shufflevector(a, b, 0, 1, 4, 5);
}

inline Lanes highHalves(Lanes a, Lanes b)
{
    return __builtin_shufflevector(a, b, 2, 3, 6, 7);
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

    // ((b0·x + b1·x1) + b2·x2) + b3·x3, in this order.
    Lanes feedForward(Lanes x, Lanes x1, Lanes x2, Lanes x3) const
    {
        Lanes sum = b0 * x + b1 * x1;
        sum = sum + b2 * x2;
        return sum + b3 * x3;
    }

    // The recursive half of one frame for both channels: y = sum − a1·y1 − a2·y2 − a3·y3,
    // subtracted in this order.
    Lanes recurse(Lanes sum, Lanes& y1, Lanes& y2, Lanes& y3) const
    {
        Lanes y = sum - a1 * y1;
        y = y - a2 * y2;
        y = y - a3 * y3;
        y3 = y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Each lane performs every single-precision product and sum of the plain difference equation,
// in its order, so each output is bit-identical to it; the histories stay in registers, and
// the lean recursion leaves the processor room to work ahead (on the next block's design,
// say). Each group of four frames reads both channels' inputs before writing an output, so
// the channels may share one buffer.
template <typename SampleType>
void filterChannelPair(const SampleType* inA, const SampleType* inB, SampleType* outA,
                       SampleType* outB, const Filter::FilterCoefficients& c,
                       History<float>& stateA, History<float>& stateB, float g, int32_t numSamples)
{
    const PairCoefficients k(c, g);
    Lanes pastA = {0, stateA.x3, stateA.x2, stateA.x1};
    Lanes pastB = {0, stateB.x3, stateB.x2, stateB.x1};
    Lanes y1 = {stateA.y1, stateB.y1, 0, 0}, y2 = {stateA.y2, stateB.y2, 0, 0},
          y3 = {stateA.y3, stateB.y3, 0, 0};
    const auto feedForward = [&k](Lanes past, Lanes x)
    {
        const FramesBack back(past, x);
        return k.feedForward(x, back.x1, back.x2, back.x3);
    };
    int32_t i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        const Lanes xA = load4(inA + i), xB = load4(inB + i);
        const Lanes sumA = feedForward(pastA, xA), sumB = feedForward(pastB, xB);
        pastA = xA;
        pastB = xB;
        const Lanes early = interleaveLow(sumA, sumB), late = interleaveHigh(sumA, sumB);
        const Lanes f0 = k.recurse(lowHalf(early), y1, y2, y3);
        const Lanes f1 = k.recurse(highHalf(early), y1, y2, y3);
        const Lanes f2 = k.recurse(lowHalf(late), y1, y2, y3);
        const Lanes f3 = k.recurse(highHalf(late), y1, y2, y3);
        // [yA(n) yA(n+1) yB(n) yB(n+1)] and the same for the last two frames.
        const Lanes first = interleaveLow(f0, f1), second = interleaveLow(f2, f3);
        store4(outA + i, k.gain * lowHalves(first, second));
        store4(outB + i, k.gain * highHalves(first, second));
    }
    // The frames left over, one at a time, both channels in the recursion's two lanes.
    const Lanes newest = interleaveHigh(pastA, pastB);
    Lanes x1 = highHalf(newest);
    Lanes x2 = lowHalf(newest);
    Lanes x3 = highHalf(interleaveLow(pastA, pastB));
    for (; i < numSamples; ++i)
    {
        const Lanes x = {float(inA[i]), float(inB[i]), 0, 0};
        const Lanes sum = k.feedForward(x, x1, x2, x3);
        x3 = x2;
        x2 = x1;
        x1 = x;
        const Lanes out = k.gain * k.recurse(sum, y1, y2, y3);
        outA[i] = SampleType(out[0]);
        outB[i] = SampleType(out[1]);
    }
    stateA = finiteOrCleared(History<float>{x1[0], x2[0], x3[0], y1[0], y2[0], y3[0]});
    stateB = finiteOrCleared(History<float>{x1[1], x2[1], x3[1], y1[1], y2[1], y3[1]});
}

// The single-precision design two channels at a time. A channel without a partner runs in
// both lanes: the twin computes the same values and writes them to the same place.
template <typename SampleType> struct SinglePrecisionPairs
{
    static constexpr bool kPairs = true;
    SampleType* const* in;
    SampleType* const* out;
    Filter::FilterState* states;
    const Filter::FilterCoefficients& design;
    float g;
    int32_t offset, numSamples;

    void pair(int32_t a, int32_t b)
    {
        filterChannelPair(in[a] + offset, in[b] + offset, out[a] + offset, out[b] + offset,
                          design, states[a], states[b], g, numSamples);
    }
    void one(int32_t ch)
    {
        History<float> twin = states[ch];
        filterChannelPair(in[ch] + offset, in[ch] + offset, out[ch] + offset, out[ch] + offset,
                          design, states[ch], twin, g, numSamples);
    }
};

} // namespace Veldrane::Kelmora::Detail
