#include "glide.h"
#include "reference_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace Veldrane::Kelmora;

namespace
{

std::vector<float> noise(int samples, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(static_cast<size_t>(samples));
    for (float& s : v)
        s = dist(rng);
    return v;
}

struct Knobs
{
    float low, mid, high, gain;
};

// Runs one channel through `filter` in blocks of `blockSize`, with `knobsAt(block)`.
template <typename F, typename KnobsAt>
std::vector<float> run(F& filter, std::vector<float> x, double rate, int blockSize, KnobsAt knobsAt)
{
    for (int start = 0, b = 0; start < int(x.size()); start += blockSize, ++b)
    {
        const int n = std::min(blockSize, int(x.size()) - start);
        float* p[] = {x.data() + start};
        const Knobs k = knobsAt(b);
        processAudio<float>(p, p, filter, rate, 1, n, k.low, k.mid, k.high, k.gain);
    }
    return x;
}

// Knobs that never move: the gliding filter is the plain one, bit for bit, at every rate and
// in either precision.
TEST(GlidingFilter, StillKnobsGiveThePlainFilterBitForBit)
{
    for (double rate : {44100.0, 192000.0})
        for (Knobs k : {Knobs{0.5f, 0.5f, 0.5f, 0.25f}, Knobs{0.0f, 1.0f, 0.3f, 0.7f}})
        {
            Filter plain;
            plain.states.resize(1);
            GlidingFilter gliding;
            gliding.setChannelCount(1);
            const std::vector<float> in = noise(5000, 1);
            const auto still = [k](int) { return k; };
            const std::vector<float> a = run(plain, in, rate, 333, still);
            const std::vector<float> b = run(gliding, in, rate, 333, still);
            EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float))) << rate;
        }
}

// Entering the glide turns the direct form I history into the direct form II state of the
// same filter: with only the gain moving, the output goes on as the plain filter's, scaled by
// the gain's ramp. Over the first samples, before the two forms' own roundings part them, it
// agrees to within -86 dB; a history taken wrongly would be off by the signal itself.
TEST(GlidingFilter, TheHandOverToTheGlideKeepsTheSignal)
{
    for (double rate : {8000.0, 48000.0, 192000.0, 768000.0})
        for (Knobs k : {Knobs{0.5f, 0.5f, 0.5f, 0.25f}, Knobs{1.0f, 0.0f, 1.0f, 0.25f},
                        Knobs{0.1f, 0.9f, 0.0f, 0.25f}})
        {
            SCOPED_TRACE(testing::Message()
                         << rate << " Hz, " << k.low << "/" << k.mid << "/" << k.high);
            const int warm = int(rate * 0.2);
            std::vector<float> in = noise(warm + 4, 2);
            Filter plain;
            plain.states.resize(1);
            const std::vector<float> reference = run(plain, in, rate, warm, [k](int) { return k; });
            GlidingFilter gliding;
            gliding.setChannelCount(1);
            const std::vector<float> out = run(gliding, in, rate, warm,
                                               [k](int b)
                                               {
                                                   Knobs moved = k;
                                                   moved.gain = b == 0 ? k.gain : 2 * k.gain;
                                                   return moved;
                                               });
            EXPECT_TRUE(gliding.gliding());
            const int length = int(std::lround(rate * GlidingFilter::kSeconds));
            double worst = 0, peak = 0;
            for (int i = warm; i < int(in.size()); ++i)
            {
                const double g = 1.0 + double(i - warm + 1) / length;
                worst = std::max(worst, std::fabs(out[size_t(i)] - g * reference[size_t(i)]));
                peak = std::max(peak, std::fabs(double(reference[size_t(i)])));
            }
            EXPECT_LT(worst, 5e-5 * peak);
        }
}

// A new rate while the histories hold a signal (a host that sets up without deactivating):
// the filter starts afresh instead of meeting a history of another rate with new coefficients.
TEST(GlidingFilter, ANewRateStartsTheHistoriesAfresh)
{
    GlidingFilter gliding;
    gliding.setChannelCount(1);
    const std::vector<float> in = noise(48000, 9);
    run(gliding, in, 8000, 4096, [](int) { return Knobs{1.0f, 0.5f, 0.5f, 0.25f}; });
    const std::vector<float> out = run(gliding, in, 705600, 4096,
                                       [](int) {
                                           return Knobs{1.0f, 0.5f, 0.5f, 0.25f};
                                       });
    GlidingFilter fresh;
    fresh.setChannelCount(1);
    EXPECT_EQ(out, run(fresh, in, 705600, 4096,
                       [](int) {
                           return Knobs{1.0f, 0.5f, 0.5f, 0.25f};
                       }));
}

// A channel the host leaves out while a glide runs (a bus that shrinks for a while) does not
// come back with a history of the old design meeting the new one: it starts afresh.
TEST(GlidingFilter, AChannelLeftOutOfAGlideComesBackWithoutABurst)
{
    const double rate = 705600;
    const int n = 8192;
    std::vector<float> a = noise(n, 11), b = noise(n, 12);
    GlidingFilter filter;
    filter.setChannelCount(2);
    float* both[] = {a.data(), b.data()};
    processAudio<float>(both, both, filter, rate, 2, n, 0.25f, 1.0f, 0.3f, 0.25f);
    std::vector<float> alone = noise(n, 13);
    float* first[] = {alone.data()};
    processAudio<float>(first, first, filter, rate, 1, n, 1.0f, 0.5f, 0.85f, 0.25f);
    ASSERT_FALSE(filter.gliding());
    const std::vector<float> nextA = noise(n, 14), nextB = noise(n, 15);
    std::copy(nextA.begin(), nextA.end(), a.begin());
    std::copy(nextB.begin(), nextB.end(), b.begin());
    processAudio<float>(both, both, filter, rate, 2, n, 1.0f, 0.5f, 0.85f, 0.25f);
    for (float v : b)
        ASSERT_LT(std::fabs(v), 1.5f);
}

// Low 0 with Mid 1 runs the precise design: a glide into it and out of it hands the history
// to the design that runs, and the output stays within a decibel of the steady peaks.
TEST(GlidingFilter, GlidesIntoAndOutOfThePreciseDesign)
{
    const Knobs settings[] = {
        {0.5f, 1.0f, 0.5f, 0.25f}, {0.0f, 1.0f, 0.5f, 0.25f}, {0.3f, 0.2f, 0.5f, 0.25f}};
    const std::vector<float> in = noise(48000 * 3, 5);
    const auto peak = [](const std::vector<float>& v)
    {
        float p = 0;
        for (float s : v)
            p = std::max(p, std::fabs(s));
        return p;
    };
    float steady = 0;
    for (const Knobs& k : settings)
    {
        GlidingFilter f;
        f.setChannelCount(1);
        steady = std::max(steady, peak(run(f, in, 48000, 48000, [k](int) { return k; })));
    }
    GlidingFilter gliding;
    gliding.setChannelCount(1);
    const std::vector<float> out =
        run(gliding, in, 48000, 48000, [&](int b) { return settings[b]; });
    EXPECT_FALSE(gliding.gliding());
    EXPECT_FALSE(gliding.runsPrecise());
    EXPECT_LT(peak(out), 1.122f * steady);
}

// A history that has decayed below single precision's normal range goes to exact zero, so a
// host without flush-to-zero does not pay for subnormal arithmetic; normal values are kept.
TEST(PlainFilter, AHistoryGoneSubnormalIsFlushedToZero)
{
    Filter filter;
    filter.states.resize(1);
    std::vector<float> block(48000, 0.0f);
    block[0] = 1.0f;
    for (int second = 0; second < 30; ++second)
    {
        float* p[] = {block.data()};
        processAudio<float>(p, p, filter, 48000, 1, 48000, 1.0f, 0.5f, 0.5f, 0.25f);
        std::fill(block.begin(), block.end(), 0.0f);
    }
    const History<float>& h = filter.states[0];
    EXPECT_EQ(h.y1, 0.0f);
    EXPECT_EQ(h.y2, 0.0f);
    EXPECT_EQ(h.y3, 0.0f);
    float* p[] = {block.data()};
    processAudio<float>(p, p, filter, 48000, 1, 48000, 1.0f, 0.5f, 0.5f, 0.25f);
    for (float v : block)
        ASSERT_EQ(v, 0.0f);
}

} // namespace
