/*
 * Drives the plug-in's 32-byte component state through a hosted instance. The tests cover the
 * default bytes, a restore reaching both processor and controller, the refusal of streams cut
 * short, and a preset written by one instance and loaded into another. stateBytes builds a state
 * from four float knobs followed by int32 fields at offsets 16, 20, 24 and 28. Tests compare the
 * bytes the processor writes back and the normalized values the controller reports, and each test
 * gets a fresh HostedPlugin from the fixture.
 */
#include "hosted_plugin.h"

#include "plugids.h"

#include "core/statefiles.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;

namespace
{

// Voicing and response default to 0, so a call with six values gives a state whose last eight
// bytes are zero.
std::vector<char> stateBytes(float low, float mid, float high, float gain, std::int32_t on,
                             std::int32_t bypass, std::int32_t voicing = 0,
                             std::int32_t response = 0)
{
    std::vector<char> bytes(32);
    const float knobs[] = {low, mid, high, gain};
    std::memcpy(bytes.data(), knobs, 16); // little-endian host, as the format is
    std::memcpy(bytes.data() + 16, &on, 4);
    std::memcpy(bytes.data() + 20, &bypass, 4);
    std::memcpy(bytes.data() + 24, &voicing, 4);
    std::memcpy(bytes.data() + 28, &response, 4);
    return bytes;
}

// The six values most tests compare; voicing and response are checked on their own where needed.
struct ControllerValues
{
    ParamValue low, mid, high, gain, on, bypass;
};

ControllerValues valuesOf(IEditController& controller)
{
    return {controller.getParamNormalized(kLowId),  controller.getParamNormalized(kMidId),
            controller.getParamNormalized(kHighId), controller.getParamNormalized(kGainId),
            controller.getParamNormalized(kOnId),   controller.getParamNormalized(kBypassId)};
}

// Uses exact equality, so each expected value must be the double the controller derives from the
// stored float; this is why callers write double(0.3f) rather than 0.3.
void expectValues(IEditController& controller, const ControllerValues& expected)
{
    const ControllerValues actual = valuesOf(controller);
    EXPECT_EQ(actual.low, expected.low);
    EXPECT_EQ(actual.mid, expected.mid);
    EXPECT_EQ(actual.high, expected.high);
    EXPECT_EQ(actual.gain, expected.gain);
    EXPECT_EQ(actual.on, expected.on);
    EXPECT_EQ(actual.bypass, expected.bypass);
}

class StateTest : public ::testing::Test
{
protected:
    HostedPlugin hosted;
};

TEST_F(StateTest, FreshProcessorWritesTheDefaultsAndTheControllerFollows)
{
    // The state a fresh processor writes, with the controller's matching normalized defaults
    // checked below.
    const std::vector<unsigned char> expected = {
        0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00,
        0x80, 0x3E, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00};
    const std::vector<char> state = hosted.plugin->componentState();
    EXPECT_EQ(std::vector<unsigned char>(state.begin(), state.end()), expected);
    expectValues(hosted.controller(), {0.5, 0.5, 0.5, 0.25, 1.0, 0.0});
}

TEST_F(StateTest, RestoredStateReachesProcessorAndController)
{
    const auto state = stateBytes(0.3f, 0.7f, 0.1f, 0.5f, 1, 1, 8, 1);
    hosted.plugin->restoreComponentState(state, "test state");
    // The processor writes back exactly the bytes it was given, voicing and response included.
    EXPECT_EQ(hosted.plugin->componentState(), state);
    expectValues(hosted.controller(), {double(0.3f), double(0.7f), double(0.1f), 0.5, 1.0, 1.0});
    // The knob travels as a float and is widened without rounding, so the controller reports
    // 0.30000001192092896 rather than 0.3.
    EXPECT_EQ(hosted.controller().getParamNormalized(kLowId), 0.30000001192092896);
    // Stored voicing 8 shows as 8/25, and stored response 1 shows as 1.0.
    EXPECT_EQ(hosted.controller().getParamNormalized(kVoicingId), 8.0 / 25);
    EXPECT_EQ(hosted.controller().getParamNormalized(kResponseId), 1.0);
}

// One cut of kStreamState: its length, the result each reader must return, what the controller
// shows afterwards, and whether the processor adopts the stream.
struct PartialStream
{
    const char* name;
    size_t length;
    tresult processorAnswer;
    tresult controllerAnswer;
    ControllerValues controllerAfter;
    bool processorTakesIt;

    // ctest lists cases by name, not as raw bytes.
    friend void PrintTo(const PartialStream& c, std::ostream* os) { *os << c.name; }
};

// Every partial stream is cut from this state; the plug-in starts from `kBefore`.
const std::vector<char> kStreamState = stateBytes(0.125f, 0.25f, 0.375f, 0.75f, 0, 1);
// Differs from kStreamState in every knob and switch, so a partial read of any of them would show.
const std::vector<char> kBefore = stateBytes(0.5f, 0.5f, 0.5f, 0.5f, 1, 0);

class PartialStreamTest : public StateTest, public ::testing::WithParamInterface<PartialStream>
{
};

// Processor and controller alike take a state whole or not at all, so the knobs never show
// values the processor does not use.
TEST_P(PartialStreamTest, ProcessorAndControllerTakeAllOrNothing)
{
    const PartialStream& c = GetParam();
    // A known starting point, so a refused stream must leave exactly kBefore.
    hosted.plugin->restoreComponentState(kBefore, "starting state");
    std::vector<char> bytes = kStreamState;
    // Every length in the table is at most 32, so this only cuts. 16 and 20 bytes end on field
    // boundaries, and 30 bytes ends inside the response field.
    bytes.resize(c.length, 0x7F);

    // Each reader gets its own stream, because the processor's read moves the first stream's
    // position.
    MemoryStream forProcessor(bytes.data(), TSize(bytes.size()));
    EXPECT_EQ(hosted.plugin->component().setState(&forProcessor), c.processorAnswer);
    EXPECT_EQ(hosted.plugin->componentState(), c.processorTakesIt ? kStreamState : kBefore);

    MemoryStream forController(bytes.data(), TSize(bytes.size()));
    // The controller receives the stream directly rather than copying the processor, and must
    // refuse a cut stream on its own.
    EXPECT_EQ(hosted.controller().setComponentState(&forController), c.controllerAnswer);
    expectValues(hosted.controller(), c.controllerAfter);
    if (c.processorTakesIt)
    {
        int64 position = 0;
        forController.tell(&position);
        EXPECT_EQ(position, 32) << "bytes after the state stay unread";
    }
}

// Only the full 32 bytes are accepted. For every shorter cut, both readers answer kResultFalse and
// the controller keeps kBefore's values.
INSTANTIATE_TEST_SUITE_P(Lengths, PartialStreamTest,
                         ::testing::Values(PartialStream{"TwentyBytes",
                                                         20,
                                                         kResultFalse,
                                                         kResultFalse,
                                                         {0.5, 0.5, 0.5, 0.5, 1.0, 0.0},
                                                         false},
                                           PartialStream{"SixteenBytes",
                                                         16,
                                                         kResultFalse,
                                                         kResultFalse,
                                                         {0.5, 0.5, 0.5, 0.5, 1.0, 0.0},
                                                         false},
                                           PartialStream{"ThirtyBytes",
                                                         30,
                                                         kResultFalse,
                                                         kResultFalse,
                                                         {0.5, 0.5, 0.5, 0.5, 1.0, 0.0},
                                                         false},
                                           PartialStream{"ThirtyTwoBytes",
                                                         32,
                                                         kResultOk,
                                                         kResultOk,
                                                         {0.125, 0.25, 0.375, 0.75, 0.0, 1.0},
                                                         true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateTest, PresetRoundTripRestoresAnotherInstance)
{
    const auto state = stateBytes(0.9f, 0.2f, 0.65f, 0.4f, 1, 0, 17, 1);
    hosted.plugin->restoreComponentState(state, "test state");
    const std::vector<char> preset = vst3host::presetBytes(*hosted.plugin);
    ASSERT_GE(preset.size(), 4u);
    EXPECT_EQ(std::string(preset.data(), 4), "VST3");

    // The process id in the name keeps concurrent test processes from sharing one file in the
    // temporary directory.
    const auto path = std::filesystem::temp_directory_path() /
                      ("rumblet-preset-" + std::to_string(::getpid()) + ".vstpreset");
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // loaded.
    std::ofstream(path, std::ios::binary).write(preset.data(), std::streamsize(preset.size()));
    // A separate instance, so a restored state can only have come from the file.
    HostedPlugin other;
    vst3host::loadPresetFile(*other.plugin, path);
    std::filesystem::remove(path);

    EXPECT_EQ(other.plugin->componentState(), state);
    expectValues(other.controller(),
                 {double(0.9f), double(0.2f), double(0.65f), double(0.4f), 1.0, 0.0});
}

} // namespace
