/*
 * Checks the text the controller shows for parameter values and the values it reads back from
 * typed text. The fixture's text helper calls getParamStringByValue and converts the UTF-16 result
 * to ASCII. Its value helper goes the other way through getParamValueByString and returns nothing
 * when the text is refused. Two parameterized suites run one case per row of the kShown and kTyped
 * tables. A last test links both directions by showing each parameter at 101 evenly spaced values
 * and reading every shown text back.
 */
#include "plugcontroller.h"
#include "plugids.h"

#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;

namespace
{

class ControllerTexts : public testing::Test
{
protected:
    void SetUp() override { controller->initialize(host.get()); }
    void TearDown() override { controller->terminate(); }

    std::string text(ParamID tag, ParamValue value)
    {
        // The buffer starts zeroed, so a call that writes nothing reads back as an empty string.
        String128 string{};
        EXPECT_EQ(controller->getParamStringByValue(tag, value, string), kResultOk);
        char ascii[128]{};
        UString(string, 128).toAscii(ascii, 128);
        return ascii;
    }

    // The value the host gets for typed text, or nothing where the controller refuses it.
    std::optional<ParamValue> value(ParamID tag, const char* typed)
    {
        String128 string{};
        UString(string, 128).fromAscii(typed);
        // Preset to -1, outside the unit range, so the check below can see whether a refusal wrote
        // into it.
        ParamValue read = -1;
        if (controller->getParamValueByString(tag, string, read) != kResultOk)
        {
            EXPECT_EQ(read, -1) << "a refusal leaves the value alone";
            return std::nullopt;
        }
        return read;
    }

    std::unique_ptr<HostApplication> host = std::make_unique<HostApplication>();
    IPtr<PlugController> controller = Steinberg::owned(new PlugController());
};

struct Shown
{
    ParamID tag;
    ParamValue value;
    const char* text;

    // Lets gtest name each instance by tag and value instead of dumping raw bytes.
    friend void PrintTo(const Shown& c, std::ostream* os) { *os << c.tag << " at " << c.value; }
};

// The gain rows fit a shown level of 20·log10(4·value): 0.5 gives +6.02, shown as +6.0; 0.24 gives
// -0.36, shown as -0.4. Knobs show ten times the value, clamped. On counts anything above zero as
// on, while Bypass needs more than 0.5. Voicings step by 1/25 of the range.
const Shown kShown[] = {
    {kGainId, 0.25, "+0.0 dB"},
    {kGainId, 1.0, "+12.0 dB"},
    {kGainId, 0.5, "+6.0 dB"},
    {kGainId, 0.125, "-6.0 dB"},
    {kGainId, 0.0, "-inf dB"},
    {kGainId, 0.2499, "+0.0 dB"}, // rounds to zero: no "-0.0"
    {kGainId, 0.24, "-0.4 dB"},
    {kGainId, -0.5, "-inf dB"},
    {kGainId, 1.5, "+12.0 dB"},
    {kLowId, 0.5, "5.0"},
    {kMidId, 0.0, "0.0"},
    {kHighId, 1.0, "10.0"},
    {kLowId, 0.123, "1.2"},
    {kMidId, 0.3333, "3.3"},
    {kHighId, 2.0, "10.0"},
    {kOnId, 1.0, "On"},
    {kOnId, 0.0, "Off"},
    {kOnId, 0.3, "On"}, // the processor plays anything above zero as On
    {kBypassId, 0.0, "Off"},
    {kBypassId, 0.5, "Off"},
    {kBypassId, 0.51, "On"},
    {kVoicingId, 0.0, "Original"},
    {kVoicingId, 5.0 / 25.0, "British Lead '81"},
    {kVoicingId, 1.0, "Vintage Bright '62"},
};

class ShownText : public ControllerTexts, public testing::WithParamInterface<Shown>
{
};

TEST_P(ShownText, ReadsInTheMusiciansUnits)
{
    EXPECT_EQ(text(GetParam().tag, GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, ShownText, testing::ValuesIn(kShown));

struct Typed
{
    ParamID tag;
    const char* text;
    std::optional<ParamValue> value;

    friend void PrintTo(const Typed& c, std::ostream* os) { *os << c.tag << " '" << c.text << "'"; }
};

// Gain values invert the shown curve: +6 dB gives 10^(6/20)/4 ≈ 0.4988, and +40 dB gives 25, which
// is clamped to 1. Sign, surrounding spaces and a dB suffix in any case are accepted. Trailing
// junk, a bare unit, a doubled sign, nan and a comma decimal are refused. Switches take On or Off
// in any case but not digits. Voicing names must match exactly.
const Typed kTyped[] = {
    {kGainId, "+6 dB", 0.49881557874221993},
    {kGainId, "6", 0.49881557874221993},
    {kGainId, "-3.5dB", 0.16708597939215367},
    {kGainId, "0 db", 0.25},
    {kGainId, " +12.0 DB ", 0.9952679263837431},
    {kGainId, "-inf dB", 0.0},
    {kGainId, "-inf", 0.0},
    {kGainId, "+40 dB", 1.0},   // clamped
    {kGainId, "-200 dB", 2.5e-11},
    {kGainId, "loud", std::nullopt},
    {kGainId, "6 dB!", std::nullopt},
    {kGainId, "dB", std::nullopt},
    {kGainId, "", std::nullopt},
    {kGainId, "+-6", std::nullopt},
    {kGainId, "nan", std::nullopt},
    {kGainId, "6,5", std::nullopt},
    {kLowId, "5.0", 0.5},
    {kMidId, "7", 0.7},
    {kHighId, " 2.5 ", 0.25},
    {kLowId, "11", 1.0}, // clamped
    {kMidId, "-3", 0.0}, // clamped
    {kHighId, "inf", 1.0},
    {kLowId, "five", std::nullopt},
    {kMidId, "5 dB", std::nullopt},
    {kOnId, "On", 1.0},
    {kOnId, "off", 0.0},
    {kBypassId, "ON", 1.0},
    {kBypassId, "Off", 0.0},
    {kBypassId, "1", std::nullopt},
    {kOnId, "yes", std::nullopt},
    {kVoicingId, "Original", 0.0},
    {kVoicingId, "British Lead '81", 5.0 / 25.0},
    {kVoicingId, "Vintage Bright '62", 1.0},
    {kVoicingId, "British Lead", std::nullopt},
};

class TypedText : public ControllerTexts, public testing::WithParamInterface<Typed>
{
};

TEST_P(TypedText, ComesBackClampedOrIsRefused)
{
    const std::optional<ParamValue> read = value(GetParam().tag, GetParam().text);
    // Whether a value came back must match before any number is compared.
    ASSERT_EQ(read.has_value(), GetParam().value.has_value());
    if (read)
    {
        // The tolerance absorbs rounding in the decibel conversion, so the table's long decimals
        // need not match bit for bit.
        EXPECT_NEAR(*read, *GetParam().value, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, TypedText, testing::ValuesIn(kTyped));

// Every text the controller shows reads back as the value it was shown for, to its precision.
TEST_F(ControllerTexts, ShownTextReadsBackToTheSameText)
{
    // Texts are compared instead of values because the shown text drops precision. For example,
    // gain at 0.24 shows -0.4 dB, reads back as about 0.2388, and that shows -0.4 dB again. For
    // voicings the steps of 0.01 also fall between the voicing steps.
    for (ParamID tag : {kGainId, kLowId, kMidId, kHighId, kOnId, kBypassId, kVoicingId})
        for (int step = 0; step <= 100; ++step)
        {
            const std::string shown = text(tag, step / 100.0);
            const std::optional<ParamValue> read = value(tag, shown.c_str());
            // This stops the test at the first shown text that is refused, before the empty
            // optional is dereferenced.
            ASSERT_TRUE(read) << tag << " '" << shown << "'";
            EXPECT_EQ(text(tag, *read), shown) << tag << " at " << step / 100.0;
        }
}

} // namespace
