#pragma once

#include "filter.h"

#include <cstdint>

namespace RumbletBench
{

// The obvious way to write the difference equation: one channel after the other, the history
// read from and written back to the filter's states every sample. The yardstick for the block
// filter; the same operations in the same order, so the same output.
template <typename SampleType>
void plainFilter(SampleType** in, SampleType** out, Veldrane::Kelmora::Filter& filter,
                 double sampleRate, int32_t numChannels, int32_t numSamples, float low, float mid,
                 float high, float gain)
{
    using Veldrane::Kelmora::Filter;
    designToneStack(filter.coefficients, sampleRate, low, mid, high);
    const Filter::FilterCoefficients& c = filter.coefficients;
    const float g = gain * 4.0f;
    for (int32_t ch = 0; ch < numChannels; ++ch)
    {
        Filter::FilterState& s = filter.states[ch];
        for (int32_t i = 0; i < numSamples; ++i)
        {
            const float x = float(in[ch][i]);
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
            out[ch][i] = SampleType(g * y);
        }
    }
}

} // namespace RumbletBench
