#pragma once

#include "filter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Veldrane::Kelmora
{

// The level below which a ringing filter counts as silent: -120 dB at the output with Gain at
// its top (a factor of 4), for the filter's output before the gain.
inline constexpr double kTailFloor = 1e-6 / 4;

// How long the tone stack rings on after a full-scale input stops, at `sampleRate`: the first
// sample from which the sum of the impulse response's magnitudes stays below kTailFloor, so
// that no input within -1..1 leaves more behind; the longest over a grid of settings. A few
// hundred thousand double-precision steps at 768 kHz: work for set-up, never for the audio
// thread.
inline int32_t toneStackTailSamples(double sampleRate, double c1 = ToneStack::kC1,
                                    double c2 = ToneStack::kC2, double c3 = ToneStack::kC3,
                                    double r1 = ToneStack::kR1, double r2 = ToneStack::kR2,
                                    double r3 = ToneStack::kR3, double r4 = ToneStack::kR4)
{
    // Measured within the rates a host may use, and scaled beyond them.
    const double measuredRate = std::clamp(std::isfinite(sampleRate) ? sampleRate : 1e3, 1e3, 2e6);
    if (measuredRate != sampleRate)
        return int32_t(std::min(2e9, toneStackTailSamples(measuredRate, c1, c2, c3, r1, r2, r3,
                                                          r4) * (std::fabs(sampleRate) / measuredRate)));
    // Far below the floor for this long, a decay of real poles does not come back.
    const int64_t quietRun = std::max<int64_t>(64, int64_t(sampleRate * 0.05));
    const auto impulse = [&](const ToneStack::BilinearDesign& d, auto visit)
    {
        History<double> h;
        int64_t lastLoud = 0;
        for (int64_t n = 0; n - lastLoud < quietRun; ++n)
        {
            const double x = n == 0 ? 1.0 : 0.0;
            const double y = d.b0 * x + d.b1 * h.x1 + d.b2 * h.x2 + d.b3 * h.x3 - d.a1 * h.y1 -
                             d.a2 * h.y2 - d.a3 * h.y3;
            h = {x, h.x1, h.x2, y, h.y1, h.y2};
            if (std::fabs(y) >= kTailFloor * 1e-6)
                lastLoud = n;
            visit(n, std::fabs(y));
        }
    };
    const double positions[] = {0.0, 0.5, 1.0};
    int64_t longest = 0;
    for (double l : positions)
        for (double m : positions)
            for (double t : positions)
            {
                const ToneStack::BilinearDesign d = ToneStack::bilinearDesign(
                    1.0 / sampleRate, l, m, t, c1, c2, c3, r1, r2, r3, r4);
                double total = 0;
                impulse(d, [&](int64_t, double v) { total += v; });
                double before = 0; // the sum of the magnitudes before sample n
                int64_t tail = 0;
                impulse(d,
                        [&](int64_t n, double v)
                        {
                            if (total - before >= kTailFloor)
                                tail = n + 1;
                            before += v;
                        });
                longest = std::max(longest, tail);
            }
    return int32_t(std::min<int64_t>(longest, INT32_MAX));
}

} // namespace Veldrane::Kelmora
