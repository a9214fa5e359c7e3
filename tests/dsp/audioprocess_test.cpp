/*
 * Tests processAudio against the harness's plain difference equation, bit for bit, for float and
 * double samples, at two rates that select the single and the precise design, several channel
 * counts, and in-place or separate buffers. Further tests each check one path: an impulse, zero
 * gain, empty blocks, doubles against floats, channels sharing one buffer, moving between the two
 * designs, and recovery after non-finite input. Each test keeps one Filter across its blocks so
 * histories carry over, and Reference keeps its own histories in step. The preprocessor check
 * makes the forced plain build fail if the vector form is still selected.
 */
#include "audioprocess.h"
#include "reference_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Veldrane::Kelmora;
using Harness::referenceProcess;

// These tests run twice: with the form the compiler selects (here the vector form), and with
// the plain form forced.
#if defined(RUMBLET_PLAIN_FILTER) && defined(RUMBLET_VECTOR_FILTER)
#error "RUMBLET_PLAIN_FILTER did not force the plain form"
#endif

namespace
{

// Indexed channel first, then sample.
template <typename T> using Channels = std::vector<std::vector<T>>;

// A fixed seed gives the same noise on every run; values uniform in -1..1 are drawn as double and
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

// The pointers stay valid only while no channel vector is resized.
template <typename T> std::vector<T*> pointers(Channels<T>& c)
{
    std::vector<T*> p;
    for (auto& channel : c)
        p.push_back(channel.data());
    return p;
}

// Compares bits, so two NaNs with the same bits match and -0 differs from +0, where == would say
// the opposite for both.
template <typename T> bool sameBits(T a, T b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T> bool bitIdentical(const Channels<T>& a, const Channels<T>& b)
{
    // The four-iterator std::equal also fails when channel counts or lengths differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const std::vector<T>& x, const std::vector<T>& y)
                      { return std::equal(x.begin(), x.end(), y.begin(), y.end(), sameBits<T>); });
}

struct Block
{
    // Zero samples is allowed and makes an empty block.
    int samples;
    float low, mid, high, gain;
};

// Block sizes and knob moves that cross every path: odd sizes, a single sample, an empty
// block, knobs outside 0..1 and a gain change.
const Block kBlocks[] = {{64, 0.5f, 0.5f, 0.5f, 0.25f},  {1, 0.5f, 0.5f, 0.5f, 0.25f},
                         {77, 0.1f, 0.9f, 0.3f, 0.25f},  {0, 0.7f, 0.2f, 0.6f, 0.5f},
                         {513, 0.7f, 0.2f, 0.6f, 0.5f},  {31, 1.0f, 0.0f, 1.0f, 1.0f},
                         {200, 1.3f, -0.2f, 0.5f, 0.1f}, {4096, 0.0f, 0.0f, 0.0f, 0.25f}};

// Empty fixture; it only gives TYPED_TEST a type parameter to run over.
template <typename T> class ProcessAudio : public testing::Test
{
};
using SampleTypes = testing::Types<float, double>;
// Every TYPED_TEST below runs once with float samples and once with double.
TYPED_TEST_SUITE(ProcessAudio, SampleTypes);

// The difference equation run plainly, channel after channel, in the design that the filter
// runs at `rate`.
struct Reference
{
    double rate;
    bool precise;
    // Coefficients for both designs are kept and redesigned each block; only the design `precise`
    // picks is run, each with its own histories.
    Filter::FilterCoefficients single;
    Filter::PreciseCoefficients wide;
    std::vector<History<float>> singleStates;
    std::vector<History<double>> wideStates;

    // Histories start zeroed, one per channel, for each design.
    Reference(double rate, bool precise, int channels)
        : rate(rate), precise(precise), singleStates(channels), wideStates(channels)
    {
    }

    template <typename T> void process(const Channels<T>& in, Channels<T>& out, const Block& b)
    {
        // Both designs are recomputed from the block's knobs, so whichever is run matches this
        // block's settings.
        designToneStack(single, rate, b.low, b.mid, b.high);
        designToneStack(wide, rate, b.low, b.mid, b.high);
        if (precise)
            referenceProcess(in, out, wide, wideStates, b.gain);
        else
            referenceProcess(in, out, single, singleStates, b.gain);
    }
};

struct Rate
{
    double hz;
    bool precise;
};
// At 48 kHz the filter is expected to run the single design, at 192 kHz the precise one; the
// bit-identity test asserts this with runsPrecise.
const Rate kRates[] = {{48000, false}, {192000, true}};

TYPED_TEST(ProcessAudio, IsBitIdenticalToTheDifferenceEquation)
{
    using T = TypeParam;
    for (const Rate rate : kRates)
        for (int channels : {1, 2, 3, 6})
            for (bool inPlace : {false, true})
            {
                SCOPED_TRACE(testing::Message() << rate.hz << " Hz, " << channels
                                                << " channels, in place " << inPlace);
                Filter filter;
                filter.states.resize(channels);
                Reference reference(rate.hz, rate.precise, channels);
                // The seed advances per block, so each block gets different noise while every
                // combination sees the same sequence.
                unsigned seed = 1;
                for (const Block& b : kBlocks)
                {
                    Channels<T> in = noise<T>(channels, b.samples, seed++);
                    // Starts as a copy of the input; the reference then writes its output into it.
                    Channels<T> expected = in;
                    reference.process(in, expected, b);

                    Channels<T> out(channels, std::vector<T>(b.samples));
                    // In place, the input vectors are overwritten and inPtrs and outPtrs point at
                    // the same buffers.
                    Channels<T>& target = inPlace ? in : out;
                    auto inPtrs = pointers(in);
                    auto outPtrs = pointers(target);
                    processAudio<T>(inPtrs.data(), outPtrs.data(), filter, rate.hz, channels,
                                    b.samples, b.low, b.mid, b.high, b.gain);
                    ASSERT_EQ(filter.runsPrecise(), rate.precise);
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
    // Processed in place with zeroed histories, so the first output sample of an impulse is
    // exactly b0; later samples are not checked.
    processAudio<float>(p.data(), p.data(), filter, 44100, 2, 4, 0.5f, 0.5f, 0.5f, 0.25f);
    EXPECT_EQ(in[0][0], filter.coefficients.b0);
    EXPECT_EQ(in[1], (std::vector<float>{0, 0, 0, 0}));
    const Filter::FilterState& quiet = filter.states[1];
    // A channel fed only zeros keeps an all-zero history.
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
    // Gain 0 makes every output zero, yet the history still follows the input: x1 holds the last
    // input sample and y1 is nonzero.
    processAudio<float>(i.data(), o.data(), filter, 44100, 1, 32, 0.5f, 0.5f, 0.5f, 0.0f);
    for (float s : out[0])
        EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(filter.states[0].x1, in[0][31]);
    EXPECT_NE(filter.states[0].y1, 0.0f);
}

TEST(ProcessAudioPaths, EmptyBlockDesignsButTouchesNoSample)
{
    // Zero channels, then zero samples.
    for (auto [channels, samples] : {std::pair{0, 16}, std::pair{2, 0}})
    {
        Filter filter;
        filter.states.resize(2);
        filter.states[0].y1 = 0.25f;
        Channels<float> in(2, std::vector<float>(16, 0.5f));
        auto p = pointers(in);
        // Both empty cases return 0.0f.
        EXPECT_EQ(processAudio<float>(p.data(), p.data(), filter, 96000, channels, samples, 0.5f,
                                      0.5f, 0.5f, 0.25f),
                  0.0f);
        // The coefficients are still designed at the given rate with no sample to process.
        EXPECT_EQ(filter.coefficients.sampleRate, 96000.0f);
        // The history set before the call is untouched.
        EXPECT_EQ(filter.states[0].y1, 0.25f);
        EXPECT_EQ(in[0][0], 0.5f);
    }
}

TEST(ProcessAudioPaths, DoublesThatFitInFloatGiveTheFloatPathWidened)
{
    // Float noise widened exactly into doubles, so both paths start from the same values.
    Channels<float> f = noise<float>(2, 300, 11);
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

// A mono source fanned out may hand several channels the same buffer: it is filtered once,
// and every channel sharing it takes that output and history, so each channel's next block
// from a buffer of its own goes on as if it had been filtered alone.
TEST(ProcessAudioPaths, ChannelsSharingOneBufferAreEachFilteredOnce)
{
    for (const Rate rate : kRates)
        for (int channels : {2, 3, 6})
            for (bool inPlace : {false, true})
            {
                SCOPED_TRACE(testing::Message() << rate.hz << " Hz, " << channels
                                                << " channels, in place " << inPlace);
                const Block b{256, 0.5f, 0.5f, 0.5f, 0.25f};
                // One reference channel, since every channel is fed the one shared buffer.
                Reference reference(rate.hz, rate.precise, 1);
                Channels<float> shared = noise<float>(1, b.samples, 5);
                Channels<float> expected = shared;
                reference.process(shared, expected, b);

                Filter filter;
                filter.states.resize(channels);
                Channels<float> outs(channels, std::vector<float>(b.samples));
                // All input pointers alias one buffer; in place, the output pointers alias it too.
                std::vector<float*> in(channels, shared[0].data());
                std::vector<float*> out = inPlace ? in : pointers(outs);
                processAudio<float>(in.data(), out.data(), filter, rate.hz, channels, b.samples,
                                    b.low, b.mid, b.high, b.gain);
                for (int ch = 0; ch < channels; ++ch)
                    ASSERT_TRUE(bitIdentical<float>({{out[ch], out[ch] + b.samples}}, expected))
                        << "channel " << ch;

                Channels<float> next = noise<float>(1, b.samples, 6);
                Channels<float> nextExpected = next;
                reference.process(next, nextExpected, b);
                // Each channel now gets its own copy of the same next block; matching the one
                // continuing reference shows every channel took the shared history.
                Channels<float> separate(channels, next[0]);
                auto p = pointers(separate);
                processAudio<float>(p.data(), p.data(), filter, rate.hz, channels, b.samples, b.low,
                                    b.mid, b.high, b.gain);
                for (int ch = 0; ch < channels; ++ch)
                    ASSERT_TRUE(bitIdentical<float>({separate[ch]}, nextExpected))
                        << "next block, channel " << ch;
            }
}

// Turning Low to 0 with Mid at 1 moves the filter to the precise design, and back: the
// history goes along, so the output runs on as one filter's would. The two designs differ by
// about 6e-5 on this noise; a history left behind is off by more than 1e-2.
TEST(ProcessAudioPaths, SwitchingDesignsCarriesTheHistoryOver)
{
    // Low going from 0.02 to 0.0 with Mid at 1 is the move that selects the precise design, as the
    // `precise` array below expects.
    const Block blocks[] = {{512, 0.02f, 1.0f, 0.5f, 0.25f},
                            {512, 0.0f, 1.0f, 0.5f, 0.25f},
                            {512, 0.02f, 1.0f, 0.5f, 0.25f}};
    const bool precise[] = {false, true, false};
    Filter filter;
    filter.states.resize(1);
    // Running the precise design in every block gives one continuous filter to compare against.
    Reference throughout(48000, true, 1); // the precise design in every block
    for (int k = 0; k < 3; ++k)
    {
        const Block& b = blocks[k];
        Channels<float> in = noise<float>(1, b.samples, unsigned(k + 1));
        Channels<float> expected = in;
        throughout.process(in, expected, b);
        auto p = pointers(in);
        processAudio<float>(p.data(), p.data(), filter, 48000, 1, b.samples, b.low, b.mid, b.high,
                            b.gain);
        EXPECT_EQ(filter.runsPrecise(), precise[k]) << "block " << k;
        float worst = 0;
        for (int i = 0; i < b.samples; ++i)
            worst = std::max(worst, std::fabs(in[0][i] - expected[0][i]));
        // 1e-3 lies between the ~6e-5 difference between the designs and the >1e-2 of a history
        // left behind.
        EXPECT_LT(worst, 1e-3f) << "block " << k;
    }
}

TEST(ProcessAudioPaths, NonFiniteInputCorruptsOnlyItsOwnBlock)
{
    for (const Rate rate : kRates)
        for (float bad :
             {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        {
            SCOPED_TRACE(testing::Message() << rate.hz << " Hz, " << bad);
            const Block b{64, 0.5f, 0.5f, 0.5f, 0.25f};
            Filter filter;
            filter.states.resize(2);
            Channels<float> first = noise<float>(2, b.samples, 3);
            // One non-finite sample at index 10 of channel 1 only.
            first[1][10] = bad;
            auto p = pointers(first);
            processAudio<float>(p.data(), p.data(), filter, rate.hz, 2, b.samples, b.low, b.mid,
                                b.high, b.gain);
            EXPECT_FALSE(std::isfinite(first[1][10]));

            // Channel 0 goes on from its history, channel 1 from silence.
            Channels<float> second = noise<float>(2, b.samples, 4);
            Channels<float> expected = second;
            Reference reference(rate.hz, rate.precise, 2);
            // Channel 0 of the reference continues from the filter's history after the first
            // block; channel 1 starts from zero, the silence the filter is expected to restart
            // from.
            reference.singleStates[0] = filter.states[0];
            // The precise design's history is held inside each channel's state and is copied as
            // well.
            reference.wideStates[0] = filter.states[0].precise;
            reference.process(second, expected, b);
            auto q = pointers(second);
            processAudio<float>(q.data(), q.data(), filter, rate.hz, 2, b.samples, b.low, b.mid,
                                b.high, b.gain);
            // Bit identity shows channel 0 ran on undisturbed and channel 1 recovered fully within
            // one block.
            EXPECT_TRUE(bitIdentical(second, expected));
        }
}

} // namespace
