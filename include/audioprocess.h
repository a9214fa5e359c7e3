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

// Two channels side by side: their recursions are independent, so interleaving them hides
// each one's latency without changing a single operation of either. Both inputs of a frame
// are read before either output is written, so channels that share one buffer stay correct.
template <typename SampleType>
void filterChannelPair(const SampleType* inA, const SampleType* inB, SampleType* outA,
                       SampleType* outB, const Filter::FilterCoefficients& c,
                       Filter::FilterState& stateA, Filter::FilterState& stateB, float g,
                       int32_t numSamples)
{
    Filter::FilterState a = stateA, b = stateB;
    for (int32_t i = 0; i < numSamples; ++i)
    {
        const float xa = float(inA[i]);
        const float xb = float(inB[i]);
        const float ya = toneStackStep(c, a, xa);
        const float yb = toneStackStep(c, b, xb);
        outA[i] = SampleType(g * ya);
        outB[i] = SampleType(g * yb);
    }
    stateA = a;
    stateB = b;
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
