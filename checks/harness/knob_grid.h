#pragma once

namespace Veldrane::Kelmora::Harness
{

// The sample rates hosts offer, from telephony to eight times 96 kHz.
inline constexpr double kStandardRates[] = {8000,   11025,  16000,  22050,  32000,
                                            44100,  48000,  88200,  96000,  176400,
                                            192000, 352800, 384000, 705600, 768000};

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
