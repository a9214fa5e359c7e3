#include "audioprocess.h"
#include "knob_grid.h"
#include "poles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

constexpr int kGridSteps = 50; // 0.02 per knob

TEST(Stability, EveryPoleOfTheDesignThatRunsLiesInsideTheUnitCircle)
{
    for (double rate : kStandardRates)
    {
        int unstable = 0;
        Extended outermost = -1;
        Knobs worst{};
        forEachSetting(kGridSteps,
                       [&](Knobs k)
                       {
                           Filter filter;
                           filter.design(rate, k.low, k.mid, k.high);
                           const Extended pole = outermostPole(filter);
                           unstable += pole >= 0;
                           if (pole > outermost)
                           {
                               outermost = pole;
                               worst = k;
                           }
                       });
        EXPECT_EQ(unstable, 0) << rate << " Hz: outermost pole at radius 1 + " << outermost
                               << " with " << worst.low << "/" << worst.mid << "/" << worst.high;
    }
}

// Up to the limit the audio keeps the single-precision design bit for bit, except where its
// pole on z = -1 would collect rounding.
TEST(Stability, TheSinglePrecisionDesignRunsUpToTheLimit)
{
    for (double rate : kStandardRates)
    {
        int mismatches = 0;
        forEachSetting(kGridSteps,
                       [&](Knobs k)
                       {
                           Filter filter;
                           filter.design(rate, k.low, k.mid, k.high);
                           const bool precise = rate > ToneStack::kMaxSinglePrecisionRate ||
                                                (k.low == 0 && k.mid == 1);
                           mismatches += filter.runsPrecise() != precise;
                       });
        EXPECT_EQ(mismatches, 0) << rate << " Hz";
    }
}

// The other voicings at the rates where their margins are smallest: the highest standard rate
// that runs single precision, the next one up (the first to run double precision) and 768 kHz.
// Lower rates keep larger margins (tools/stability-table shows them all).
TEST(Stability, EveryVoicingKeepsItsPolesInsideWhereTheyAreClosest)
{
    for (const Voicing& voicing : kVoicings)
    {
        const double* firstAbove = std::upper_bound(
            std::begin(kStandardRates), std::end(kStandardRates), voicing.maxSinglePrecisionRate);
        for (double rate : {firstAbove[-1], firstAbove[0], 768000.0})
        {
            int unstable = 0, wrongPrecision = 0;
            forEachSetting(kGridSteps,
                           [&](Knobs k)
                           {
                               Filter filter;
                               filter.design(rate, k.low, k.mid, k.high, voicing);
                               unstable += outermostPole(filter) >= 0;
                               const bool precise = rate > voicing.maxSinglePrecisionRate ||
                                                    (k.low == 0 && k.mid == 1);
                               wrongPrecision += filter.runsPrecise() != precise;
                           });
            EXPECT_EQ(unstable, 0) << voicing.name << ", " << rate << " Hz";
            EXPECT_EQ(wrongPrecision, 0) << voicing.name << ", " << rate << " Hz";
        }
    }
}

// Mono impulse response of the audio path, `seconds` long.
std::vector<float> impulseResponse(double rate, Knobs k, double seconds)
{
    Filter filter;
    filter.states.resize(1);
    std::vector<float> response(size_t(rate * seconds));
    response[0] = 1.0f;
    float* channel[] = {response.data()};
    processAudio<float>(channel, channel, filter, rate, 1, int32_t(response.size()), k.low, k.mid,
                        k.high, 0.25f);
    return response;
}

TEST(Stability, TheImpulseResponseDecaysWhereTheSinglePrecisionDesignGrows)
{
    struct Case
    {
        double rate;
        Knobs knobs;
    };
    // The outermost single-precision poles on the 0.02 grid, an ordinary setting, the defaults
    // that grow at 768 kHz, and the outermost poles of the precise design.
    const Case cases[] = {{176400, {0.84f, 1.0f, 0.0f}},  {192000, {0.6f, 1.0f, 0.9f}},
                          {192000, {0.86f, 0.96f, 0.0f}}, {384000, {0.96f, 0.98f, 0.0f}},
                          {768000, {0.74f, 0.84f, 0.0f}}, {768000, {0.5f, 0.5f, 0.5f}},
                          {176400, {1.0f, 1.0f, 0.0f}},   {768000, {1.0f, 1.0f, 0.0f}}};
    for (const Case& c : cases)
    {
        const std::vector<float> response = impulseResponse(c.rate, c.knobs, 2.0);
        const auto lastTenth = response.end() - std::ptrdiff_t(c.rate / 10);
        float tail = 0;
        for (auto it = lastTenth; it != response.end(); ++it)
            tail = std::max(tail, std::fabs(*it));
        EXPECT_LT(tail, 1e-10f) << c.rate << " Hz, " << c.knobs.low << "/" << c.knobs.mid << "/"
                                << c.knobs.high;
    }
}

// The amplitude of the tone at half the rate that a filter rings with after its input stops.
double ringingAtHalfTheRate(Filter& filter, double rate)
{
    std::vector<float> silence(size_t(rate) * 2);
    float* channel[] = {silence.data()};
    processAudio<float>(channel, channel, filter, rate, 1, int32_t(silence.size()), 0.0f, 1.0f,
                        0.5f, 0.25f);
    double sum = 0; // over the second second, when all else has decayed
    for (size_t n = size_t(rate); n < silence.size(); ++n)
        sum += (n % 2 == 0 ? 1 : -1) * double(silence[n]);
    return std::fabs(sum) / rate;
}

// With Low 0 and Mid 1 the single-precision design's pole on z = -1 collects the rounding of
// every sample: after a minute of noise it rings on at about -90 dBFS at 48 kHz.
TEST(Stability, LowZeroMidOneCollectsNoRoundingAtHalfTheRate)
{
    for (double rate : {8000.0, 48000.0})
    {
        Filter filter;
        filter.states.resize(1);
        std::vector<float> noise(size_t(rate) * 60);
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
        for (float& s : noise)
            s = dist(rng);
        float* channel[] = {noise.data()};
        processAudio<float>(channel, channel, filter, rate, 1, int32_t(noise.size()), 0.0f, 1.0f,
                            0.5f, 0.25f);
        EXPECT_LT(20 * std::log10(ringingAtHalfTheRate(filter, rate)), -140) << rate << " Hz";
    }
}

} // namespace
