#include "filter.h"

#include <gtest/gtest.h>

#include <cmath>

using Veldrane::Kelmora::designToneStack;
using Veldrane::Kelmora::Filter;

namespace
{

Filter::FilterCoefficients designed(float knob, double rate = 44100)
{
    Filter::FilterCoefficients c;
    designToneStack(c, rate, knob, knob, knob);
    return c;
}

struct MagnitudeCase
{
    float knob;
    double frequency;
    double magnitude;
    double tolerance;
};

const MagnitudeCase kMagnitudes[] = {
    {0.5f, 100, 0.7810, 6e-5}, // the single-precision terms put it above the exact 0.7805
    {0.5f, 1000, 0.2881, 6e-5}, {0.5f, 10000, 0.6110, 6e-5}, {1.0f, 1000, 0.4709, 6e-5},
    {1.0f, 22050, 1.0, 1e-5},   {0.0f, 1000, 0.1484, 6e-5},  {0.0f, 22050, 0.0, 1e-4},
};

} // namespace

TEST(Magnitude, MatchesKnownResponsePoints)
{
    for (const MagnitudeCase& m : kMagnitudes)
    {
        SCOPED_TRACE(testing::Message() << "knobs " << m.knob << " at " << m.frequency << " Hz");
        EXPECT_NEAR(designed(m.knob).magnitudeForFrequency(m.frequency), m.magnitude, m.tolerance);
        // The precise set's response, formed in double precision from the unrounded design,
        // passes through the same points.
        Filter::PreciseCoefficients precise;
        designToneStack(precise, 44100, m.knob, m.knob, m.knob);
        EXPECT_NEAR(precise.magnitudeForFrequency(m.frequency), m.magnitude, m.tolerance);
    }
}

// The poles sit close to z = 1, so the rounding residue of the numerator is divided by a
// small denominator: DC stays more than 30 dB below the pass band, not exactly zero.
TEST(Magnitude, DcIsBlockedUpToCoefficientRounding)
{
    for (float knob : {0.0f, 0.25f, 0.5f, 1.0f})
        EXPECT_LT(designed(knob).magnitudeForFrequency(0), 0.03) << knob;
}

TEST(Magnitude, IsEvenAndMirroredAboutHalfTheRate)
{
    const auto c = designed(0.5f);
    for (double f : {50.0, 440.0, 3000.0, 15000.0})
    {
        EXPECT_NEAR(c.magnitudeForFrequency(-f), c.magnitudeForFrequency(f), 1e-6) << f;
        EXPECT_NEAR(c.magnitudeForFrequency(44100 - f), c.magnitudeForFrequency(f), 1e-4) << f;
    }
}

TEST(Magnitude, UndesignedSetIsSilentAndZeroRateIsNotANumber)
{
    const Filter::FilterCoefficients fresh;
    EXPECT_EQ(fresh.magnitudeForFrequency(1000), 0.0);
    EXPECT_TRUE(std::isnan(designed(0.5f, 0.0).magnitudeForFrequency(1000)));
}
