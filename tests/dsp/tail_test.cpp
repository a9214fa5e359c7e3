#include "knob_grid.h"
#include "filter.h"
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

namespace
{

// The tail of the filter as it runs these knobs: its single-precision coefficients where it
// runs them, each widened back to double exactly, or the precise design.
int64_t runningTail(double rate, const Voicing& voicing, float low, float mid, float high,
                    std::vector<double>& scratch)
{
    Filter filter;
    filter.design(rate, low, mid, high, voicing);
    if (filter.runsPrecise())
        return measuredTailSamples(rate, voicing.parts, low, mid, high, scratch);
    const Filter::FilterCoefficients& c = filter.coefficients;
    return measuredTailSamples(ToneStack::BilinearDesign{c.a1, c.a2, c.a3, c.b0, c.b1, c.b2, c.b3},
                               rate, scratch);
}

struct RunningCase
{
    double rate;
    int voicing;
    float low, mid, high;
    bool singlePrecision;
};

// Rounding the coefficients moves the slow poles: some settings ring longer than their designs. Next to Low 0 / Mid 1 the rounded set rings longest where its pole near z = -1 is
// just far enough inside to run in single precision. Every voicing's tail as it runs, and the
// plug-in's, cover them, on a grid and swept towards the corner along either edge.
TEST(TailAsItRuns, CoversTheRoundedCoefficients)
{
    std::vector<double> scratch;
    // 48 kHz is voicing 25's limit; at 88.2 kHz voicing 13 rang 136,035 samples in single
    // precision against its design's 31,916 (and never decayed at Low 0.99, Mid 0.85), so it
    // runs the design in double precision there.
    const RunningCase known[] = {{48000, 25, 1, 0.7f, 1, true},
                                 {88200, 13, 0.9f, 0.5f, 0, false},
                                 {88200, 13, 0.99f, 0.85f, 0, false}};
    for (const RunningCase& c : known)
    {
        const int64_t measured =
            runningTail(c.rate, kVoicings[size_t(c.voicing)], c.low, c.mid, c.high, scratch);
        EXPECT_EQ(measured > toneStackTailSamples(c.rate, kVoicings[size_t(c.voicing)].parts,
                                                  c.low, c.mid, c.high),
                  c.singlePrecision);
        EXPECT_GE(voicingTailSamples(c.rate, kVoicings[size_t(c.voicing)]), measured);
        EXPECT_GE(longestToneStackTailSamples(c.rate), measured);
    }
    for (double rate : {8000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 768000.0})
    {
        const int32_t longest = longestToneStackTailSamples(rate);
        const int steps = rate > 100000 ? 2 : 4;
        for (int v = 0; v < kVoicingCount; ++v)
        {
            const Voicing& voicing = kVoicings[size_t(v)];
            const int32_t bound = voicingTailSamples(rate, voicing);
            EXPECT_GE(bound, voicingTailSamples(rate, voicing.parts));
            const auto check = [&](float low, float mid, float high)
            {
                const int64_t measured = runningTail(rate, voicing, low, mid, high, scratch);
                SCOPED_TRACE(testing::Message() << rate << " Hz, voicing " << v << ", " << low
                                                << "/" << mid << "/" << high);
                EXPECT_GE(bound, measured);
                EXPECT_GE(longest, measured);
            };
            forEachSetting(steps, [&](Knobs k) { check(k.low, k.mid, k.high); });
            if (rate < 50000)
                for (float high : {0.0f, 1.0f})
                    for (double distance = 1e-8; distance < 1e-2; distance *= 3)
                    {
                        check(float(distance), 1, high);
                        check(0, float(1 - distance), high);
                    }
        }
    }
}

} // namespace
