/*
 * Checks the tone-stack coefficient design against pinned coefficient sets and against properties
 * the network implies: DC blocking, and a mirrored numerator with every knob at zero. It also
 * checks the kept inputs. designToneStack leaves the set alone when the rate and knobs repeat, and
 * redesigns when either changes. Edge cases cover all-zero inputs on a fresh set, a zero rate, and
 * a new Filter. The precise set must round exactly to the single-precision one.
 */
#include "filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Veldrane::Kelmora::DesignInputs;
using Veldrane::Kelmora::designToneStack;
using Veldrane::Kelmora::Filter;
namespace ToneStack = Veldrane::Kelmora::ToneStack;

namespace
{

// One pinned design. sampleRate is a float so it can be compared exactly with the set's own field.
struct DesignCase
{
    double rate;
    float knob; // Low, Mid and High alike
    float sampleRate, a1, a2, a3, b0, b1, b2, b3;
};

// The knobs-at-zero row has b2 = -b0 and b3 = -b1, the mirror checked on its own below.
const DesignCase kDesigns[] = {
    {44100, 0.5f, 44100, -2.673825f, 2.354848f, -0.6810105f, 0.5686216f, -1.611304f, 1.522891f,
     -0.4802082f},
    {48000, 0.5f, 48000, -2.696851f, 2.399858f, -0.7029969f, 0.5723678f, -1.629525f, 1.547206f,
     -0.4900482f},
    {44100, 0.0f, 44100, -2.576498f, 2.188004f, -0.6111761f, 0.01549818f, -0.01181009f,
     -0.01549818f, 0.01181009f},
    {44100, 1.0f, 44100, -2.686081f, 2.377559f, -0.6914726f, 0.9073713f, -2.593664f, 2.470185f,
     -0.7838916f},
};

// Tolerance is 2e-6 of the expected value plus a 1e-8 floor, so a tiny coefficient is not held to
// zero. For b0 = 0.01549818 that gives about 3.1e-8 + 1e-8 ≈ 4.1e-8.
void expectNear7(float expected, float actual)
{
    EXPECT_NEAR(actual, expected, std::abs(expected) * 2e-6 + 1e-8);
}

} // namespace

TEST(FilterDesign, MatchesTheKnownCoefficientSets)
{
    for (const DesignCase& d : kDesigns)
    {
        SCOPED_TRACE(testing::Message() << d.rate << " Hz, knobs " << d.knob);
        Filter::FilterCoefficients c;
        designToneStack(c, d.rate, d.knob, d.knob, d.knob);
        EXPECT_EQ(c.sampleRate, d.sampleRate);
        expectNear7(d.a1, c.a1);
        expectNear7(d.a2, c.a2);
        expectNear7(d.a3, c.a3);
        expectNear7(d.b0, c.b0);
        expectNear7(d.b1, c.b1);
        expectNear7(d.b2, c.b2);
        expectNear7(d.b3, c.b3);
        // The network has no constant term in its numerator: DC is blocked.
        EXPECT_NEAR(double(c.b0) + c.b1 + c.b2 + c.b3, 0.0, 1e-6);
    }
}

// Compared exactly, not within a tolerance: at these knobs the mirror holds bit for bit.
TEST(FilterDesign, AllKnobsAtZeroMirrorsTheNumerator)
{
    Filter::FilterCoefficients c;
    designToneStack(c, 44100, 0, 0, 0);
    EXPECT_EQ(c.b2, -c.b0);
    EXPECT_EQ(c.b3, -c.b1);
}

TEST(FilterDesign, CapacitancesReachTheDesignAsWidenedSinglePrecision)
{
    // The design sees each capacitance after rounding to float, not its decimal value, so these
    // are the float values widened to double.
    EXPECT_EQ(double(ToneStack::kC1), 2.4999999292951713e-10);
    EXPECT_EQ(double(ToneStack::kC2), 1.999999987845058e-08);
    EXPECT_EQ(double(ToneStack::kC3), 1.999999987845058e-08);
}

TEST(FilterDesign, KeptInputsSkipTheRedesign)
{
    Filter::FilterCoefficients c;
    designToneStack(c, 44100, 0.3f, 0.6f, 0.9f);
    const float designedB0 = c.b0;
    c.b0 = 123.0f; // a marker that only a redesign would overwrite
    designToneStack(c, 44100, 0.3f, 0.6f, 0.9f);
    EXPECT_EQ(c.b0, 123.0f);

    designToneStack(c, 48000, 0.3f, 0.6f, 0.9f);
    EXPECT_EQ(c.sampleRate, 48000.0f);
    EXPECT_NE(c.b0, 123.0f);
    designToneStack(c, 44100, 0.3f, 0.6f, 0.9f);
    EXPECT_EQ(c.b0, designedB0);
    // The kept period is 1/rate rounded to float, the same rounding the comparison on the next
    // call meets.
    EXPECT_EQ(c.lastSamplePeriod, float(1.0 / 44100));
    EXPECT_EQ(c.lastLow, 0.3f);
    EXPECT_EQ(c.lastMid, 0.6f);
    EXPECT_EQ(c.lastHigh, 0.9f);
    EXPECT_EQ(c.lastC1, ToneStack::kC1);
    EXPECT_EQ(c.lastR4, 45000.0f);
}

// The fresh set keeps its initial rate of 44100 and no design after this call.
TEST(FilterDesign, AllZeroInputsOnAFreshSetChangeNothing)
{
    Filter::FilterCoefficients c;
    c.calculateFilterParams(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(c.sampleRate, 44100.0f);
    EXPECT_FALSE(c.hasDesign());
    EXPECT_EQ(c.a1, 0.0f);
    EXPECT_EQ(c.b0, 0.0f);
}

// A zero rate makes the period infinite. The denominator 1 + 3z⁻¹ + 3z⁻² + z⁻³ is (1 + z⁻¹)³,
// three poles at z = -1, and the numerator is zero.
TEST(FilterDesign, InfinitePeriodGivesTheZeroRateSet)
{
    Filter::FilterCoefficients c;
    designToneStack(c, 0.0, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(c.a1, 3.0f);
    EXPECT_EQ(c.a2, 3.0f);
    EXPECT_EQ(c.a3, 1.0f);
    EXPECT_EQ(c.b0, 0.0f);
    EXPECT_EQ(c.b1, 0.0f);
    EXPECT_EQ(c.b2, 0.0f);
    EXPECT_EQ(c.b3, 0.0f);
    EXPECT_EQ(c.sampleRate, 0.0f);
    EXPECT_EQ(c.lastSamplePeriod, std::numeric_limits<float>::infinity());
}

// A new filter has no per-channel histories; callers resize states before processing.
TEST(FilterDesign, ANewFilterHasTheInitialSetAndNoHistories)
{
    const Filter filter;
    EXPECT_EQ(filter.coefficients.sampleRate, 44100.0f);
    EXPECT_FALSE(filter.coefficients.hasDesign());
    EXPECT_TRUE(filter.states.empty());
}

// The precise set is the same design before rounding: rounded, it gives the single-precision
// set, and it follows the same kept inputs.
TEST(FilterDesign, ThePreciseSetIsTheSameDesignUnrounded)
{
    // Low = knob, Mid = 1 - knob takes in the Low 0 / Mid 1 corner when knob is 0.
    for (double rate : {8000.0, 48000.0, 192000.0, 768000.0})
        for (float knob : {0.0f, 0.3f, 1.0f})
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, knobs " << knob);
            Filter::FilterCoefficients single;
            Filter::PreciseCoefficients precise;
            designToneStack(single, rate, knob, 1 - knob, knob);
            designToneStack(precise, rate, knob, 1 - knob, knob);
            EXPECT_EQ(float(precise.sampleRate), single.sampleRate);
            EXPECT_EQ(float(precise.a1), single.a1);
            EXPECT_EQ(float(precise.a2), single.a2);
            EXPECT_EQ(float(precise.a3), single.a3);
            EXPECT_EQ(float(precise.b0), single.b0);
            EXPECT_EQ(float(precise.b1), single.b1);
            EXPECT_EQ(float(precise.b2), single.b2);
            EXPECT_EQ(float(precise.b3), single.b3);
            // Both sets must record identical kept inputs, so both skip or redesign together.
            EXPECT_TRUE(static_cast<const DesignInputs&>(precise) == single);
        }
}
