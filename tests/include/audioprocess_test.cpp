/*
 * Checks processAudio, which designs a tone-stack filter from three knobs and applies it with a
 * gain to every channel of a block. The float and double paths are compared bit for bit with a
 * reference difference equation. Filter state carries over from block to block, so each block also
 * tests the history left by the earlier ones. Further cases cover an impulse, zero gain, empty
 * blocks, widening from float, channels sharing one buffer, and recovery after a non-finite input.
 */
#include "audioprocess.h"
#include "reference_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Veldrane::Kelmora;
using Testing::referenceProcess;

namespace
{

// One vector per channel; the tests always give every channel the same length.
template <typename T> using Channels = std::vector<std::vector<T>>;

// Makes reproducible noise in the range -1 to 1 from a seed; each value is drawn as a double and
// then converted to T.
template <typename T> Channels<T> noise(int channels, int samples, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    Channels<T> c(channels, std::vector<T>(samples));
    for (auto& channel : c)
        for (auto& s : channel)
            s = T(dist(rng));
    return c;
}

// Builds raw pointer arrays in the form processAudio takes; they stay valid only while the vectors
// are not resized.
template <typename T> std::vector<T*> pointers(Channels<T>& c)
{
    std::vector<T*> p;
    for (auto& channel : c)
        p.push_back(channel.data());
    return p;
}

// Compares bytes rather than values, which is stricter than ==; for example, 0 and -0 count as
// different.
template <typename T> bool bitIdentical(const Channels<T>& a, const Channels<T>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t ch = 0; ch < a.size(); ++ch)
        if (a[ch].size() != b[ch].size() ||
            std::memcmp(a[ch].data(), b[ch].data(), a[ch].size() * sizeof(T)) != 0)
            return false;
    return true;
}

struct Block
{
    int samples;
    float low, mid, high, gain;
};

// Block sizes and knob moves that cross every path: odd sizes, a single sample, an empty
// block, knobs outside 0..1 and a gain change.
const Block kBlocks[] = {{64, 0.5f, 0.5f, 0.5f, 0.25f},  {1, 0.5f, 0.5f, 0.5f, 0.25f},
                         {77, 0.1f, 0.9f, 0.3f, 0.25f},  {0, 0.7f, 0.2f, 0.6f, 0.5f},
                         {513, 0.7f, 0.2f, 0.6f, 0.5f},  {31, 1.0f, 0.0f, 1.0f, 1.0f},
                         {200, 1.3f, -0.2f, 0.5f, 0.1f}, {4096, 0.0f, 0.0f, 0.0f, 0.25f}};

template <typename T> class ProcessAudio : public testing::Test
{
};
using SampleTypes = testing::Types<float, double>;
TYPED_TEST_SUITE(ProcessAudio, SampleTypes);

TYPED_TEST(ProcessAudio, IsBitIdenticalToTheDifferenceEquation)
{
    using T = TypeParam;
    // Each channel count is run twice, once with separate output buffers and once in place.
    for (int channels : {1, 2, 3, 6})
        for (bool inPlace : {false, true})
        {
            SCOPED_TRACE(testing::Message() << channels << " channels, in place " << inPlace);
            Filter filter;
            // One FilterState per channel, kept across every block in kBlocks.
            filter.states.resize(channels);
            Filter::FilterCoefficients refCoefficients;
            std::vector<Filter::FilterState> refStates(channels);
            // The seed goes up by one per block, so each block gets fresh noise while every
            // channel and in-place combination sees the same sequence.
            unsigned seed = 1;
            for (const Block& b : kBlocks)
            {
                Channels<T> in = noise<T>(channels, b.samples, seed++);
                Channels<T> expected = in;
                // The reference coefficients are designed again for each block from that block's
                // knobs at 48000, just as processAudio does internally.
                designToneStack(refCoefficients, 48000, b.low, b.mid, b.high);
                referenceProcess(in, expected, refCoefficients, refStates, b.gain);

                Channels<T> out(channels, std::vector<T>(b.samples));
                // In place, the output pointers are the input pointers, so processAudio reads and
                // writes the same samples.
                Channels<T>& target = inPlace ? in : out;
                auto inPtrs = pointers(in);
                auto outPtrs = pointers(target);
                processAudio<T>(inPtrs.data(), outPtrs.data(), filter, 48000, channels, b.samples,
                                b.low, b.mid, b.high, b.gain);
                // ASSERT stops at the first block that differs; the printed sample count names
                // that block.
                ASSERT_TRUE(bitIdentical(target, expected)) << b.samples << " samples";
            }
        }
}

TEST(ProcessAudioPaths, ImpulseGivesB0OnItsChannelOnly)
{
    Filter filter;
    filter.states.resize(2);
    Channels<float> in{{1, 0, 0, 0}, {0, 0, 0, 0}};
    auto p = pointers(in);
    // A unit impulse goes on channel 0 only; the first output sample must equal the designed b0
    // with this gain of 0.25.
    processAudio<float>(p.data(), p.data(), filter, 44100, 2, 4, 0.5f, 0.5f, 0.5f, 0.25f);
    EXPECT_EQ(in[0][0], filter.coefficients.b0);
    EXPECT_EQ(in[1], (std::vector<float>{0, 0, 0, 0}));
    // All six history terms of the silent channel must stay at zero.
    const Filter::FilterState& quiet = filter.states[1];
    EXPECT_EQ(quiet.x1 + quiet.x2 + quiet.x3 + quiet.y1 + quiet.y2 + quiet.y3, 0.0f);
}

TEST(ProcessAudioPaths, ZeroGainSilencesButTheHistoryRunsOn)
{
    Filter filter;
    filter.states.resize(1);
    Channels<float> in = noise<float>(1, 32, 7);
    Channels<float> out(1, std::vector<float>(32, 1.0f));
    auto i = pointers(in);
    auto o = pointers(out);
    // The output starts filled with 1s, so the zeros show that every sample was written at zero
    // gain; x1 holding the last input shows the history still advanced.
    processAudio<float>(i.data(), o.data(), filter, 44100, 1, 32, 0.5f, 0.5f, 0.5f, 0.0f);
    for (float s : out[0])
        EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(filter.states[0].x1, in[0][31]);
    EXPECT_NE(filter.states[0].y1, 0.0f);
}

TEST(ProcessAudioPaths, EmptyBlockDesignsButTouchesNoSample)
{
    // Two empty cases: zero channels with 16 samples, and two channels with zero samples.
    for (auto [channels, samples] : {std::pair{0, 16}, std::pair{2, 0}})
    {
        Filter filter;
        filter.states.resize(2);
        filter.states[0].y1 = 0.25f;
        Channels<float> in(2, std::vector<float>(16, 0.5f));
        auto p = pointers(in);
        EXPECT_EQ(processAudio<float>(p.data(), p.data(), filter, 96000, channels, samples, 0.5f,
                                      0.5f, 0.5f, 0.25f),
                  0.0f);
        // Even with no sample processed, the coefficients are designed for the new rate, while the
        // untouched y1 of 0.25 and the unchanged input show no sample loop ran.
        EXPECT_EQ(filter.coefficients.sampleRate, 96000.0f);
        EXPECT_EQ(filter.states[0].y1, 0.25f);
        EXPECT_EQ(in[0][0], 0.5f);
    }
}

TEST(ProcessAudioPaths, DoublesThatFitInFloatGiveTheFloatPathWidened)
{
    Channels<float> f = noise<float>(2, 300, 11);
    // Every float value is exact as a double, so both paths start from the same numbers.
    Channels<double> d(2, std::vector<double>(300));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 300; ++i)
            d[ch][i] = f[ch][i];
    Filter ff, fd;
    ff.states.resize(2);
    fd.states.resize(2);
    auto pf = pointers(f);
    auto pd = pointers(d);
    processAudio<float>(pf.data(), pf.data(), ff, 44100, 2, 300, 0.2f, 0.8f, 0.4f, 0.3f);
    processAudio<double>(pd.data(), pd.data(), fd, 44100, 2, 300, 0.2f, 0.8f, 0.4f, 0.3f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(d[ch][i], double(f[ch][i]));
}

// A mono track may hand both channels the same buffer; each must be filtered once.
TEST(ProcessAudioPaths, ChannelsSharingOneBufferAreEachFilteredOnce)
{
    Channels<float> shared = noise<float>(1, 256, 5);
    Channels<float> expected = shared;
    Filter reference;
    reference.states.resize(1);
    auto e = pointers(expected);
    processAudio<float>(e.data(), e.data(), reference, 44100, 1, 256, 0.5f, 0.5f, 0.5f, 0.25f);

    Filter filter;
    filter.states.resize(2);
    // Both channel pointers alias one buffer; the result must equal a single mono pass over it.
    float* both[] = {shared[0].data(), shared[0].data()};
    processAudio<float>(both, both, filter, 44100, 2, 256, 0.5f, 0.5f, 0.5f, 0.25f);
    EXPECT_TRUE(bitIdentical(shared, expected));
}

TEST(ProcessAudioPaths, NonFiniteInputCorruptsOnlyItsOwnBlock)
{
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        Filter filter;
        filter.states.resize(2);
        Channels<float> first = noise<float>(2, 64, 3);
        // A single NaN or infinity at sample 10 of channel 1.
        first[1][10] = bad;
        auto p = pointers(first);
        processAudio<float>(p.data(), p.data(), filter, 44100, 2, 64, 0.5f, 0.5f, 0.5f, 0.25f);
        EXPECT_FALSE(std::isfinite(first[1][10]));

        Channels<float> second = noise<float>(2, 64, 4);
        Channels<float> expected = second;
        Filter::FilterCoefficients c;
        designToneStack(c, 44100, 0.5f, 0.5f, 0.5f);
        // In the reference, channel 0 continues from its real state and channel 1 starts from a
        // zeroed state, so processAudio must have reset the corrupted channel's history after the
        // bad block.
        std::vector<Filter::FilterState> states{filter.states[0], Filter::FilterState{}};
        referenceProcess(second, expected, c, states, 0.25f);
        auto q = pointers(second);
        processAudio<float>(q.data(), q.data(), filter, 44100, 2, 64, 0.5f, 0.5f, 0.5f, 0.25f);
        EXPECT_TRUE(bitIdentical(second, expected));
    }
}

} // namespace
