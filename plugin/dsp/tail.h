#pragma once

#include "filter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Veldrane::Kelmora
{

// The level below which a ringing filter counts as silent: -120 dB at the output with Gain at
// its top (a factor of 4), for the filter's output before the gain.
inline constexpr double kTailFloor = 1e-6 / 4;

// How long the tone stack rings on after a full-scale input stops, at `sampleRate`: the first
// sample from which the sum of the impulse response's magnitudes stays below kTailFloor, so
// that no input within -1..1 leaves more behind; the longest over the ends of the three pots'
// travel (on a finer grid at 48 kHz the longest is there too: Low, Mid and High at the top).
// Some hundred thousand double-precision steps at 768 kHz: work for set-up, never for the
// audio thread.
inline int32_t toneStackTailSamples(double sampleRate, double c1 = ToneStack::kC1,
                                    double c2 = ToneStack::kC2, double c3 = ToneStack::kC3,
                                    double r1 = ToneStack::kR1, double r2 = ToneStack::kR2,
                                    double r3 = ToneStack::kR3, double r4 = ToneStack::kR4)
{
    if (!(sampleRate > 0))
        return 0;
    // Measured within the rates a host may use, and scaled beyond them.
    const double measuredRate = std::clamp(sampleRate, 1e3, 2e6);
    if (measuredRate != sampleRate)
        return int32_t(
            std::min(2e9, toneStackTailSamples(measuredRate, c1, c2, c3, r1, r2, r3, r4) *
                              (std::fabs(sampleRate) / measuredRate)));
    // Far below the floor for this long, a decay of real poles does not come back.
    const size_t quietRun = std::max<size_t>(64, size_t(sampleRate * 0.05));
    std::vector<double> magnitudes;
    int64_t longest = 0;
    for (double l : {0.0, 1.0})
        for (double m : {0.0, 1.0})
            for (double t : {0.0, 1.0})
            {
                const ToneStack::BilinearDesign d = ToneStack::bilinearDesign(
                    1.0 / sampleRate, l, m, t, c1, c2, c3, r1, r2, r3, r4);
                History<double> h;
                magnitudes.clear();
                for (size_t lastLoud = 0; magnitudes.size() - lastLoud < quietRun;)
                {
                    const double x = magnitudes.empty() ? 1.0 : 0.0;
                    const double y = d.b0 * x + d.b1 * h.x1 + d.b2 * h.x2 + d.b3 * h.x3 -
                                     d.a1 * h.y1 - d.a2 * h.y2 - d.a3 * h.y3;
                    h = {x, h.x1, h.x2, y, h.y1, h.y2};
                    if (std::fabs(y) >= kTailFloor * 1e-6)
                        lastLoud = magnitudes.size();
                    magnitudes.push_back(std::fabs(y));
                }
                double after = 0; // the sum of the magnitudes from sample n on
                size_t n = magnitudes.size();
                while (n > 0 && after + magnitudes[n - 1] < kTailFloor)
                    after += magnitudes[--n];
                longest = std::max(longest, int64_t(n));
            }
    return int32_t(std::min<int64_t>(longest, INT32_MAX));
}

// The longest tail of any voicing: a host asks for one tail, and the voicing may change
// while it plays.
inline int32_t longestToneStackTailSamples(double sampleRate)
{
    int32_t longest = 0;
    for (const Voicing& voicing : kVoicings)
    {
        const ToneStack::Components& p = voicing.parts;
        longest = std::max(longest, toneStackTailSamples(sampleRate, p.c1, p.c2, p.c3, p.r1, p.r2,
                                                         p.r3, p.r4));
    }
    return longest;
}

} // namespace Veldrane::Kelmora
