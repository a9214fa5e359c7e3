// The matched design (Response "Circuit") against the analog network, and where it is defined,
// stable and as long in its tail as the plug-in reports.
#include "engine.h"
#include "knob_grid.h"
#include "measured_tail.h"
#include "poles.h"
#include "sine_response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

Filter circuitAt(double rate, Knobs k, const Voicing& voicing)
{
    Filter filter;
    filter.design(rate, k.low, k.mid, k.high, voicing, Response::Circuit);
    return filter;
}

// The worst error in dB up to 18 kHz (or 0.4 of the rate) of the engine's output against the
// network's magnitude, on a 3×3×3 knob grid, measured with sines.
double worstError(double rate, int voicing, Response response)
{
    const SineResponse tones(rate, 30, std::min(18000.0, 0.4 * rate), 24);
    const std::vector<float> input = tones.input();
    const ToneStack::Components& p = kVoicings[size_t(voicing)].parts;
    double worst = 0;
    forEachSetting(2,
                   [&](Knobs k)
                   {
                       Engine engine;
                       engine.prepare(rate, 1024, 1);
                       engine.setValue(Param::Low, k.low);
                       engine.setValue(Param::Mid, k.mid);
                       engine.setValue(Param::High, k.high);
                       engine.setValue(Param::Voicing, voicingToNormalized(voicing));
                       engine.setValue(Param::Response, responseToNormalized(response));
                       std::vector<float> signal = input;
                       for (size_t at = 0; at < signal.size(); at += 1024)
                       {
                           float* channel = signal.data() + at;
                           const int32_t n = int32_t(std::min<size_t>(1024, signal.size() - at));
                           engine.process(AudioBlock<float>{&channel, 1, &channel, 1, n});
                       }
                       const ToneStack::AnalogNetwork net = ToneStack::analogNetwork(
                           k.low, k.mid, k.high, p.c1, p.c2, p.c3, p.r1, p.r2, p.r3, p.r4);
                       const std::vector<double> gains = tones.gains(signal);
                       for (size_t t = 0; t < gains.size(); ++t)
                           worst = std::max(
                               worst, std::fabs(20 * std::log10(gains[t] /
                                                                ToneStack::analogMagnitude(
                                                                    net, tones.frequencies[t]))));
                   });
    return worst;
}

// Near the figures of response-error on the 11×11×11 grid, for the original network and the
// voicing whose top the two zeros follow least well; Classic beside it shows what is at stake.
// At 96 kHz the error is the single-precision coefficients' near 30 Hz, Classic's as much.
TEST(CircuitResponse, FollowsTheNetworkUpTo18kHz)
{
    struct Case
    {
        double rate;
        int voicing;
        double circuit, classicAtLeast;
    };
    const Case cases[] = {{44100, 0, 0.3, 7},    {48000, 0, 0.2, 5},   {96000, 0, 0.15, 0.8},
                          {192000, 0, 0.01, 0.2}, {44100, 25, 0.7, 7}, {48000, 25, 0.5, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, voicing " << c.voicing);
        EXPECT_LE(worstError(c.rate, c.voicing, Response::Circuit), c.circuit);
        EXPECT_GE(worstError(c.rate, c.voicing, Response::Classic), c.classicAtLeast);
    }
}

// Every voicing at every rate the plug-in accepts, Low 0 / Mid 1 included: the design that runs
// keeps its poles inside the unit circle, and where it runs in single precision at least 1e-4
// inside, as Classic's limits promise.
TEST(CircuitResponse, EveryVoicingIsStableAtEveryRate)
{
    for (double rate : kStandardRates)
        for (const Voicing& voicing : kVoicings)
            forEachSetting(10,
                           [&](Knobs k)
                           {
                               const Filter filter = circuitAt(rate, k, voicing);
                               const Extended margin = rate > voicing.maxSinglePrecisionRate
                                                           ? Extended(0)
                                                           : Extended(-1e-4);
                               ASSERT_LT(outermostPole(filter), margin)
                                   << rate << " Hz, " << voicing.name << ", " << k.low << "/"
                                   << k.mid << "/" << k.high;
                           });
}

// Where the network loses an order the fast pole leaves for -infinity: the matched design puts
// it at z = 0, with nothing near z = -1 to ring, and runs in single precision.
TEST(CircuitResponse, TheCornerHasItsFastPoleAtZero)
{
    for (double rate : {8000.0, 48000.0})
    {
        Filter filter;
        filter.design(rate, 0.0f, 1.0f, 0.5f, kVoicings[0], Response::Circuit);
        EXPECT_FALSE(filter.runsPrecise()) << rate;
        EXPECT_EQ(filter.coefficients.a3, 0.0f) << rate;
        EXPECT_GT(denominatorAtMinusOne(filter.coefficients.a1, filter.coefficients.a2,
                                        filter.coefficients.a3),
                  1.0)
            << rate;
    }
}

// A fit whose quadratic turns negative in the band has no minimum-phase factor; the bilinear
// design stands in. Vintage Bright '62 at 8 kHz has such settings (its fast pole far above
// Nyquist); everywhere else the matched design is made.
TEST(CircuitResponse, FallsBackToTheBilinearDesignWhereTheFitHasNoFactor)
{
    std::array<double, 3> beta{};
    EXPECT_FALSE(ToneStack::Matched::factor({1, -3, 1}, beta)) << "a root at y = 0.38";
    EXPECT_TRUE(ToneStack::Matched::factor({1, -1, 0.3}, beta)) << "no real root";
    EXPECT_TRUE(ToneStack::Matched::factor({1, 0.5, 0}, beta)) << "the quadratic's order drops";
    EXPECT_EQ(beta[2], 0.0);

    const ToneStack::Components& p = kVoicings[25].parts;
    const double period = 1.0 / 8000;
    ToneStack::BilinearDesign matched{};
    EXPECT_FALSE(ToneStack::matchedDesign(
        ToneStack::analogNetwork(0.4, 0, 0.9, p.c1, p.c2, p.c3, p.r1, p.r2, p.r3, p.r4), period,
        matched));
    const ToneStack::BilinearDesign ran = ToneStack::responseDesign(
        Response::Circuit, period, 0.4, 0, 0.9, p.c1, p.c2, p.c3, p.r1, p.r2, p.r3, p.r4);
    const ToneStack::BilinearDesign bilinear =
        ToneStack::bilinearDesign(period, 0.4, 0, 0.9, p.c1, p.c2, p.c3, p.r1, p.r2, p.r3, p.r4);
    EXPECT_EQ(std::vector<double>({ran.a1, ran.a2, ran.a3, ran.b0, ran.b1, ran.b2, ran.b3}),
              std::vector<double>({bilinear.a1, bilinear.a2, bilinear.a3, bilinear.b0,
                                   bilinear.b1, bilinear.b2, bilinear.b3}));
}

// The tail the plug-in reports covers the matched design as it runs (rounded to single
// precision where it is), on the ends and middles of every pot, for every voicing.
TEST(CircuitResponse, TheReportedTailCoversIt)
{
    std::vector<double> scratch;
    for (double rate : {8000.0, 44100.0, 48000.0, 96000.0, 192000.0})
    {
        const int32_t reported = longestToneStackTailSamples(rate);
        for (const Voicing& voicing : kVoicings)
            forEachSetting(2,
                           [&](Knobs k)
                           {
                               const Filter filter = circuitAt(rate, k, voicing);
                               const auto widened = [](const auto& c)
                               {
                                   return ToneStack::BilinearDesign{
                                       double(c.a1), double(c.a2), double(c.a3), double(c.b0),
                                       double(c.b1), double(c.b2), double(c.b3)};
                               };
                               const ToneStack::BilinearDesign running =
                                   filter.runsPrecise() ? widened(filter.preciseCoefficients)
                                                        : widened(filter.coefficients);
                               EXPECT_GE(reported, measuredTailSamples(running, rate, scratch))
                                   << rate << " Hz, " << voicing.name << ", " << k.low << "/"
                                   << k.mid << "/" << k.high;
                           });
    }
}

} // namespace
