/*
 * Tests how the processor saves and restores its state. getState writes four single-precision
 * knobs at offsets 0, 4, 8 and 12, followed by integer fields for the switches, the voicing and
 * the response; setState reads them back. The helpers load bytes through a MemoryStream, move
 * every parameter away from its default in one block without audio, and check that a refused load
 * leaves the saved bytes unchanged. The cases cover defaults, round trips, cuts at and inside each
 * field, trailing bytes, unknown indices, signed switch reading, clamping of finite knobs, and
 * refusal of NaN or infinity.
 */
#include "processorrig.h"
#include "reference_filter.h"
#include "savedstate.h"

#include "plugids.h"
#include "voicings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

// The 32 bytes a processor writes before anything changes it; tests also load it to put a
// processor back to that state.
const std::vector<uint8_t> kDefaultState = {
    0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00,
    0x80, 0x3E, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00};

// Takes the bytes by value, so the stream reads the function's own copy. When endPosition is
// given, it receives how far setState read, which shows whether trailing bytes were consumed.
tresult load(ProcessorRig& h, std::vector<uint8_t> bytes, int64* endPosition = nullptr)
{
    MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
    const tresult result = h.processor->setState(&stream);
    if (endPosition)
        stream.tell(endPosition);
    return result;
}

// Sends every parameter a value in a block with no audio, turning the effect off and bypassing it
// at once and choosing voicing 7. This puts the state away from kDefaultState, so a later
// comparison can tell whether a load changed anything.
void moveEverything(ProcessorRig& h)
{
    Block block({}, {}, 0);
    block.set(kLowId, {0.9});
    block.set(kMidId, {0.1});
    block.set(kHighId, {0.2});
    block.set(kGainId, {0.7});
    block.set(kOnId, {0.0});
    block.set(kBypassId, {1.0});
    block.set(kVoicingId, {voicingToNormalized(7)});
    h.run(block);
}

// A damaged state leaves a processor whose every value has moved as it was.
void expectRefusedWhole(const std::vector<uint8_t>& bytes)
{
    ProcessorRig h;
    moveEverything(h);
    // The snapshot is taken after moving, so a load that applied only some fields would show up as
    // a difference.
    const std::vector<uint8_t> before = h.state();
    EXPECT_EQ(load(h, bytes), kResultFalse);
    EXPECT_EQ(h.state(), before);
}

TEST(ProcessorState, ANewProcessorWritesTheDefaultBytes)
{
    ProcessorRig h(false);
    EXPECT_EQ(h.state(), kDefaultState);
    // With no stream to write to, getState fails.
    EXPECT_EQ(h.processor->getState(nullptr), kResultFalse);
}

TEST(ProcessorState, TheDefaultsRestoreAChangedProcessor)
{
    ProcessorRig h;
    moveEverything(h);
    // Makes sure the reload below has something to restore, so the test cannot pass by doing
    // nothing.
    EXPECT_NE(h.state(), kDefaultState);
    EXPECT_EQ(load(h, kDefaultState), kResultOk);
    EXPECT_EQ(h.state(), kDefaultState);
}

TEST(ProcessorState, RoundTripKeepsSinglePrecisionValues)
{
    ProcessorRig a;
    moveEverything(a);
    ProcessorRig b;
    EXPECT_EQ(load(b, a.state()), kResultOk);
    EXPECT_EQ(b.state(), a.state());

    // A queue value is a double, but the state keeps a float: 0.3 comes back as the nearest
    // single, 0.30000001192092896, read from the first four bytes, where low lives.
    Block block({}, {}, 0);
    block.set(kLowId, {0.3});
    a.run(block);
    ProcessorRig c;
    load(c, a.state());
    float low = 0;
    std::memcpy(&low, c.state().data(), 4);
    EXPECT_EQ(double(low), 0.30000001192092896);
}

TEST(ProcessorState, ATruncatedStreamChangesNothing)
{
    ProcessorRig h;
    moveEverything(h);
    const std::vector<uint8_t> before = h.state();
    // Length 0 is empty, 4 is after the first knob, 16 is after all four knobs, 20 is after on,
    // and 23 is inside bypass. Each must be refused with the moved state intact.
    for (size_t length : {0u, 4u, 16u, 20u, 23u})
    {
        std::vector<uint8_t> bytes = kDefaultState;
        bytes.resize(length);
        EXPECT_EQ(load(h, bytes), kResultFalse) << length;
        EXPECT_EQ(h.state(), before) << length;
    }
    // A null stream is refused the same way.
    EXPECT_EQ(h.processor->setState(nullptr), kResultFalse);
}

TEST(ProcessorState, TrailingBytesAreLeftUnread)
{
    ProcessorRig h;
    std::vector<uint8_t> bytes = kDefaultState;
    // Four extra bytes after the 32: the load still succeeds, and the stream is left at 32, so
    // setState reads only its own fields.
    bytes.insert(bytes.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    int64 end = 0;
    EXPECT_EQ(load(h, bytes, &end), kResultOk);
    EXPECT_EQ(end, 32);
}

// What the voicing's four bytes after the 24 give: a state of an earlier version (no index) and
// indices this version does not know load their knobs and switches with the original network;
// a known index selects its voicing, which the next block designs with. A state cut inside the
// index is damaged and refused whole, as one cut inside the 24 bytes is.
TEST(ProcessorState, TheVoicingIndexFollowsTheTwentyFourBytes)
{
    struct Case
    {
        size_t length;
        int32 index;
        int32 loaded;
    };
    constexpr int32 kRefused = -1;
    // Each case gives the bytes kept, the index written, and the index the reload should report,
    // or kRefused. At 24 bytes the voicing is absent and 0 loads. Lengths 25 to 27 cut inside the
    // voicing field. The values -1, kVoicingCount and the largest int32 are unknown and load 0.
    const Case cases[] = {{28, 5, 5},          {28, kVoicingCount - 1, kVoicingCount - 1},
                          {24, 5, 0},          {25, 5, kRefused},
                          {26, 5, kRefused},   {27, 5, kRefused},
                          {28, -1, 0},         {28, kVoicingCount, 0},
                          {28, 0x7fffffff, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.length << " bytes, index " << c.index);
        ProcessorRig h;
        // stateOf builds bytes in the saved layout (four knobs, on, bypass, voicing); resize then
        // cuts them to the case's length.
        std::vector<uint8_t> bytes = stateOf(0.9f, 0.1f, 0.2f, 0.5f, 1, 0, c.index);
        bytes.resize(c.length);
        if (c.loaded == kRefused)
        {
            expectRefusedWhole(bytes);
            continue;
        }
        ASSERT_EQ(load(h, bytes), kResultOk);
        EXPECT_EQ(h.state(), stateOf(0.9f, 0.1f, 0.2f, 0.5f, 1, 0, c.loaded));
        // Left and right carry the same noise. The left output must match the reference filter
        // designed with the loaded voicing, so the index reaches the design and not only the saved
        // bytes.
        std::vector<float> left = noise(128, 40), right = left;
        Block block({left.data(), right.data()}, {left.data(), right.data()}, 128);
        h.run(block);
        EXPECT_EQ(left, filteredAlone(noise(128, 40), 44100, 0.9f, 0.1f, 0.2f, 0.5f,
                                      kVoicings[size_t(c.loaded)]));
    }
}

// The response's four bytes after the voicing's, as the voicing's after the 24: states of 24
// and 28 bytes and indices this version does not know load as Classic, a field cut short is
// refused whole, and Circuit is what the next block runs.
TEST(ProcessorState, TheResponseFollowsTheVoicing)
{
    struct Case
    {
        size_t length;
        int32 index;
        int32 loaded;
    };
    constexpr int32 kRefused = -1;
    // The same pattern, one field later: 32 keeps response 1; 28 and 24 drop it and load 0; 29 to
    // 31 cut inside it; -1, 2 and the largest int32 are unknown and load 0.
    const Case cases[] = {{32, 1, 1},        {28, 1, 0},        {24, 1, 0},
                          {29, 1, kRefused}, {30, 1, kRefused}, {31, 1, kRefused},
                          {32, -1, 0},       {32, 2, 0},        {32, 0x7fffffff, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.length << " bytes, index " << c.index);
        ProcessorRig h;
        std::vector<uint8_t> bytes = stateOf(0.9f, 0.1f, 0.2f, 0.5f, 1, 0, 3, c.index);
        bytes.resize(c.length);
        if (c.loaded == kRefused)
        {
            expectRefusedWhole(bytes);
            continue;
        }
        ASSERT_EQ(load(h, bytes), kResultOk);
        // Voicing 3 survives only while its four bytes are kept; at 24 bytes it falls back to 0
        // together with the response.
        const int32 voicing = c.length >= 28 ? 3 : 0;
        EXPECT_EQ(h.state(), stateOf(0.9f, 0.1f, 0.2f, 0.5f, 1, 0, voicing, c.loaded));
        std::vector<float> left = noise(128, 40), right = left;
        Block block({left.data(), right.data()}, {left.data(), right.data()}, 128);
        h.run(block);
        EXPECT_EQ(left, filteredAlone(noise(128, 40), 44100, 0.9f, 0.1f, 0.2f, 0.5f,
                                      kVoicings[size_t(voicing)], Response(c.loaded)));
    }
}

TEST(ProcessorState, AChosenVoicingIsSavedAndRestored)
{
    ProcessorRig a;
    Block block({}, {}, 0);
    block.set(kVoicingId, {voicingToNormalized(12)});
    a.run(block);
    // Setting only the voicing leaves the other fields at what a fresh rig saves: knobs 0.5, 0.5,
    // 0.5 and 0.25, on, not bypassed.
    EXPECT_EQ(a.state(), stateOf(0.5f, 0.5f, 0.5f, 0.25f, 1, 0, 12));
    ProcessorRig b;
    ASSERT_EQ(load(b, a.state()), kResultOk);
    EXPECT_EQ(b.state(), a.state());
}

TEST(ProcessorState, SwitchIntegersAreTestedSigned)
{
    struct Case
    {
        int32 on, bypass;
        int32 storedOn, storedBypass;
    };
    // On 5 reads as on and -3 as off; bypass -1 reads as off and 7 as on. Each is saved back as 0
    // or 1, so a switch counts as set only when its integer is positive.
    for (const Case& c : {Case{5, 0, 1, 0}, Case{-3, 0, 0, 0}, Case{1, -1, 1, 0}, Case{1, 7, 1, 1}})
    {
        ProcessorRig h;
        ASSERT_EQ(load(h, stateOf(0.5f, 0.5f, 0.5f, 0.25f, c.on, c.bypass)), kResultOk);
        EXPECT_EQ(h.state(), stateOf(0.5f, 0.5f, 0.5f, 0.25f, c.storedOn, c.storedBypass))
            << c.on << "/" << c.bypass;
    }
}

// A finite knob outside 0..1 is clamped, as the parameter queue's values are; the switches
// keep their own reading.
TEST(ProcessorState, FiniteKnobsOutsideTheUnitRangeAreClamped)
{
    ProcessorRig h;
    // -1 clamps to 0, 7 and 3.4e38 clamp to 1, and -0.0 must be saved as +0.0, because the
    // expected bytes differ from the input in the sign bit.
    ASSERT_EQ(load(h, stateOf(-1.0f, 7.0f, 3.4e38f, -0.0f, 1, 0)), kResultOk);
    EXPECT_EQ(h.state(), stateOf(0.0f, 1.0f, 1.0f, 0.0f, 1, 0));
}

// The restored values take effect with the next block; the histories carry on.
TEST(ProcessorState, RestoredKnobsReachTheNextBlock)
{
    ProcessorRig h;
    ASSERT_EQ(load(h, stateOf(0.9f, 0.1f, 0.2f, 0.25f, 1, 0)), kResultOk);
    std::vector<float> left = noise(64, 41), right = left;
    Block block({left.data(), right.data()}, {left.data(), right.data()}, 64);
    h.run(block);
    EXPECT_EQ(left, filteredAlone(noise(64, 41), 44100, 0.9f, 0.1f, 0.2f, 0.25f));
}

// NaN or infinity in a knob would leave every later block NaN.
TEST(ProcessorState, AStateWithAKnobThatIsNotAFiniteNumberIsRefusedWhole)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (size_t knob = 0; knob < 4; ++knob)
        for (float bad : {std::numeric_limits<float>::quiet_NaN(), inf, -inf})
        {
            ProcessorRig h;
            moveEverything(h);
            const std::vector<uint8_t> before = h.state();
            std::vector<uint8_t> bytes = stateOf(0.5f, 0.5f, 0.5f, 0.25f, 1, 0);
            // Overwrites knob number `knob`, at offset 4 * knob, with NaN, +inf or -inf.
            std::memcpy(bytes.data() + 4 * knob, &bad, 4);
            EXPECT_EQ(load(h, bytes), kResultFalse) << "knob " << knob << " = " << bad;
            EXPECT_EQ(h.state(), before) << "knob " << knob << " = " << bad;

            // Loading the defaults and then the bad bytes again checks refusal from a second
            // starting state. The block of constant 0.5 that follows must come out all finite, so
            // nothing of the bad knob reached the filter.
            load(h, kDefaultState);
            load(h, bytes);
            std::vector<float> buffer(64, 0.5f);
            Block block({buffer.data(), buffer.data()}, {buffer.data(), buffer.data()}, 64);
            h.run(block);
            for (float sample : buffer)
                ASSERT_TRUE(std::isfinite(sample)) << "knob " << knob << " = " << bad;
        }
}

} // namespace
