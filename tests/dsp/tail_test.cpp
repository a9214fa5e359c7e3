#include "knob_grid.h"
#include "measured_tail.h"
#include "tail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

// A grid of settings at one rate; coarser at the high rates, where each run is long.
struct GridCase
{
    double rate;
    int steps;
};

class TailOnGrid : public testing::TestWithParam<GridCase>
{
};

// Every setting of the grid, with every voicing: the bound of the setting's design is never
// shorter than its measured tail and at most 1% longer, and neither the voicing's longest tail
// nor the plug-in's is shorter than any of them.
TEST_P(TailOnGrid, BoundsEveryMeasuredTailClosely)
{
    const double rate = GetParam().rate;
    const int32_t longest = longestToneStackTailSamples(rate);
    std::vector<double> scratch;
    for (int v = 0; v < kVoicingCount; ++v)
    {
        const ToneStack::Components& parts = kVoicings[size_t(v)].parts;
        const int32_t voicing = voicingTailSamples(rate, parts);
        forEachSetting(
            GetParam().steps,
            [&](Knobs k)
            {
                const int64_t measured =
                    measuredTailSamples(rate, parts, k.low, k.mid, k.high, scratch);
                const int32_t bound = toneStackTailSamples(rate, parts, k.low, k.mid, k.high);
                SCOPED_TRACE(testing::Message() << "voicing " << v << ", " << k.low << "/" << k.mid
                                                << "/" << k.high << ", measured " << measured);
                EXPECT_GE(bound, measured);
                EXPECT_LE(bound, measured * 1.01 + 1);
                EXPECT_GE(voicing, measured);
                EXPECT_GE(longest, measured);
            });
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, TailOnGrid,
                         testing::Values(GridCase{8000, 4}, GridCase{44100, 4}, GridCase{48000, 4},
                                         GridCase{192000, 2}, GridCase{768000, 2}),
                         [](const testing::TestParamInfo<GridCase>& info)
                         { return std::to_string(int(info.param.rate)); });

// Next to the corner Low 0 / Mid 1 a pole runs towards z = -1 and rings at half the rate, the
// longer the lower the rate and the closer the setting, until at the corner a zero cancels it.
// Approached along either edge, with High at either end: no setting rings longer than its
// voicing's tail, and that tail is within 10% of the longest measured, here or on the grid.
TEST(TailNearTheCorner, BoundsTheRingOfEverySettingAroundIt)
{
    std::vector<double> scratch;
    for (double rate : {8000.0, 11025.0, 48000.0})
        for (int v = 0; v < kVoicingCount; ++v)
        {
            const ToneStack::Components& parts = kVoicings[size_t(v)].parts;
            const int32_t voicing = voicingTailSamples(rate, parts);
            int64_t longestMeasured = 0;
            forEachSetting(2,
                           [&](Knobs k)
                           {
                               longestMeasured = std::max(
                                   longestMeasured,
                                   measuredTailSamples(rate, parts, k.low, k.mid, k.high, scratch));
                           });
            for (double high : {0.0, 1.0})
                for (bool alongLow : {true, false})
                    for (double distance = 1e-9; distance < 1e-2; distance *= 1.3)
                    {
                        const double low = alongLow ? distance : 0;
                        const double mid = alongLow ? 1 : 1 - distance;
                        const int64_t measured =
                            measuredTailSamples(rate, parts, low, mid, high, scratch);
                        longestMeasured = std::max(longestMeasured, measured);
                        SCOPED_TRACE(testing::Message() << rate << " Hz, voicing " << v << ", "
                                                        << low << "/" << mid << "/" << high);
                        EXPECT_GE(toneStackTailSamples(rate, parts, low, mid, high), measured);
                        EXPECT_GE(voicing, measured);
                    }
            EXPECT_LE(voicing, 1.1 * double(longestMeasured)) << rate << " Hz, voicing " << v;
        }
}

// On a grid ten times finer than the measured ones the longest tail of each voicing is still at
// an end of each pot's travel, or around Low 0 / Mid 1, where the voicing's tail bounds it.
TEST(TailOnAFineGrid, NoSettingOutlastsItsVoicing)
{
    for (double rate : {8000.0, 44100.0, 192000.0, 768000.0})
        for (int v = 0; v < kVoicingCount; ++v)
        {
            const ToneStack::Components& parts = kVoicings[size_t(v)].parts;
            const int32_t voicing = voicingTailSamples(rate, parts);
            for (int l = 0; l <= 40; ++l)
                for (int m = 0; m <= 40; ++m)
                    for (double high : {0.0, 0.5, 1.0})
                        ASSERT_LE(toneStackTailSamples(rate, parts, l / 40.0, m / 40.0, high),
                                  voicing)
                            << rate << " Hz, voicing " << v << ", " << l / 40.0 << "/" << m / 40.0
                            << "/" << high;
        }
}

// A design with these poles and zeros, scaled to `gain` at sample 0.
ToneStack::BilinearDesign designWith(std::complex<double> p0, std::complex<double> p1,
                                     std::complex<double> p2, std::complex<double> z0,
                                     std::complex<double> z1, std::complex<double> z2, double gain)
{
    const auto coefficients =
        [](std::complex<double> r0, std::complex<double> r1, std::complex<double> r2)
    {
        return std::array<double, 3>{-(r0 + r1 + r2).real(), (r0 * r1 + r0 * r2 + r1 * r2).real(),
                                     -(r0 * r1 * r2).real()};
    };
    const std::array<double, 3> a = coefficients(p0, p1, p2), b = coefficients(z0, z1, z2);
    return {a[0], a[1], a[2], gain, gain * b[0], gain * b[1], gain * b[2]};
}

struct PoleCase
{
    const char* name;
    ToneStack::BilinearDesign design;
};

// Poles the network does not have, or not on its grid: the bound holds whatever their
// arrangement, close ones and repeated ones included, and stays near what runs.
TEST(TailOfAnyPoles, NeverShorterThanMeasuredAndWithinFivePercent)
{
    using C = std::complex<double>;
    const C dc(1), nyquist(-1), zero(0.3);
    const PoleCase cases[] = {
        {"three apart", designWith(0.999, 0.99, 0.5, dc, nyquist, zero, 0.5)},
        {"two 1e-9 apart", designWith(0.999, 0.999 + 1e-9, 0.5, dc, nyquist, zero, 0.5)},
        {"a double pole", designWith(0.999, 0.999, 0.5, dc, nyquist, zero, 0.5)},
        {"a triple pole", designWith(0.999, 0.999, 0.999, dc, nyquist, zero, 0.5)},
        {"three within 1e-6",
         designWith(0.999, 0.999 + 1e-6, 0.999 - 1e-6, dc, nyquist, zero, 0.5)},
        {"a complex pair", designWith(std::polar(0.998, 0.01), std::polar(0.998, -0.01), 0.5, dc,
                                      nyquist, zero, 0.5)},
        {"a complex pair 1e-7 apart", designWith(std::polar(0.999, 5e-8), std::polar(0.999, -5e-8),
                                                 0.5, dc, nyquist, zero, 0.5)},
        {"a pole at -1 cancelled", designWith(-1, 0.999, 0.9, nyquist, dc, zero, 0.5)},
        {"a pole near -1", designWith(-0.9999, 0.999, 0.9, dc, zero, zero, 0.5)},
    };
    std::vector<double> scratch;
    for (const PoleCase& c : cases)
    {
        const int64_t measured = measuredTailSamples(c.design, 48000, scratch);
        const int32_t bound = toneStackTailSamples(c.design);
        EXPECT_GE(bound, measured) << c.name;
        EXPECT_LE(bound, 1.05 * double(measured)) << c.name;
    }
    // Beyond what a count holds: a pole outside the circle, and one a hair inside it (with no
    // zero at z = 1 to cancel it).
    for (double radius : {1.0001, 1 - 1e-15})
        EXPECT_EQ(toneStackTailSamples(designWith(radius, 0.99, 0.5, nyquist, zero, zero, 0.5)),
                  INT32_MAX)
            << radius;
}

} // namespace
