#include "engine.h"
#include "reference_filter.h"
#include "signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Veldrane::Kelmora;
using Veldrane::Kelmora::Harness::noise;
using Veldrane::Kelmora::Harness::Signal;
using Veldrane::Kelmora::Harness::testSignal;

namespace
{

float peak(const std::vector<float>& v, size_t from = 0)
{
    float p = 0;
    for (size_t i = from; i < v.size(); ++i)
        p = std::max(p, std::fabs(v[i]));
    return p;
}

// A change at a moment of the run: a parameter's new value.
struct Change
{
    double seconds;
    Param param;
    double value;
};

// Runs `in` (the same on both channels) through a fresh engine at `rate` in blocks of
// `blockSize`, the changes sent at their offsets; answers the left output.
std::vector<float> render(const std::vector<float>& in, double rate, int32_t blockSize,
                          const std::vector<Change>& changes)
{
    Engine engine;
    EXPECT_TRUE(engine.prepare(rate, blockSize, 2));
    std::vector<float> left = in, right = in;
    for (size_t start = 0; start < in.size(); start += size_t(blockSize))
    {
        const int32_t n = int32_t(std::min(in.size() - start, size_t(blockSize)));
        for (const Change& c : changes)
        {
            const auto at = int64_t(std::llround(c.seconds * rate)) - int64_t(start);
            if (at >= 0 && at < n)
                engine.set(c.param, c.value, int32_t(at));
        }
        float* io[] = {left.data() + start, right.data() + start};
        engine.process(AudioBlock<float>{io, 2, io, 2, n, 0});
    }
    return left;
}

// Many points in one block, as three knobs automated with a point every few samples bring:
// the last point of every parameter always reaches the engine, however many came before it.
TEST(Engine, NoParameterLosesItsLastPoint)
{
    Engine engine;
    engine.prepare(48000, 512, 2);
    for (int32_t offset = 0; offset < 512; ++offset)
        for (Param p : {Param::Low, Param::Mid, Param::High})
            engine.set(p, 0.5 - 0.5 * (offset + 1) / 512.0, offset);
    engine.set(Param::Bypass, 1.0, 511);
    std::vector<float> left = noise(512, 1), right = left;
    float* io[] = {left.data(), right.data()};
    engine.process(AudioBlock<float>{io, 2, io, 2, 512, 0});
    for (Param p : {Param::Low, Param::Mid, Param::High})
        EXPECT_EQ(engine.value(p), 0.0);
    EXPECT_EQ(engine.value(Param::Bypass), 1.0);
    // Bypassed: after the switch's fade the input passes bit for bit.
    std::vector<float> dry = noise(4800, 2), out = dry, other = dry;
    float* next[] = {out.data(), other.data()};
    engine.process(AudioBlock<float>{next, 2, next, 2, 4800, 0});
    EXPECT_TRUE(std::equal(dry.begin() + 1000, dry.end(), out.begin() + 1000));
}

// Rates the filter is not checked at are refused, and the input passes dry whatever the
// settings; the range's own ends are served.
TEST(Engine, RefusesRatesOutsideTheCheckedRangeAndPassesTheInputDry)
{
    const double refused[] = {-48000,
                              0,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              kLowestSampleRate - 1,
                              kHighestSampleRate + 1,
                              3072000};
    for (double rate : refused)
    {
        SCOPED_TRACE(rate);
        Engine engine;
        EXPECT_FALSE(engine.prepare(rate, 256, 2));
        EXPECT_EQ(engine.tailSamples(), 0);
        engine.set(Param::Low, 1.0, 0);
        engine.set(Param::Voicing, 0.5, 17);
        const std::vector<float> in = noise(256, 3);
        std::vector<float> left = in, right = in, outLeft(256), outRight(256);
        float* ins[] = {left.data(), right.data()};
        float* outs[] = {outLeft.data(), outRight.data()};
        engine.process(AudioBlock<float>{ins, 2, outs, 2, 256, 0});
        EXPECT_EQ(outLeft, in);
        EXPECT_EQ(engine.value(Param::Low), 1.0);
    }
    for (double rate : {kLowestSampleRate, kHighestSampleRate})
    {
        Engine engine;
        EXPECT_TRUE(engine.prepare(rate, 256, 2)) << rate;
        EXPECT_GT(engine.tailSamples(), 0) << rate;
    }
}

// Where nothing moves the engine is the block filter, bit for bit; after a change it glides,
// then hands the block filter a history from which it goes on bit for bit.
TEST(Engine, StillKnobsRunTheBlockFilterBitForBitAndTheGlideHandsOver)
{
    Engine engine;
    engine.prepare(44100, 4096, 2);
    const std::vector<float> dry = noise(2048, 4);
    std::vector<float> left = dry, right = noise(2048, 5);
    const std::vector<float> dryRight = right;
    float* first[] = {left.data(), right.data()};
    engine.set(Param::Low, 0.8, 0);
    engine.process(AudioBlock<float>{first, 2, first, 2, 512, 0});
    Filter reference;
    reference.states.resize(2);
    std::vector<float> refLeft = dry, refRight = dryRight;
    float* ref[] = {refLeft.data(), refRight.data()};
    processAudio<float>(ref, ref, reference, 44100, 2, 512, 0.8f, 0.5f, 0.5f, 0.25f);
    EXPECT_EQ(0, std::memcmp(left.data(), refLeft.data(), 512 * sizeof(float)));

    float* second[] = {left.data() + 512, right.data() + 512};
    engine.set(Param::Gain, 1.0, 0);
    engine.set(Param::High, 0.1, 0);
    engine.process(AudioBlock<float>{second, 2, second, 2, 512, 0});
    ASSERT_FALSE(engine.toneFilter().gliding()) << "settled within the block";
    for (size_t ch = 0; ch < 2; ++ch)
        reference.states[ch] = engine.toneFilter().states[ch];
    float* third[] = {left.data() + 1024, right.data() + 1024};
    engine.process(AudioBlock<float>{third, 2, third, 2, 1024, 0});
    float* ref3[] = {refLeft.data() + 1024, refRight.data() + 1024};
    processAudio<float>(ref3, ref3, reference, 44100, 2, 1024, 0.8f, 0.5f, 0.1f, 1.0f);
    EXPECT_EQ(0, std::memcmp(left.data() + 1024, refLeft.data() + 1024, 1024 * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(right.data() + 1024, refRight.data() + 1024, 1024 * sizeof(float)));
}

// Where the fastest pole swings far (the Low 0 / Mid 1 corner, where it sits on z = -1, and
// Low near 0 with Mid 1) the design is faded, not glided. Moves into and out of there, moves
// that come during the fade (out again, to another voicing, back and forth every 2 ms) stay
// within a decibel of the steady peaks of the settings they pass through, as every other move
// does, on noise, on low-passed noise and on a sine.
TEST(Engine, MovesNearTheCornerStayWithinADecibel)
{
    struct Scenario
    {
        const char* name;
        std::vector<Change> changes;
    };
    const double t0 = 0.5;
    std::vector<Change> toggling;
    for (int k = 0; k < 25; ++k)
        toggling.push_back({t0 + 0.002 * k, Param::Low, k % 2 ? 1.0 : 0.001});
    const Scenario scenarios[] = {
        {"into the corner, out 10 ms later",
         {{t0, Param::Low, 0.0}, {t0 + 0.010, Param::Low, 1.0}}},
        {"into the corner, out 15 ms later",
         {{t0, Param::Low, 0.0}, {t0 + 0.015, Param::Low, 0.5}}},
        {"into the corner, then another voicing",
         {{t0, Param::Low, 0.0}, {t0 + 0.010, Param::Voicing, voicingToNormalized(5)}}},
        {"Low 0.001 and 1 in turn every 2 ms", toggling},
        {"Low 1 to 0.001", {{0, Param::Low, 1.0}, {t0, Param::Low, 0.001}}},
        {"Low 0.001 to 1", {{0, Param::Low, 0.001}, {t0, Param::Low, 1.0}}},
    };
    const double rate = 48000;
    const size_t frames = size_t(rate * 0.8), from = size_t(rate * 0.3);
    for (Signal kind : {Signal::Noise, Signal::LowPassedNoise, Signal::Sine})
    {
        const std::vector<float> in = testSignal(kind, rate, int(frames), 6);
        for (const Scenario& s : scenarios)
        {
            SCOPED_TRACE(s.name);
            std::vector<Change> changes = {{0, Param::Mid, 1.0}};
            changes.insert(changes.end(), s.changes.begin(), s.changes.end());
            // The steady peak of every setting the run passes through, each held throughout.
            float steady = 0;
            std::vector<Change> held;
            for (const Change& c : changes)
            {
                held.push_back({0, c.param, c.value});
                steady = std::max(steady, peak(render(in, rate, 64, held), from));
            }
            const float moving = peak(render(in, rate, 64, changes), from);
            EXPECT_LT(20 * std::log10(moving / steady), 1.0) << moving << " against " << steady;
        }
    }
}

} // namespace
