/*
 * Checks a hosted plug-in's edit controller through its VST3 interfaces. It covers the published
 * parameters with their order, titles, flags and defaults, value text both ways, clamping of
 * stored values, the lack of controller state, and answers on the connection point. Table-driven
 * and parameterised tests each start from a fresh HostedPlugin.
 */
#include "hosted_plugin.h"

#include "plugids.h"
#include "voicings.h"

#include "core/descriptions.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;

namespace
{

class ControllerTest : public ::testing::Test
{
protected:
    HostedPlugin hosted;
    // Declared after hosted, so it binds once hosted exists and stays valid for the fixture's
    // life.
    IEditController& controller = hosted.controller();
};

// The ParameterInfo fields expected for one parameter, compared field by field.
struct ExpectedParameter
{
    ParamID tag;
    const char* title;
    const char* shortTitle;
    const char* units;
    int32 stepCount;
    ParamValue defaultValue;
    int32 flags;
};

// Listed in the order the controller publishes them. The test walks this array and the described
// parameters in step, which puts Voicing at index 6.
const ExpectedParameter kParameters[] = {
    {kBypassId, "Bypass", "", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass},
    {kLowId, "Low", "Low", "", 0, 0.5, ParameterInfo::kCanAutomate},
    {kMidId, "Mid", "Mid", "", 0, 0.5, ParameterInfo::kCanAutomate},
    {kHighId, "High", "High", "", 0, 0.5, ParameterInfo::kCanAutomate},
    {kGainId, "Gain", "Gain", "", 0, 0.25, ParameterInfo::kCanAutomate},
    {kOnId, "On", "On", "On/Off", 1, 1.0, ParameterInfo::kCanAutomate},
    {kVoicingId, "Voicing", "Voicing", "", kVoicingCount - 1, 0.0,
     ParameterInfo::kCanAutomate | ParameterInfo::kIsList},
    {kResponseId, "Response", "Response", "", 1, 0.0,
     ParameterInfo::kCanAutomate | ParameterInfo::kIsList},
};

TEST_F(ControllerTest, PublishesTheEightParametersInOrder)
{
    // The controller's own count and the host's description are both checked, so a mismatch
    // between them shows.
    ASSERT_EQ(controller.getParameterCount(), 8);
    const auto parameters = vst3host::describeParameters(controller);
    ASSERT_EQ(parameters.size(), 8u);
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const ExpectedParameter& expected = kParameters[i];
        SCOPED_TRACE(expected.title);
        EXPECT_EQ(parameters[i].tag, expected.tag);
        EXPECT_EQ(parameters[i].title, expected.title);
        EXPECT_EQ(parameters[i].shortTitle, expected.shortTitle);
        EXPECT_EQ(parameters[i].units, expected.units);
        EXPECT_EQ(parameters[i].stepCount, expected.stepCount);
        EXPECT_EQ(parameters[i].defaultValue, expected.defaultValue);
        EXPECT_EQ(parameters[i].flags, expected.flags);
        // Every parameter belongs to the root unit, id 0.
        EXPECT_EQ(parameters[i].unitId, 0) << "the root unit";
        // A fresh controller must already hold each default before anything is set.
        EXPECT_EQ(controller.getParamNormalized(expected.tag), expected.defaultValue);
    }
    // 0x10001 is kCanAutomate (1) combined with kIsBypass (1 << 16), which pins the SDK's numeric
    // values for the bypass flags.
    EXPECT_EQ(kParameters[0].flags, 0x10001);
}

// The host shows the voicings' names as the list's values and maps them both ways.
TEST_F(ControllerTest, TheVoicingListShowsEveryVoicingsName)
{
    const auto parameters = vst3host::describeParameters(controller);
    // Index 6 is Voicing in the published order.
    const vst3host::ParameterDescription& list = parameters.at(6);
    ASSERT_EQ(list.valueStrings.size(), size_t(kVoicingCount));
    for (int32 i = 0; i < kVoicingCount; ++i)
    {
        EXPECT_EQ(list.valueStrings[size_t(i)], kVoicings[size_t(i)].name);
        ParamValue value = -1;
        String128 name{};
        // fromAscii widens the ASCII name into the 128-unit UTF-16 buffer the VST3 call takes.
        UString(name, 128).fromAscii(kVoicings[size_t(i)].name);
        ASSERT_EQ(controller.getParamValueByString(kVoicingId, name, value), kResultOk);
        // A name maps to its voicing's normalized position, and that position maps back to the
        // index as a plain value, so name, normalized value and index correspond.
        EXPECT_EQ(value, voicingToNormalized(i));
        EXPECT_EQ(controller.normalizedParamToPlain(kVoicingId, value), double(i));
    }
}

// One normalized value and the text the controller should show for it.
struct ValueText
{
    ParamID tag;
    ParamValue value;
    const char* text;

    // Prints the tag and value, so failing cases read clearly in the test output.
    friend void PrintTo(const ValueText& c, std::ostream* os)
    {
        *os << "tag " << c.tag << " value " << c.value;
    }
};

class ValueTextTest : public ControllerTest, public ::testing::WithParamInterface<ValueText>
{
};

TEST_P(ValueTextTest, ShowsSwitchesAsWordsTheToneKnobsOnADialAndGainInDecibels)
{
    String128 text{};
    ASSERT_EQ(controller.getParamStringByValue(GetParam().tag, GetParam().value, text), kResultOk);
    EXPECT_EQ(vst3host::toUtf8(text), GetParam().text);
}

// Bypass reads On only above 0.5, since 0.5 itself shows Off. The tone knobs show the normalized
// value times ten with one decimal, so 0.5 shows as 5.0.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueTextTest,
    ::testing::Values(ValueText{kBypassId, 0.0, "Off"}, ValueText{kBypassId, 0.5, "Off"},
                      ValueText{kBypassId, 0.51, "On"}, ValueText{kOnId, 1.0, "On"},
                      ValueText{kOnId, 0.3, "On"}, ValueText{kLowId, 0.5, "5.0"},
                      ValueText{kGainId, 0.123456, "-6.1 dB"}, ValueText{kHighId, 1.0, "10.0"},
                      ValueText{kMidId, 0.0, "0.0"}));

TEST_F(ControllerTest, ReadsTypedTextBackAsADialPosition)
{
    ParamValue value = -1;
    ASSERT_EQ(controller.getParamValueByString(kMidId, const_cast<TChar*>(STR16("2.5")), value),
              kResultOk);
    // The tone dial runs from 0 to 10, so the typed 2.5 becomes 2.5 / 10 = 0.25.
    EXPECT_EQ(value, 0.25);
}

// One setParamNormalized call, the answer it should give and the value read back afterwards.
struct Clamp
{
    ParamID tag;
    ParamValue set;
    tresult answer;
    ParamValue stored;

    friend void PrintTo(const Clamp& c, std::ostream* os)
    {
        *os << "tag " << c.tag << " value " << c.set;
    }
};

class ClampTest : public ControllerTest, public ::testing::WithParamInterface<Clamp>
{
};

TEST_P(ClampTest, StoresValuesClampedIntoTheNormalizedRange)
{
    EXPECT_EQ(controller.setParamNormalized(GetParam().tag, GetParam().set), GetParam().answer);
    EXPECT_EQ(controller.getParamNormalized(GetParam().tag), GetParam().stored);
}

// Out-of-range values are accepted and stored at the nearest end: 1.7 as 1.0 and -0.2 as 0.0. The
// unknown tag 101 is refused and reads back 0.0.
INSTANTIATE_TEST_SUITE_P(Values, ClampTest,
                         ::testing::Values(Clamp{kLowId, 1.7, kResultOk, 1.0},
                                           Clamp{kGainId, -0.2, kResultOk, 0.0},
                                           Clamp{kHighId, 0.3, kResultOk, 0.3},
                                           Clamp{kOnId, 5.0, kResultOk, 1.0},
                                           Clamp{101, 0.7, kResultFalse, 0.0}));

TEST_F(ControllerTest, HasNoStateOfItsOwn)
{
    MemoryStream stream;
    // Both directions answer kNotImplemented, here given an empty stream.
    EXPECT_EQ(controller.getState(&stream), kNotImplemented);
    EXPECT_EQ(controller.setState(&stream), kNotImplemented);
}

struct Notification
{
    const char* name;
    const char* messageId;
    bool withValue;

    // ctest lists cases by name, not as raw bytes.
    friend void PrintTo(const Notification& c, std::ostream* os) { *os << c.name; }
};

class NotifyTest : public ControllerTest, public ::testing::WithParamInterface<Notification>
{
};

// The controller uses a SampleRate message and still passes it to its base, which answers
// false for everything but its own text message; no message id is special-cased by case.
TEST_P(NotifyTest, AnswersFalseForEveryMessageItIsSent)
{
    // owned takes over the reference from new, so the message is released when the IPtr goes out
    // of scope.
    IPtr<HostMessage> message = owned(new HostMessage());
    message->setMessageID(GetParam().messageId);
    if (GetParam().withValue)
        message->getAttributes()->setFloat(kSampleRateValueAttr, 48000.0);
    // The controller is queried for its connection interface; the test stops if it has none.
    FUnknownPtr<IConnectionPoint> connection(&controller);
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->notify(message), kResultFalse);
}

// The cases differ in how the id is spelled and in whether the rate value is attached; every one
// expects kResultFalse.
INSTANTIATE_TEST_SUITE_P(Messages, NotifyTest,
                         ::testing::Values(Notification{"SampleRate", kSampleRateMessageId, true},
                                           Notification{"SampleRateWithoutValue",
                                                        kSampleRateMessageId, false},
                                           Notification{"LowerCaseId", "samplerate", true},
                                           Notification{"UpperCaseId", "SAMPLERATE", true},
                                           Notification{"OtherId", "Tempo", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, RefusesANullMessage)
{
    FUnknownPtr<IConnectionPoint> connection(&controller);
    ASSERT_TRUE(connection);
    // A null message gets kInvalidArgument rather than the kResultFalse that real messages
    // receive.
    EXPECT_EQ(connection->notify(nullptr), kInvalidArgument);
}

} // namespace
