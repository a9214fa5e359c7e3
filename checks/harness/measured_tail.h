#pragma once

#include "tail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Veldrane::Kelmora::Harness
{

// The tail of a design measured by running it: its impulse response in double precision until
// it has stayed far below the floor for a twentieth of a second at `sampleRate` (a decay of
// real poles does not come back), then the first sample from which the magnitudes sum to less
// than kTailFloor. What rings on below 1e-6 of the floor is not counted. `magnitudes` is the
// caller's scratch, some megabytes at the highest rates.
inline int64_t measuredTailSamples(const ToneStack::BilinearDesign& d, double sampleRate,
                                   std::vector<double>& magnitudes)
{
    const size_t quietRun = std::max<size_t>(64, size_t(sampleRate * 0.05));
    History<double> h;
    magnitudes.clear();
    for (size_t lastLoud = 0; magnitudes.size() - lastLoud < quietRun;)
    {
        const double x = magnitudes.empty() ? 1.0 : 0.0;
        const double y = d.b0 * x + d.b1 * h.x1 + d.b2 * h.x2 + d.b3 * h.x3 - d.a1 * h.y1 -
                         d.a2 * h.y2 - d.a3 * h.y3;
        h = {x, h.x1, h.x2, y, h.y1, h.y2};
        if (std::fabs(y) >= kTailFloor * 1e-6)
            lastLoud = magnitudes.size();
        magnitudes.push_back(std::fabs(y));
    }
    double after = 0; // the sum of the magnitudes from sample n on
    size_t n = magnitudes.size();
    while (n > 0 && after + magnitudes[n - 1] < kTailFloor)
        after += magnitudes[--n];
    return int64_t(n);
}

// The same for the tone stack with these components and knobs.
inline int64_t measuredTailSamples(double sampleRate, const ToneStack::Components& p, double low,
                                   double mid, double high, std::vector<double>& magnitudes)
{
    return measuredTailSamples(ToneStack::bilinearDesign(1.0 / sampleRate, low, mid, high, p.c1,
                                                         p.c2, p.c3, p.r1, p.r2, p.r3, p.r4),
                               sampleRate, magnitudes);
}

} // namespace Veldrane::Kelmora::Harness
