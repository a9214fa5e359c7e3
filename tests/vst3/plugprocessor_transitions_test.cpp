#include "knobmoves.h"
#include "processorrig.h"

#include "engine.h"
#include "plugids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

// A processor at `rate` fed block by block from a stereo signal, in place, as hosts do.
struct Session
{
    ProcessorRig h{false};
    int32 blockSize;

    Session(double rate, int32 blockSize, const Settings& settings) : blockSize(blockSize)
    {
        startAt(h, rate, settings);
    }

    // Runs `frames` of `in` from `start`; `change` is sent with the first block, `silent`
    // marks every block's input silent.
    void run(Stereo& s, int32 start, int32 frames, std::pair<ParamID, double> change = {0, 0},
             bool silent = false, uint64* lastFlags = nullptr)
    {
        for (int32 at = start; at < start + frames; at += blockSize)
        {
            const int32 n = std::min(blockSize, start + frames - at);
            Block block({s.left.data() + at, s.right.data() + at},
                        {s.left.data() + at, s.right.data() + at}, n);
            if (change.first != 0 && at == start)
                block.set(change.first, {change.second});
            if (silent)
                block.input.silenceFlags = 0b11;
            h.run(block);
            if (lastFlags)
                *lastFlags = block.output.silenceFlags;
        }
    }
};

// Switching the effect out and in crossfades over about 10 ms: no step larger than the
// steady ones of the dry and the filtered sine. Once faded out the output is the input bit
// for bit, and once faded back in it is what a processor never switched out gives, because
// the filter kept running.
TEST(ProcessorSwitching, BypassAndOnCrossfadeAndTheFilterRunsOn)
{
    const double rate = 48000;
    const int32 second = 48000;
    for (auto [tag, out, in] : {std::tuple{kBypassId, 1.0, 0.0}, std::tuple{kOnId, 0.0, 1.0}})
        for (int32 blockSize : {1, 100, 512})
        {
            SCOPED_TRACE(testing::Message() << "tag " << tag << ", blocks of " << blockSize);
            const Stereo dry = sine(1000, 0.5, rate, 3 * second);
            Stereo steady = dry, switched = dry;
            Session never(rate, blockSize, {{kLowId, 1.0}, {kHighId, 0.0}});
            never.run(steady, 0, 3 * second);
            Session s(rate, blockSize, {{kLowId, 1.0}, {kHighId, 0.0}});
            s.run(switched, 0, second / 2);
            s.run(switched, second / 2, second, {tag, out});
            s.run(switched, 3 * second / 2, 3 * second / 2, {tag, in});

            const double steadyStep = std::max(largestStep(steady.left, second / 4, 3 * second),
                                               largestStep(dry.left, 0, 3 * second));
            EXPECT_LE(largestStep(switched.left, second / 4, 3 * second), 1.1 * steadyStep);
            // Faded out after 10 ms: the input itself.
            const size_t outFrom = second / 2 + 480, outTo = 3 * second / 2;
            EXPECT_TRUE(std::equal(switched.left.begin() + outFrom, switched.left.begin() + outTo,
                                   dry.left.begin() + outFrom));
            // Faded back in: the never-switched output, bit for bit.
            const size_t inFrom = 3 * second / 2 + 480;
            EXPECT_TRUE(std::equal(switched.left.begin() + inFrom, switched.left.end(),
                                   steady.left.begin() + inFrom));
        }
}

// Flagged silence lets the filter ring out on zeros rather than cutting it off, within the
// tail the processor reports; then the histories are exactly zero, the output is flagged
// silent, and a tone that comes back starts as on a fresh instance.
TEST(ProcessorSilence, TheTailRingsOutThenTheNextToneStartsAfresh)
{
    for (double rate : {44100.0, 48000.0, 192000.0})
        for (int32 blockSize : {64, 1000})
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, blocks of " << blockSize);
            Session s(rate, blockSize, {{kLowId, 1.0}});
            const uint32 tail = s.h.processor->getTailSamples();
            EXPECT_GT(tail, uint32(rate * 0.1));
            EXPECT_LT(tail, uint32(rate * 2.0));
            const int32 toneFrames = int32(rate);
            Stereo tone = sine(80, 1.0, rate, toneFrames);
            s.run(tone, 0, toneFrames);
            const double steadyStep = largestStep(tone.left, toneFrames / 2, toneFrames);

            const int32 tailFrames = int32(tail) + blockSize;
            Stereo quiet{std::vector<float>(size_t(tailFrames), 0.0f),
                         std::vector<float>(size_t(tailFrames), 0.0f)};
            uint64 flags = 0;
            s.run(quiet, 0, tailFrames, {0, 0}, true, &flags);
            EXPECT_LE(std::fabs(double(quiet.left[0]) - double(tone.left.back())),
                      1.1 * steadyStep);
            EXPECT_GT(std::fabs(quiet.left[size_t(rate * 0.01)]), 1e-3) << "cut off";
            Stereo more{std::vector<float>(size_t(blockSize), 0.0f),
                        std::vector<float>(size_t(blockSize), 0.0f)};
            s.run(more, 0, blockSize, {0, 0}, true, &flags);
            EXPECT_EQ(flags, 0b11u) << "not silent within the reported tail";

            Stereo back = sine(80, 1.0, rate, 4096), fresh = back;
            s.run(back, 0, 4096);
            Session f(rate, blockSize, {{kLowId, 1.0}});
            f.run(fresh, 0, 4096);
            EXPECT_EQ(back.left, fresh.left);
        }
}

// Hosts send null channel pointers for an inactive bus: a null input reads as silence, a null
// output is skipped, on every path.
TEST(ProcessorEdges, NullChannelPointersNeverCrash)
{
    for (auto [tag, value] : {std::pair{kLowId, 0.5}, std::pair{kBypassId, 1.0}})
        for (uint64 silenceFlags : {0u, 0b11u})
            for (int32 samples : {1, 64, 3000})
            {
                SCOPED_TRACE(testing::Message() << tag << " " << silenceFlags << " " << samples);
                ProcessorRig h;
                std::vector<float> left = noise(samples, 1), right = noise(samples, 2);
                std::vector<float> outLeft(size_t(samples), 7.0f);
                Block block({nullptr, right.data()}, {outLeft.data(), nullptr}, samples);
                block.set(tag, {value});
                block.input.silenceFlags = silenceFlags;
                EXPECT_EQ(h.run(block), kResultOk);
                for (float v : outLeft)
                    ASSERT_EQ(v, 0.0f);              // silence in, fresh filter: silence out
                EXPECT_EQ(right, noise(samples, 2)); // the input is never written
                Block both({nullptr, nullptr}, {nullptr, nullptr}, samples);
                EXPECT_EQ(h.run(both), kResultOk);
            }
}

// A point within a block takes effect where the control period that holds it starts: what
// comes before is what the block would have been without it.
TEST(ProcessorParameters, PointsTakeEffectAtTheirControlPeriods)
{
    ProcessorRig a, b;
    for (ProcessorRig* h : {&a, &b})
    {
        std::vector<float> warm = noise(4096, 3);
        Block block({warm.data(), warm.data()}, {warm.data(), warm.data()}, 4096);
        h->run(block);
    }
    std::vector<float> plain = noise(512, 4), moved = plain;
    Block still({plain.data(), plain.data()}, {plain.data(), plain.data()}, 512);
    a.run(still);
    Block moving({moved.data(), moved.data()}, {moved.data(), moved.data()}, 512);
    Steinberg::int32 index = 0;
    moving.changes.addParameterData(kHighId, index)->addPoint(300, 0.0, index);
    b.run(moving);
    const size_t start = 300 / Engine::kControlPeriod * Engine::kControlPeriod;
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + long(start), moved.begin()));
    EXPECT_NE(plain[start], moved[start]);
}

} // namespace
