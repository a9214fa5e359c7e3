/*
 * Runs a third-order recursive filter one sample at a time over each channel. It reads three past
 * inputs and outputs from per-channel state and writes scaled output in the sample type.
 */
#pragma once

#include "filter.h"

#include <vector>

namespace Veldrane::Kelmora::Testing
{

// The tone stack's difference equation written out plainly, one channel after the other, as
// the yardstick for the optimised block filter.
template <typename SampleType>
void referenceProcess(const std::vector<std::vector<SampleType>>& in,
                      std::vector<std::vector<SampleType>>& out,
                      const Filter::FilterCoefficients& c, std::vector<Filter::FilterState>& states,
                      float gain)
{
    // The gain is multiplied by four before use; for example, gain 0.25 gives g = 1 and leaves y
    // unchanged.
    const float g = gain * 4.0f;
    for (size_t ch = 0; ch < in.size(); ++ch)
    {
        // states needs one entry per input channel and out must match in's shape; nothing here
        // resizes them.
        Filter::FilterState& s = states[ch];
        for (size_t i = 0; i < in[ch].size(); ++i)
        {
            const float x = float(in[ch][i]);
            // Each product goes through t and is summed in a fixed order, b0 to b3 first, then a1
            // to a3 subtracted, so float rounding follows one sequence.
            float y = c.b0 * x;
            float t = c.b1 * s.x1;
            y = y + t;
            t = c.b2 * s.x2;
            y = y + t;
            t = c.b3 * s.x3;
            y = y + t;
            t = c.a1 * s.y1;
            y = y - t;
            t = c.a2 * s.y2;
            y = y - t;
            t = c.a3 * s.y3;
            y = y - t;
            const float scaled = g * y;
            out[ch][i] = SampleType(scaled);
            // The state keeps y before scaling, so the gain never feeds back. The new x and y
            // enter the history beside the two older values of each.
            s = Filter::FilterState{x, s.x1, s.x2, y, s.y1, s.y2};
        }
    }
}

} // namespace Veldrane::Kelmora::Testing
