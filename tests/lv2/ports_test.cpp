#include "ports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Lv2;

namespace
{
const ControlPort& portOf(Param param)
{
    return *std::find_if(kControls.begin(), kControls.end(),
                         [param](const ControlPort& c) { return c.param == param; });
}

const ControlPort& voicingPort = portOf(Param::Voicing);
const ControlPort& responsePort = portOf(Param::Response);
const ControlPort& onPort = portOf(Param::On);
const ControlPort& enabledPort = portOf(Param::Bypass);
} // namespace

// Every index a host may send, a little off its integer too, selects that voicing as the engine
// reads it; values beyond the list select its ends.
TEST(Lv2Ports, VoicingIndexSelectsThatVoicing)
{
    for (int32_t i = 0; i < kVoicingCount; ++i)
        for (float off : {-0.3f, 0.0f, 0.3f})
        {
            const float value = float(i) + off;
            EXPECT_EQ(voicingFromNormalized(normalizedValue(voicingPort, value)),
                      std::clamp(i, 0, kVoicingCount - 1))
                << value;
        }
    struct Case
    {
        float value;
        int32_t voicing;
    };
    for (const Case& c : {Case{-5.0f, 0}, Case{1e9f, kVoicingCount - 1},
                          Case{std::numeric_limits<float>::infinity(), kVoicingCount - 1},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0}})
        EXPECT_EQ(voicingFromNormalized(normalizedValue(voicingPort, c.value)), c.voicing)
            << c.value;
}

// The response port reads as the voicing's, over its own list: Classic at 0 and below, Circuit
// from 0.5 and beyond 1; its values read back as the port values that name them.
TEST(Lv2Ports, ResponseIndexSelectsThatResponse)
{
    struct Case
    {
        float value;
        Response response;
    };
    for (const Case& c : {Case{0.0f, Response::Classic}, Case{0.3f, Response::Classic},
                          Case{0.7f, Response::Circuit}, Case{1.0f, Response::Circuit},
                          Case{-5.0f, Response::Classic}, Case{1e9f, Response::Circuit},
                          Case{std::numeric_limits<float>::quiet_NaN(), Response::Classic}})
        EXPECT_EQ(responseFromNormalized(normalizedValue(responsePort, c.value)), c.response)
            << c.value;
    for (Response r : {Response::Classic, Response::Circuit})
        EXPECT_EQ(portValue(responsePort, responseToNormalized(r)), float(int32_t(r)));
}

// The switches as the engine reads them: On anywhere above zero, and the host's enabled the
// other way round from Bypass.
TEST(Lv2Ports, TogglesReadAsTheEngineReadsTheSwitches)
{
    struct Case
    {
        float value;
        bool on;
        bool bypassed;
    };
    for (const Case& c : {Case{1.0f, true, false}, Case{0.0f, false, true},
                          Case{0.01f, true, false}, Case{-1.0f, false, true}})
    {
        EXPECT_EQ(onFromNormalized(normalizedValue(onPort, c.value)), c.on) << c.value;
        EXPECT_EQ(bypassFromNormalized(normalizedValue(enabledPort, c.value)), c.bypassed)
            << c.value;
    }
}

// What the turtle files give as defaults and presets reads back as the value it came from.
TEST(Lv2Ports, PortValuesReadBackAsTheirNormalizedValues)
{
    for (const ControlPort& control : kControls)
    {
        const double normalized = paramInfo(control.param).defaultValue;
        EXPECT_EQ(normalizedValue(control, portValue(control, normalized)),
                  control.reading == Reading::Normalized ? double(float(normalized)) : normalized)
            << control.symbol;
    }
    for (int32_t i = 0; i < kVoicingCount; ++i)
        EXPECT_EQ(
            normalizedValue(voicingPort, portValue(voicingPort, voicingToNormalized(i))),
            voicingToNormalized(i));
}
