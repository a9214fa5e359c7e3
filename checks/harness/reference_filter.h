#pragma once

#include "audioprocess.h"
#include "filter.h"

#include <cstdint>
#include <vector>

namespace Veldrane::Kelmora::Harness
{

// The tone stack's difference equation written out plainly, one channel after the other, in
// the precision of the coefficient set, as the yardstick for the optimised block filter.
template <typename SampleType, typename Real>
void referenceProcess(const std::vector<std::vector<SampleType>>& in,
                      std::vector<std::vector<SampleType>>& out, const CoefficientSet<Real>& c,
                      std::vector<History<Real>>& states, float gain)
{
    const Real g = Real(gain * 4.0f);
    for (size_t ch = 0; ch < in.size(); ++ch)
    {
        History<Real>& s = states[ch];
        for (size_t i = 0; i < in[ch].size(); ++i)
        {
            const Real x = Real(in[ch][i]);
            Real y = c.b0 * x;
            Real t = c.b1 * s.x1;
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
            const Real scaled = g * y;
            out[ch][i] = SampleType(scaled);
            s = {x, s.x1, s.x2, y, s.y1, s.y2};
        }
    }
}

// Filters `input` on its own, as a fresh processor's first blocks would.
inline std::vector<float> filteredAlone(std::vector<float> input, double rate = 44100,
                                        float low = 0.5f, float mid = 0.5f, float high = 0.5f,
                                        float gain = 0.25f, const Voicing& voicing = kVoicings[0],
                                        Response response = Response::Classic)
{
    Filter filter;
    filter.states.resize(1);
    float* p[] = {input.data()};
    processAudio<float>(p, p, filter, rate, 1, static_cast<int32_t>(input.size()), low, mid, high,
                        gain, voicing, response);
    return input;
}

} // namespace Veldrane::Kelmora::Harness
