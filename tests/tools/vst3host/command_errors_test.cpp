// Every kind of bad input ends with one line on standard error naming the problem, a non-zero
// exit code and no output file, not even a partial or temporary one.
#include "command_runner.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

namespace
{

// One bad command line: its arguments, the exit code it must end with and a fragment that must
// appear in the single line of standard error.
struct BadInput
{
    // Case name, used for the generated test's name and by PrintTo.
    const char* name;
    std::vector<std::string> arguments; // "{dir}" stands for the scratch folder
    // Among the cases, 2 goes with arguments that are malformed or contradict each other. 1 goes
    // with an input, bundle, output path or plug-in that fails.
    int exitCode;
    const char* message; // "{dir}" stands for the scratch folder here too

    // ctest lists cases by name, not as raw bytes.
    friend void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }
};

// Every case gets a fresh ScratchFolder that SetUp fills with every input any case refers to, so
// one fixture serves the whole list.
class CommandErrorsTest : public ::testing::TestWithParam<BadInput>
{
protected:
    void SetUp() override
    {
        // 2000 interleaved samples over 2 channels make 1000 stereo float frames. The 0 format
        // field is ignored, because writeAudio takes its format as a separate argument that
        // defaults to float WAV.
        writeAudio(folder / "in.wav", {2, 44100, 0, std::vector<float>(2000, 0.1f)});
        // Mono, 1000 frames, which RefusedChannelCount feeds to the variant plug-in.
        writeAudio(folder / "mono.wav", {1, 44100, 0, std::vector<float>(1000, 0.1f)});
        // Nine channels of 1000 frames each; TooManyChannels expects no speaker arrangement for
        // that count.
        writeAudio(folder / "nine.wav", {9, 44100, 0, std::vector<float>(9000, 0.1f)});
        // Exists but is not audio; the same file also serves as a bundle path that is a plain
        // file.
        std::ofstream(folder / "text.txt") << "not audio at all\n";
        // 50 of its 1000 frames cut off, as by an interrupted copy.
        std::filesystem::copy_file(folder / "in.wav", folder / "cut.wav");
        // A float stereo frame takes 2 × 4 = 8 bytes. Cutting 50 × 8 = 400 bytes leaves 950 of the
        // 1000 frames the header announces, the numbers CutShortWav expects.
        std::filesystem::resize_file(folder / "cut.wav",
                                     std::filesystem::file_size(folder / "in.wav") - 50 * 8);
        // Ten bytes, which ShortState expects the plug-in to refuse.
        std::ofstream(folder / "short.state") << "0123456789";
        // Low is a quiet NaN; the rest are the defaults.
        std::ofstream(folder / "nan.state", std::ios::binary)
            .write("\x00\x00\xc0\x7f\x00\x00\x00\x3f\x00\x00\x00\x3f\x00\x00\x80\x3e"
                   "\x01\x00\x00\x00\x00\x00\x00\x00",
                   24);
        // This text is 34 bytes long, the size JunkPreset expects in its message.
        std::ofstream(folder / "junk.vstpreset") << "VST3 but nothing that follows fits";
        // A directory used both as an input and as an output, for the two folder messages.
        std::filesystem::create_directory(folder / "folder");
        // Named like a bundle but with no Contents folder inside.
        std::filesystem::create_directory(folder / "empty.vst3");
        // This link and the hard link below let the same-file checks be reached through another
        // name.
        std::filesystem::create_symlink(folder / "in.wav", folder / "link.wav");
        std::filesystem::create_hard_link(folder / "in.wav", folder / "hard.wav");
        // A preset saved by the other plug-in, for OtherPluginsPreset; this runs vst3host once per
        // case, during SetUp.
        const CommandResult otherPreset =
            runVst3host({"process", VARIANT_BUNDLE, folder / "in.wav", folder / "variant.wav",
                         "--save-preset", folder / "variant.vstpreset"});
        // If that run failed, OtherPluginsPreset would fail for the wrong reason, so SetUp stops
        // here.
        ASSERT_EQ(otherPreset.exitCode, 0) << otherPreset.err;
        // Only the preset is needed; the audio output from that run is removed before the
        // snapshot.
        std::filesystem::remove(folder / "variant.wav");
        // The snapshot is taken after every input exists, so any later difference comes from the
        // command under test.
        before = folder.names();
    }

    // Removed with its contents when the case ends.
    ScratchFolder folder;
    std::set<std::string> before;
};

// A case passes only if all four checks hold: exit code, message fragment, exactly one line and an
// unchanged folder.
TEST_P(CommandErrorsTest, ReportsOneLineAndWritesNothing)
{
    // "{dir}" in the arguments becomes the scratch folder's path before the run.
    const CommandResult run = runVst3host(folder.resolve(GetParam().arguments));
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    // resolve works on lists, so the message is wrapped in one and taken back out; this lets a
    // message name files in the folder.
    const std::string message = folder.resolve({GetParam().message})[0];
    // A substring search, so a case can pin just the part of the message that matters.
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    // Exactly one newline in the error output means one line, and that line ends with a newline.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Names at the folder's top level are compared, so a leftover partial or temporary output
    // there fails the case.
    EXPECT_EQ(folder.names(), before);
}

// Default input and output paths, resolved inside each test.
const std::string kIn = "{dir}/in.wav";
const std::string kOut = "{dir}/out.wav";

// Builds a process command line; for example, process({"--rate", "fast"}) gives process,
// RUMBLET_BUNDLE, {dir}/in.wav, {dir}/out.wav, --rate, fast.
std::vector<std::string> process(std::vector<std::string> extra,
                                 std::string bundle = RUMBLET_BUNDLE, std::string in = kIn,
                                 std::string out = kOut)
{
    std::vector<std::string> arguments{"process", bundle, in, out};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// Cases that do not start with process, such as MissingArguments, InfoOnNonModule or
// UnknownCommand, spell out their arguments. Several messages stop mid-sentence, ending in "(see"
// or a list entry, so only the part that matters is fixed. The final lambda names each generated
// test after BadInput::name rather than an index.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandErrorsTest,
    ::testing::Values(
        BadInput{"MissingInput", process({}, RUMBLET_BUNDLE, "{dir}/missing.wav"), 1,
                 "missing.wav': no such file"},
        BadInput{"InputIsAFolder", process({}, RUMBLET_BUNDLE, "{dir}/folder"), 1,
                 "is a folder, not an audio file"},
        BadInput{"InputIsNotAudio", process({}, RUMBLET_BUNDLE, "{dir}/text.txt"), 1,
                 "text.txt': not a readable audio file"},
        BadInput{"CutShortWav", process({}, RUMBLET_BUNDLE, "{dir}/cut.wav"), 1,
                 "cut.wav': cut short: its header announces 1000 frames, the file holds 950"},
        BadInput{"MissingBundle", process({}, "{dir}/missing.vst3"), 1, "no such bundle"},
        BadInput{"BundleIsAFile", process({}, "{dir}/text.txt"), 1, "not a VST 3 bundle"},
        BadInput{"BundleWithoutModule", process({}, "{dir}/empty.vst3"), 1,
                 "not a VST 3 bundle: it has no Contents/"},
        BadInput{"ModuleWithoutFactory", process({}, NOT_A_PLUGIN_BUNDLE), 1,
                 "not a VST 3 module: no GetPluginFactory"},
        BadInput{"UnknownParameterName", process({"--set", "Treble=0.5"}), 2,
                 "no parameter 'Treble'; its parameters: Bypass (100), Low (102), Mid (103), "
                 "High (104), Gain (110), On (1000), Voicing (120), Response (121) (see vst3host "
                 "--help)\n"},
        BadInput{"UnknownParameterTag", process({"--set", "101=0.5"}), 2, "no parameter '101'"},
        BadInput{"ValueNotANumber", process({"--set", "Low=loud"}), 2,
                 "--set Low: 'loud' is not a number; Low takes a normalized value, 0 to 1 (see"},
        BadInput{"ListValueAsAnIndex", process({"--set", "Voicing=5"}), 2,
                 "--set Voicing: 5 lies outside the normalized range 0 to 1 (value 5 of the list "
                 "is \"British Lead '81\"); Voicing takes 0 to 1 or one of its values: Original, "
                 "Tweed Bass '59, California Lead '78, "},
        BadInput{"ListValueCutShort", process({"--set", "Voicing=British Lead"}), 2,
                 "'British Lead' is neither a normalized value nor one of the parameter's values; "
                 "Voicing takes 0 to 1 or one of its values: Original, "},
        BadInput{"ListValueNamesEveryValue", process({"--set", "Voicing=none"}), 2,
                 ", British Lead '81, Modern British Lead '97, "},
        BadInput{"ValueNaN", process({"--set", "Low=nan"}), 2, "'nan' is not a number"},
        BadInput{"ValueAboveOne", process({"--set", "Low=1.5"}), 2, "outside the normalized"},
        BadInput{"ValueBelowZero", process({"--set", "Gain=-0.1"}), 2, "outside the normalized"},
        BadInput{"SettingWithoutValue", process({"--set", "Low"}), 2, "NAME_OR_TAG=VALUE"},
        BadInput{"RefusedChannelCount", process({}, VARIANT_BUNDLE, "{dir}/mono.wav"), 1,
                 "does not accept 1 channel (Mono)"},
        BadInput{"TooManyChannels", process({}, RUMBLET_BUNDLE, "{dir}/nine.wav"), 1,
                 "9 channels: no speaker arrangement"},
        BadInput{"RefusedDoublePrecision", process({"--precision", "64"}), 1,
                 "cannot process 64-bit samples"},
        BadInput{"UnknownPrecision", process({"--precision", "16"}), 2, "32 or 64"},
        BadInput{"ZeroBlock", process({"--block", "0"}), 2, "block size must be"},
        BadInput{"NegativeRate", process({"--rate", "-44100"}), 2,
                 "--rate: -44100 lies outside 8000 to 768000 Hz"},
        BadInput{"RateBelowRange", process({"--rate", "7999.9"}), 2, "7999.9 lies outside"},
        BadInput{"RateAboveRange", process({"--rate", "768000.5"}), 2, "768000.5 lies outside"},
        BadInput{"HugeRate", process({"--rate", "1e308"}), 2, "1e308 lies outside"},
        BadInput{"RateNotANumber", process({"--rate", "fast"}), 2, "'fast' is not a number"},
        BadInput{"MissingStateFile", process({"--state", "{dir}/none.state"}), 1,
                 "none.state': no such file"},
        BadInput{"ShortState", process({"--state", "{dir}/short.state"}), 1,
                 "short.state': the plug-in refused this state"},
        BadInput{"NotANumberInState", process({"--state", "{dir}/nan.state"}), 1,
                 "nan.state': the plug-in refused this state"},
        BadInput{"JunkPreset", process({"--preset", "{dir}/junk.vstpreset"}), 1,
                 "junk.vstpreset': not a preset file: 34 bytes"},
        BadInput{"OtherPluginsPreset", process({"--preset", "{dir}/variant.vstpreset"}), 1,
                 "not a preset of this plug-in"},
        BadInput{"StateAndPreset",
                 process({"--state", "{dir}/short.state", "--preset", "{dir}/junk.vstpreset"}), 2,
                 "give one"},
        BadInput{"OutputFolderMissing", process({}, RUMBLET_BUNDLE, kIn, "{dir}/no/out.wav"), 1,
                 "cannot create the output"},
        BadInput{"OutputIsAFolder", process({}, RUMBLET_BUNDLE, kIn, "{dir}/folder"), 1,
                 "is a folder, not a file name"},
        BadInput{"OutputIsTheInput", process({}, RUMBLET_BUNDLE, kIn, kIn), 2,
                 "in.wav' is the same file as IN '"},
        BadInput{"OutputIsTheInputThroughDots", process({}, RUMBLET_BUNDLE, kIn, "{dir}/./in.wav"),
                 2, "writing it would replace the input"},
        BadInput{"OutputIsALinkToTheInput", process({}, RUMBLET_BUNDLE, kIn, "{dir}/link.wav"), 2,
                 "OUT '{dir}/link.wav' is the same file as IN '{dir}/in.wav'"},
        BadInput{"OutputIsAHardLinkToTheInput", process({}, RUMBLET_BUNDLE, kIn, "{dir}/hard.wav"),
                 2, "would replace the input"},
        BadInput{"SavedStateIsTheInput", process({"--save-state", "{dir}/folder/../in.wav"}), 2,
                 "--save-state '{dir}/folder/../in.wav' is the same file as IN"},
        BadInput{"SavedPresetIsTheLoadedState",
                 process({"--state", "{dir}/short.state", "--save-preset", "{dir}/short.state"}), 2,
                 "--save-preset '{dir}/short.state' is the same file as --state"},
        BadInput{"SavedStateIsTheOutput", process({"--save-state", "{dir}/./out.wav"}), 2,
                 "one output would replace the other"},
        BadInput{"UnknownOption", process({"--loud"}), 2, "unknown option --loud"},
        BadInput{"MissingArguments", {"process", RUMBLET_BUNDLE}, 2, "expected BUNDLE IN OUT"},
        BadInput{"InfoOnNonModule", {"info", NOT_A_PLUGIN_BUNDLE}, 1, "not a VST 3 module"},
        BadInput{"ModuleInfoWithoutBundle", {"moduleinfo"}, 2, "expected BUNDLE [OUTPUT]"},
        BadInput{"ModuleInfoTooManyArguments",
                 {"moduleinfo", RUMBLET_BUNDLE, "{dir}/a.json", "{dir}/b.json"},
                 2,
                 "expected BUNDLE [OUTPUT]"},
        BadInput{"ModuleInfoOnNonModule",
                 {"moduleinfo", NOT_A_PLUGIN_BUNDLE, "{dir}/mi.json"},
                 1,
                 "not a VST 3 module"},
        BadInput{"ModuleInfoFolderMissing",
                 {"moduleinfo", RUMBLET_BUNDLE, "{dir}/no/mi.json"},
                 1,
                 "cannot create the output"},
        BadInput{"UnknownCommand", {"render"}, 2, "unknown command 'render'"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
