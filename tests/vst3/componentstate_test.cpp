/*
 * Tests the serialized component state directly on memory streams. The tests cover
 * writeComponentState's byte layout, readComponentState stopping at the first incomplete field,
 * the knob finiteness check, which switch integers count as set, and what readUsableComponentState
 * accepts and clamps. The written helper serializes a state and copies the bytes out, so tests
 * compare whole byte vectors.
 */
#include "componentstate.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

using namespace Steinberg;
using namespace Veldrane::Kelmora;

namespace
{

std::vector<uint8_t> written(const ComponentState& state)
{
    MemoryStream stream;
    writeComponentState(stream, state);
    // getData points into the stream's own buffer, so the bytes are copied out before the stream
    // is destroyed.
    auto* bytes = reinterpret_cast<uint8_t*>(stream.getData());
    return {bytes, bytes + stream.getSize()};
}

TEST(ComponentStateLayout, FourLittleEndianFloatsThenTwoInt32)
{
    EXPECT_EQ(written({0.5f, 0.5f, 0.5f, 0.25f, 1, 0}),
              (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F,
                                    0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3E,
                                    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    // The negative values and 0x01020304 show sign handling and byte order: the integer's lowest
    // byte comes first.
    EXPECT_EQ(written({-2.0f, 1.0f, 0.0f, 0.75f, -9, 0x01020304}),
              (std::vector<uint8_t>{0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x80, 0x3F,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x3F,
                                    0xF7, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01}));
}

// Cut after every byte: each field is read only when all four of its bytes are there.
TEST(ComponentStateLayout, ReadingStopsAtTheFirstIncompleteField)
{
    const ComponentState saved{0.125f, 0.25f, 0.375f, 0.75f, 5, -1};
    const std::vector<uint8_t> whole = written(saved);
    // Lengths 0 to 28 cover an empty stream, every cut, the exact 24 bytes, and four extra bytes.
    // The field count is length / 4 capped at 6, so 23 bytes give 5 fields and 28 bytes still give
    // 6.
    for (size_t length = 0; length <= whole.size() + 4; ++length)
    {
        std::vector<uint8_t> bytes = whole;
        bytes.resize(length, 0x7F);
        MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
        // 9 marks fields the reader has not touched; each field must keep it when its bytes are
        // missing.
        ComponentState read{9, 9, 9, 9, 9, 9};
        const int fields = readComponentState(stream, read);
        const int expected = static_cast<int>(std::min<size_t>(length / 4, 6));
        ASSERT_EQ(fields, expected) << length;
        const float knobs[] = {read.low, read.mid, read.high, read.gain};
        const float savedKnobs[] = {saved.low, saved.mid, saved.high, saved.gain};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(knobs[i], i < fields ? savedKnobs[i] : 9.0f) << length << " knob " << i;
        EXPECT_EQ(read.on, fields > 4 ? saved.on : 9) << length;
        EXPECT_EQ(read.bypass, fields > 5 ? saved.bypass : 9) << length;
        int64 position = 0;
        stream.tell(&position);
        // Even with extra bytes present, the reader never moves past the 24 bytes of the state.
        EXPECT_LE(position, 24) << "bytes after the state stay unread";
    }
}

TEST(ComponentStateLayout, KnobsMustBeFiniteNumbers)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only NaN and the infinities fail; out-of-range values such as -3 or 1e30 still count as
    // finite.
    EXPECT_TRUE((ComponentState{0, 1, -3, 1e30f, 0, 0}.knobsFinite()));
    for (int knob = 0; knob < 4; ++knob)
        for (float bad : {nan, inf, -inf})
        {
            ComponentState state{0.5f, 0.5f, 0.5f, 0.25f, 1, 0};
            float* knobs[] = {&state.low, &state.mid, &state.high, &state.gain};
            *knobs[knob] = bad;
            EXPECT_FALSE(state.knobsFinite()) << knob << " = " << bad;
        }
}

TEST(ComponentStateLayout, OnlyPositiveSwitchIntegersAreSet)
{
    // Only positive integers count as set; 0 and every negative value down to INT32_MIN do not.
    for (int32 value : {1, 5, INT32_MAX})
        EXPECT_TRUE(switchIsSet(value)) << value;
    for (int32 value : {0, -1, -9, INT32_MIN})
        EXPECT_FALSE(switchIsSet(value)) << value;
}

// What both readers may apply: a whole state with finite knobs, clamped into 0..1.
TEST(ComponentStateLayout, AUsableStateIsWholeFiniteAndInRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        ComponentState written;
        size_t keep;
        bool usable;
        ComponentState read;
    };
    // A negative knob clamps to 0 and a knob above 1 clamps to 1, while the switch values 5 and -2
    // pass through unchanged. A 20-byte cut is refused even though it holds five whole fields, and
    // so is a state with an infinite knob.
    const Case cases[] = {
        {{0.1f, 0.2f, 0.3f, 0.4f, 1, 0}, 24, true, {0.1f, 0.2f, 0.3f, 0.4f, 1, 0}},
        {{-1.0f, 7.0f, 1.5f, -0.0f, 5, -2}, 24, true, {0.0f, 1.0f, 1.0f, 0.0f, 5, -2}},
        {{0.1f, 0.2f, 0.3f, 0.4f, 1, 0}, 20, false, {}},
        {{0.1f, 0.2f, 0.3f, 0.4f, 1, 0}, 0, false, {}},
        {{0.1f, inf, 0.3f, 0.4f, 1, 0}, 24, false, {}}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = written(c.written);
        bytes.resize(c.keep);
        MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
        ComponentState read;
        ASSERT_EQ(readUsableComponentState(stream, read), c.usable) << c.keep;
        if (c.usable)
        {
            // Compared as written bytes rather than floats, so the clamped -0.0 must come out as
            // +0.0; float equality would treat the two as equal.
            EXPECT_EQ(written(read), written(c.read));
        }
    }
}

} // namespace
