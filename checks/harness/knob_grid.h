#pragma once

#include "samplerates.h"

namespace Veldrane::Kelmora::Harness
{

using Veldrane::Kelmora::kStandardRates;

struct Knobs
{
    float low, mid, high;
};

// Visits every setting of a grid with `steps` steps per knob from 0 to 1, corners included.
template <typename Visit> void forEachSetting(int steps, Visit visit)
{
    for (int l = 0; l <= steps; ++l)
        for (int m = 0; m <= steps; ++m)
            for (int t = 0; t <= steps; ++t)
                visit(Knobs{float(l) / float(steps), float(m) / float(steps),
                            float(t) / float(steps)});
}

} // namespace Veldrane::Kelmora::Harness
