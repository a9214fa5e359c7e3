#include "plugcontroller.h"
#include "plugids.h"
#include "processorrig.h"
#include "savedstate.h"
#include "voicings.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using Harness::ProcessorRig;
using Harness::stateOf;

namespace
{

class ControllerState : public testing::Test
{
protected:
    void SetUp() override { controller->initialize(host.get()); }
    void TearDown() override { controller->terminate(); }

    tresult load(std::vector<uint8_t> bytes)
    {
        MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
        return controller->setComponentState(&stream);
    }

    std::vector<ParamValue> values() const
    {
        std::vector<ParamValue> all;
        for (ParamID tag : {kLowId, kMidId, kHighId, kGainId, kOnId, kBypassId})
            all.push_back(controller->getParamNormalized(tag));
        return all;
    }

    std::unique_ptr<HostApplication> host = std::make_unique<HostApplication>();
    IPtr<PlugController> controller = Steinberg::owned(new PlugController());
};

// Nothing of such a state is applied, not even the knobs before the bad one, and not when the
// stream breaks off right after it.
TEST_F(ControllerState, AStateWithAKnobThatIsNotAFiniteNumberIsRefusedWhole)
{
    ASSERT_EQ(load(stateOf(0.1f, 0.2f, 0.3f, 0.4f, 0, 1)), kResultOk);
    const std::vector<ParamValue> before = values();
    const float inf = std::numeric_limits<float>::infinity();
    for (size_t knob = 0; knob < 4; ++knob)
        for (float bad : {std::numeric_limits<float>::quiet_NaN(), inf, -inf})
            for (size_t length : {size_t(24), 4 * knob + 4})
            {
                std::vector<uint8_t> bytes = stateOf(0.9f, 0.8f, 0.7f, 0.6f, 1, 0);
                std::memcpy(bytes.data() + 4 * knob, &bad, 4);
                bytes.resize(length);
                EXPECT_EQ(load(bytes), kResultFalse) << knob << " = " << bad << ", " << length;
                EXPECT_EQ(values(), before) << knob << " = " << bad << ", " << length;
            }
}

// The controller takes a state as the processor does: a stream that breaks off anywhere
// changes no parameter, so the knobs never show values the processor does not use.
TEST_F(ControllerState, ATruncatedStateChangesNothing)
{
    ASSERT_EQ(load(stateOf(0.1f, 0.2f, 0.3f, 0.4f, 0, 1)), kResultOk);
    const std::vector<ParamValue> before = values();
    for (size_t length : {0u, 3u, 4u, 16u, 20u, 23u})
    {
        std::vector<uint8_t> bytes = stateOf(0.9f, 0.8f, 0.7f, 0.6f, 1, 0);
        bytes.resize(length);
        EXPECT_EQ(load(bytes), kResultFalse) << length;
        EXPECT_EQ(values(), before) << length;
    }
}

TEST_F(ControllerState, FiniteKnobsOutsideTheUnitRangeAreClamped)
{
    ASSERT_EQ(load(stateOf(-1.0f, 7.0f, 3.4e38f, 0.5f, 1, 0)), kResultOk);
    EXPECT_EQ(values(), (std::vector<ParamValue>{0.0, 1.0, 1.0, 0.5, 1.0, 0.0}));
}

// The controller shows the voicing the processor runs: the saved index when this version knows
// it, else the original network, also for a state of an earlier version without one.
TEST_F(ControllerState, TheVoicingFollowsTheTwentyFourBytesAsTheProcessorReadsIt)
{
    struct Case
    {
        size_t length;
        int32 index;
        int32 shown;
    };
    constexpr int32 kRefused = -1;
    const Case cases[] = {{28, 4, 4},        {28, kVoicingCount - 1, kVoicingCount - 1},
                          {24, 4, 0},        {25, 4, kRefused},
                          {27, 4, kRefused}, {28, -2, 0},
                          {28, kVoicingCount, 0}};
    for (const Case& c : cases)
    {
        controller->setParamNormalized(kVoicingId, voicingToNormalized(9));
        controller->setParamNormalized(kLowId, 0.3);
        std::vector<uint8_t> bytes = stateOf(0.9f, 0.1f, 0.2f, 0.5f, 1, 0, c.index);
        bytes.resize(c.length);
        if (c.shown == kRefused)
        {
            EXPECT_EQ(load(bytes), kResultFalse) << c.length;
            EXPECT_EQ(controller->getParamNormalized(kVoicingId), voicingToNormalized(9));
            EXPECT_EQ(controller->getParamNormalized(kLowId), 0.3);
            continue;
        }
        ASSERT_EQ(load(bytes), kResultOk) << c.length << "/" << c.index;
        EXPECT_EQ(controller->getParamNormalized(kVoicingId), voicingToNormalized(c.shown))
            << c.length << "/" << c.index;
        EXPECT_EQ(controller->getParamNormalized(kLowId), double(0.9f));
    }
}

// What the controller shows for the switches is what the processor does with them.
TEST_F(ControllerState, SwitchesReadAsTheProcessorReadsThem)
{
    for (int32 value : {-9, -1, 0, 1, 7})
    {
        const std::vector<uint8_t> bytes = stateOf(0.5f, 0.5f, 0.5f, 0.25f, value, value);
        ProcessorRig processor(false);
        std::vector<uint8_t> copy = bytes;
        MemoryStream stream(copy.data(), static_cast<TSize>(copy.size()));
        ASSERT_EQ(processor.processor->setState(&stream), kResultOk);
        int32 on = 0, bypass = 0;
        const std::vector<uint8_t> stored = processor.state();
        std::memcpy(&on, stored.data() + 16, 4);
        std::memcpy(&bypass, stored.data() + 20, 4);

        ASSERT_EQ(load(bytes), kResultOk);
        EXPECT_EQ(controller->getParamNormalized(kOnId), double(on)) << value;
        EXPECT_EQ(controller->getParamNormalized(kBypassId), double(bypass)) << value;
    }
}

} // namespace
