// vst3host process against the tone stack run directly: the host must deliver exactly the
// samples, settings, rate and precision it was given, so the two agree bit for bit.
#include "command_runner.h"

#include "audioprocess.h"
#include "filter.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using Veldrane::Kelmora::Filter;
using Veldrane::Kelmora::processAudio;

namespace
{

// Builds interleaved test audio from a low sine whose frequency rises 37 Hz with each channel, a
// 2500 Hz sine shared by all channels, and a small noise term. Because the channels differ, a
// swapped or dropped channel changes the bytes. Peaks stay below 0.4 + 0.2 + 0.05 = 0.65, so no
// sample clips.
AudioData testSignal(int channels, int sampleRate, int frames)
{
    AudioData audio{channels, sampleRate, 0, {}};
    // A fixed seed means every run, and both sides of a comparison, see the same signal.
    std::uint32_t noise = 12345;
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < channels; ++ch)
        {
            // Linear congruential step with unsigned arithmetic that wraps modulo 2^32, so the
            // sequence is the same on every platform. Dividing by 2^32 below maps it into [0, 1),
            // and subtracting 0.5 centres it on zero.
            noise = noise * 1664525u + 1013904223u;
            // Time comes from the frame index and the file's rate, never from the rate processing
            // runs at.
            const double t = double(i) / sampleRate;
            audio.interleaved.push_back(float(0.4 * std::sin(2 * M_PI * (90.0 + 37.0 * ch) * t) +
                                              0.2 * std::sin(2 * M_PI * 2500.0 * t) +
                                              0.1 * (noise / 4294967296.0 - 0.5)));
        }
    return audio;
}

// Normalized values for the reference run. The defaults are what the Defaults case expects when no
// --set option is given.
struct Knobs
{
    float low = 0.5f, mid = 0.5f, high = 0.5f, gain = 0.25f;
};

// processAudio over the same blocks, one history per channel, as the processor runs it.
template <typename Sample>
std::vector<float> toneStack(const AudioData& input, double rate, int block, const Knobs& knobs)
{
    // Integer division; testSignal pushes one sample per channel for each frame, so nothing is
    // dropped here.
    const size_t channels = size_t(input.channels);
    const size_t frames = input.interleaved.size() / channels;
    // Created once, outside the block loop, so the per-channel states carry from one block into
    // the next. A Filter made per block would restart them and no longer match the host bit for
    // bit.
    Filter filter;
    filter.states.resize(channels);
    // Planar buffers of full block length, reused for every block. The last block fills only its
    // first n entries, and processAudio is told n.
    std::vector<std::vector<Sample>> in(channels, std::vector<Sample>(size_t(block)));
    std::vector<std::vector<Sample>> out(channels, std::vector<Sample>(size_t(block)));
    // The pointer arrays give processAudio its per-channel Sample pointers. They stay valid
    // because in and out are never resized after this.
    std::vector<Sample*> inPointers, outPointers;
    for (size_t ch = 0; ch < channels; ++ch)
    {
        inPointers.push_back(in[ch].data());
        outPointers.push_back(out[ch].data());
    }
    std::vector<float> result;
    for (size_t start = 0; start < frames; start += size_t(block))
    {
        // The last block is partial. For 3001 frames, blocks of 512 give five full blocks and one
        // of 441; blocks of 100 give thirty full blocks and a final one of 1.
        const size_t n = std::min(size_t(block), frames - start);
        // Deinterleaves into Sample, so in the double case each float input sample is widened
        // before processing.
        for (size_t i = 0; i < n; ++i)
            for (size_t ch = 0; ch < channels; ++ch)
                in[ch][i] = input.interleaved[(start + i) * channels + ch];
        processAudio<Sample>(inPointers.data(), outPointers.data(), filter, rate, int32_t(channels),
                             int32_t(n), knobs.low, knobs.mid, knobs.high, knobs.gain);
        // Reinterleaves and rounds back to float, the sample type of the WAV the host writes.
        for (size_t i = 0; i < n; ++i)
            for (size_t ch = 0; ch < channels; ++ch)
                result.push_back(float(out[ch][i]));
    }
    return result;
}

// Compares bytes, not values: a NaN matches only an identical bit pattern, and -0.0 differs from
// 0.0. The size check runs first, so memcmp never reads past the shorter vector.
bool bitIdentical(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// One parameterized run. The options are appended to the process command line, and the other
// fields tell the reference what that command should produce.
struct ProcessCase
{
    const char* name;
    std::vector<std::string> options;
    int channels = 2;
    double rate = 48000; // the rate processing runs at
    int block = 512;
    Knobs knobs;
    // False means the expected output is the input itself, for settings that must leave the audio
    // untouched.
    bool filtered = true;
    // Chooses the reference's sample type: 64 picks double, and any other value picks float.
    int precision = 32;
    const char* bundle = RUMBLET_BUNDLE;

    // ctest lists cases by name, not as raw bytes.
    friend void PrintTo(const ProcessCase& c, std::ostream* os) { *os << c.name; }
};

class ProcessCommandTest : public ::testing::TestWithParam<ProcessCase>
{
protected:
    // Each test instance gets its own scratch folder, which lets the final check expect exactly
    // the two files written there.
    ScratchFolder folder;
};

TEST_P(ProcessCommandTest, OutputEqualsTheToneStackRunDirectly)
{
    const ProcessCase& c = GetParam();
    // The input is always 48000 Hz and 3001 frames; only c.rate changes the processing rate. 3001
    // frames leave a partial last block for both block sizes in the table.
    const AudioData input = testSignal(c.channels, 48000, 3001);
    writeAudio(folder / "in.wav", input);
    std::vector<std::string> arguments{"process", c.bundle, folder / "in.wav", folder / "out.wav"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CommandResult run = runVst3host(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "") << "quiet when standard error is not a terminal";

    const AudioData output = readAudio(folder / "out.wav");
    // The output is WAV with float samples, so reading it back loses nothing before the byte
    // comparison.
    EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(output.channels, c.channels);
    // With --rate only the processing rate changes; the output file still carries the input's
    // 48000 Hz.
    EXPECT_EQ(output.sampleRate, 48000) << "the file keeps its rate";
    // Unfiltered cases expect the input samples unchanged. Otherwise the tone stack runs at c.rate
    // and c.block, in double for precision 64 and in float for anything else.
    const std::vector<float> expected = !c.filtered ? input.interleaved
                                        : c.precision == 64
                                            ? toneStack<double>(input, c.rate, c.block, c.knobs)
                                            : toneStack<float>(input, c.rate, c.block, c.knobs);
    EXPECT_TRUE(bitIdentical(output.interleaved, expected));
    // Checked separately, because bitIdentical would also pass if both sides held the same
    // non-finite values.
    EXPECT_TRUE(std::all_of(output.interleaved.begin(), output.interleaved.end(),
                            [](float sample) { return std::isfinite(sample); }));
    // The host may leave nothing in the folder except the input and its output.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"in.wav", "out.wav"}));
}

// Each case's knobs repeat its --set options, and knobs left unset keep 0.5, 0.5, 0.5 and 0.25.
// Parameters can be named in any case ("mid") or by numeric tag: in KnobsByNameAndTag the expected
// knobs show tag 104 landing on High. Bypassed and SwitchedOff expect the untouched input even
// with Gain=1, and the two precision cases load VARIANT_BUNDLE.
INSTANTIATE_TEST_SUITE_P(
    Settings, ProcessCommandTest,
    ::testing::Values(
        ProcessCase{"Defaults", {}, 2, 48000, 512, Knobs{}},
        ProcessCase{
            "KnobsByNameAndTag",
            {"--set", "Low=0.9", "--set", "mid=0.2", "--set", "104=0.7", "--set", "Gain=0.4"},
            2,
            48000,
            512,
            {0.9f, 0.2f, 0.7f, 0.4f}},
        ProcessCase{"RateOverride",
                    {"--rate", "96000", "--set", "High=1"},
                    2,
                    96000,
                    512,
                    {0.5f, 0.5f, 1.0f, 0.25f}},
        ProcessCase{"LowestRate",
                    {"--rate", "8000", "--set", "Low=0.2"},
                    2,
                    8000,
                    512,
                    {0.2f, 0.5f, 0.5f, 0.25f}},
        ProcessCase{"HighestRate",
                    {"--rate", "768000", "--set", "High=0.8"},
                    2,
                    768000,
                    512,
                    {0.5f, 0.5f, 0.8f, 0.25f}},
        ProcessCase{"OddBlockSize",
                    {"--block", "100", "--set", "Low=0.1"},
                    2,
                    48000,
                    100,
                    {0.1f, 0.5f, 0.5f, 0.25f}},
        ProcessCase{"Mono", {"--set", "Mid=0.8"}, 1, 48000, 512, {0.5f, 0.8f, 0.5f, 0.25f}},
        ProcessCase{"FiveOne", {"--set", "Low=0.3"}, 6, 48000, 512, {0.3f, 0.5f, 0.5f, 0.25f}},
        ProcessCase{"Bypassed", {"--set", "Bypass=1"}, 2, 48000, 512, {}, false},
        ProcessCase{"SwitchedOff", {"--set", "On=0", "--set", "Gain=1"}, 2, 48000, 512, {}, false},
        ProcessCase{"SinglePrecisionVariant",
                    {"--precision", "32", "--set", "Low=0.75"},
                    2,
                    48000,
                    512,
                    {0.75f, 0.5f, 0.5f, 0.25f},
                    true,
                    32,
                    VARIANT_BUNDLE},
        ProcessCase{"DoublePrecision",
                    {"--precision", "64", "--set", "Low=0.75"},
                    2,
                    48000,
                    512,
                    {0.75f, 0.5f, 0.5f, 0.25f},
                    true,
                    64,
                    VARIANT_BUNDLE}),
    [](const auto& info) { return std::string(info.param.name); });

// Every test here starts from one stereo input of 2000 frames at 44100 Hz, written into its own
// scratch folder.
class StateFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { writeAudio(folder / "in.wav", testSignal(2, 44100, 2000)); }

    // Runs the process command on that input, writes to out inside the folder and appends the
    // given options. Callers read exitCode, out and err from the result.
    CommandResult process(const std::string& out, std::vector<std::string> options)
    {
        std::vector<std::string> arguments{"process", RUMBLET_BUNDLE, folder / "in.wav",
                                           folder / out};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return runVst3host(arguments);
    }

    ScratchFolder folder;
};

TEST_F(StateFilesTest, SavedStateHoldsTheSettingsAndReproducesTheOutput)
{
    ASSERT_EQ(process("set.wav", {"--set", "Low=0.25", "--set", "Bypass=1", "--save-state",
                                  folder / "state.bin"})
                  .exitCode,
              0);
    const std::string state = readText(folder / "state.bin");
    // The length 32 is passed explicitly because the literal contains zero bytes, and a
    // std::string built from a bare char pointer would stop at the first one.
    const std::string expected("\x00\x00\x80\x3E\x00\x00\x00\x3F\x00\x00\x00\x3F\x00\x00\x80\x3E"
                               "\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00"
                               "\x00\x00\x00\x00",
                               32);
    EXPECT_EQ(state, expected);
    // The second run gets only --state and no --set, so matching output shows that the file alone
    // carries every setting, Bypass included.
    ASSERT_EQ(process("restored.wav", {"--state", folder / "state.bin"}).exitCode, 0);
    EXPECT_TRUE(bitIdentical(readAudio(folder / "set.wav").interleaved,
                             readAudio(folder / "restored.wav").interleaved));
}

TEST_F(StateFilesTest, SettingsReachTheSavedStateEvenWithoutAudio)
{
    // With zero frames there is no audio to process, but the settings must still be applied before
    // the state is saved.
    writeAudio(folder / "empty.wav", {2, 44100, 0, {}});
    const CommandResult run =
        runVst3host({"process", RUMBLET_BUNDLE, folder / "empty.wav", folder / "out.wav", "--set",
                     "Low=0.25", "--save-state", folder / "state.bin"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The first four bytes are the Low field, the first float in the state.
    EXPECT_EQ(readText(folder / "state.bin").substr(0, 4), std::string("\x00\x00\x80\x3E", 4));
    EXPECT_TRUE(readAudio(folder / "out.wav").interleaved.empty());
}

// Formats the peak absolute sample in dBFS with a sign and one decimal. A peak of 0.5 gives
// 20·log10(0.5) ≈ -6.02, printed as "-6.0 dBFS". A silent signal has peak 0, where log10 yields
// minus infinity.
std::string peakText(const std::vector<float>& samples)
{
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f dBFS", 20 * std::log10(double(peak)));
    return text;
}

// The result goes to standard output, in one line, with the values as the plug-in shows them;
// standard error stays for problems.
TEST_F(StateFilesTest, ReportsTheRunInOneLineOnStandardOutput)
{
    // Mixes a normalized knob, a gain, and a list value named by its text; the text contains
    // spaces and an apostrophe and is passed as one argument.
    const CommandResult run = process(
        "out.wav", {"--set", "Low=1", "--set", "Gain=0.5", "--set", "Voicing=British Lead '81"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string in = folder / "in.wav", out = folder / "out.wav";
    // Values appear as the plug-in displays them: Low=1 reads 10.0, the unset 0.5 knobs read 5.0,
    // and Gain=0.5 reads +6.0 dB. Parameters that were not set show their defaults. Both peaks are
    // recomputed from the files.
    EXPECT_EQ(run.out,
              in + " -> " + out +
                  ": 2000 frames at 44100 Hz; Bypass=Off, Low=10.0, Mid=5.0, High=5.0, "
                  "Gain=+6.0 dB, On=On, Voicing=British Lead '81, Response=Classic; peak in " +
                  peakText(readAudio(folder / "in.wav").interleaved) + ", out " +
                  peakText(readAudio(folder / "out.wav").interleaved) + "\n");
    // Fails if the run only copied the input, since both lines would then match.
    EXPECT_NE(peakText(readAudio(folder / "in.wav").interleaved),
              peakText(readAudio(folder / "out.wav").interleaved));
}

// A list parameter takes one of its values by name (exactly, or ignoring case) as well as a
// normalized value; a name it does not list is refused.
TEST_F(StateFilesTest, AVoicingIsSetByItsName)
{
    // The exact name, the same name in lower case, and a normalized value must all store the same
    // voicing.
    for (const std::string& value :
         {std::string("British Chime '59"), std::string("british chime '59"), std::string("0.4")})
    {
        ASSERT_EQ(
            process("set.wav", {"--set", "Voicing=" + value, "--save-state", folder / "state.bin"})
                .exitCode,
            0)
            << value;
        // Offset 24 holds the voicing field, and all three spellings must produce these same four
        // bytes.
        EXPECT_EQ(readText(folder / "state.bin").substr(24, 4),
                  std::string("\x0A\x00\x00\x00", 4))
            << value;
    }
    const CommandResult unknown = process("other.wav", {"--set", "Voicing=Nowhere '00"});
    // A refused setting exits with 2, not 0, and gives the reason on standard error.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("'Nowhere '00' is neither a normalized value nor one of"),
              std::string::npos)
        << unknown.err;
}

TEST_F(StateFilesTest, AResponseIsSetByItsName)
{
    for (const std::string& value : {std::string("Circuit"), std::string("circuit"),
                                     std::string("1")})
    {
        ASSERT_EQ(process("set.wav",
                          {"--set", "Response=" + value, "--save-state", folder / "state.bin"})
                      .exitCode,
                  0)
            << value;
        // substr(28) runs to the end of the file, so comparing it with four bytes also checks that
        // the state is exactly 32 bytes long.
        EXPECT_EQ(readText(folder / "state.bin").substr(28), std::string("\x01\x00\x00\x00", 4))
            << value;
    }
}

TEST_F(StateFilesTest, SavedPresetReproducesTheOutput)
{
    ASSERT_EQ(process("set.wav", {"--set", "High=0.95", "--set", "Gain=0.6", "--save-preset",
                                  folder / "sound.vstpreset"})
                  .exitCode,
              0);
    // A preset file begins with the "VST3" id, whereas the raw state file begins with the Low
    // float.
    EXPECT_EQ(readText(folder / "sound.vstpreset").substr(0, 4), "VST3");
    // The preset alone, with no --set, must reproduce the first run's output bit for bit.
    ASSERT_EQ(process("restored.wav", {"--preset", folder / "sound.vstpreset"}).exitCode, 0);
    EXPECT_TRUE(bitIdentical(readAudio(folder / "set.wav").interleaved,
                             readAudio(folder / "restored.wav").interleaved));
}

} // namespace
