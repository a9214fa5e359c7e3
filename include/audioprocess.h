#pragma once

#include "filter.h"

#include <cmath>
#include <cstdint>

namespace Veldrane::Kelmora
{

namespace Detail
{

// Single-precision direct form I, in the fixed order of operations; returns y before the gain.
inline float toneStackStep(const Filter::FilterCoefficients& c, Filter::FilterState& s, float x)
{
    float y = c.b0 * x + c.b1 * s.x1;
    y = y + c.b2 * s.x2;
    y = y + c.b3 * s.x3;
    y = y - c.a1 * s.y1;
    y = y - c.a2 * s.y2;
    y = y - c.a3 * s.y3;
    s.x3 = s.x2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y3 = s.y2;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

// One non-finite sample would otherwise leave the channel outputting NaN for good.
inline void clearIfNotFinite(Filter::FilterState& s)
{
    if (!(std::isfinite(s.x1) && std::isfinite(s.x2) && std::isfinite(s.x3) &&
          std::isfinite(s.y1) && std::isfinite(s.y2) && std::isfinite(s.y3)))
        s = Filter::FilterState{};
}

template <typename SampleType>
void filterChannel(const SampleType* in, SampleType* out, const Filter::FilterCoefficients& c,
                   Filter::FilterState& state, float g, int32_t numSamples)
{
    Filter::FilterState s = state; // kept in registers through the block
    for (int32_t i = 0; i < numSamples; ++i)
        out[i] = SampleType(g * toneStackStep(c, s, float(in[i])));
    state = s;
}

// Two channels in the two low lanes of one vector (the other lanes stay zero). Each lane runs
// the same single-precision operations in the same order as toneStackStep, so every output is
// bit-identical, while one instruction serves both channels and the twelve history values fit
// in six registers through the block. Both inputs of a frame are read before either output is
// written, so channels that share one buffer stay correct.
typedef float Lanes __attribute__((vector_size(16)));

template <typename SampleType>
void filterChannelPair(const SampleType* inA, const SampleType* inB, SampleType* outA,
                       SampleType* outB, const Filter::FilterCoefficients& c,
                       Filter::FilterState& stateA, Filter::FilterState& stateB, float g,
                       int32_t numSamples)
{
    const Lanes b0 = {c.b0, c.b0, c.b0, c.b0}, b1 = {c.b1, c.b1, c.b1, c.b1},
                b2 = {c.b2, c.b2, c.b2, c.b2}, b3 = {c.b3, c.b3, c.b3, c.b3},
                a1 = {c.a1, c.a1, c.a1, c.a1}, a2 = {c.a2, c.a2, c.a2, c.a2},
                a3 = {c.a3, c.a3, c.a3, c.a3}, gain = {g, g, g, g};
    Lanes x1 = {stateA.x1, stateB.x1, 0, 0}, x2 = {stateA.x2, stateB.x2, 0, 0},
          x3 = {stateA.x3, stateB.x3, 0, 0}, y1 = {stateA.y1, stateB.y1, 0, 0},
          y2 = {stateA.y2, stateB.y2, 0, 0}, y3 = {stateA.y3, stateB.y3, 0, 0};
    for (int32_t i = 0; i < numSamples; ++i)
    {
        const Lanes x = {float(inA[i]), float(inB[i]), 0, 0};
        Lanes y = b0 * x + b1 * x1;
        y = y + b2 * x2;
        y = y + b3 * x3;
        y = y - a1 * y1;
        y = y - a2 * y2;
        y = y - a3 * y3;
        x3 = x2;
        x2 = x1;
        x1 = x;
        y3 = y2;
        y2 = y1;
        y1 = y;
        const Lanes out = gain * y;
        outA[i] = SampleType(out[0]);
        outB[i] = SampleType(out[1]);
    }
    stateA = {x1[0], x2[0], x3[0], y1[0], y2[0], y3[0]};
    stateB = {x1[1], x2[1], x3[1], y1[1], y2[1], y3[1]};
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

    const float g = gain * 4.0f;
    const Filter::FilterCoefficients c = filter.coefficients;
    int32_t ch = 0;
    for (; ch + 1 < numChannels; ch += 2)
        Detail::filterChannelPair(in[ch], in[ch + 1], out[ch], out[ch + 1], c, filter.states[ch],
                                  filter.states[ch + 1], g, numSamples);
    if (ch < numChannels)
        Detail::filterChannel(in[ch], out[ch], c, filter.states[ch], g, numSamples);

    for (ch = 0; ch < numChannels; ++ch)
        Detail::clearIfNotFinite(filter.states[ch]);
    return 0;
}

} // namespace Veldrane::Kelmora
