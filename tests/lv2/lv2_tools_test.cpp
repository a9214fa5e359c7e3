/*
 * Runs LV2's lv2info and lv2apply on the built bundle and checks what they report and render
 * against the plug-in's own tables and against vst3host. builtBundle gives each LV2 run an
 * LV2_PATH naming a scratch folder whose only entry links to the built bundle. The info test looks
 * in lv2info's text for every control's symbol and name, every voicing's scale point, every
 * factory preset's name and a few fixed properties. The parameterized test renders one generated
 * input through both hosts with the same settings and requires every sample to be equal.
 */
#include "command_runner.h"
#include "ports.h"
#include "rumblet_product.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Lv2;

namespace
{

// LV2's tools look for bundles in the folders of LV2_PATH: one that holds the built bundle alone.
const std::vector<EnvironmentChange>& builtBundle()
{
    // Static locals are made on the first call, so the link is created once and the folder lasts
    // for the whole process.
    static const ScratchFolder folder;
    static const std::vector<EnvironmentChange> path = [&]
    {
        std::filesystem::create_directory_symlink(RUMBLET_LV2_BUNDLE, folder / "rumblet.lv2");
        return std::vector<EnvironmentChange>{{"LV2_PATH", folder.path.string()}};
    }();
    return path;
}

// The factory presets' names, as the list gives them.
std::vector<std::string> factoryPresetNames()
{
    std::ifstream list(FACTORY_PRESET_LIST);
    std::vector<std::string> names;
    // Blank lines and lines starting with '#' are skipped; a name is the text before the first
    // ':', or the whole line when it has none, since find then gives npos and substr takes
    // everything.
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#')
            names.push_back(line.substr(0, line.find(':')));
    return names;
}

std::string controlName(const ControlPort& control)
{
    // The port read as Reading::Enabled is expected under the name "Enabled" rather than under its
    // param's name.
    return control.reading == Reading::Enabled ? "Enabled" : paramInfo(control.param).name;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(Lv2Info, ListsEveryControlVoicingAndPresetByName)
{
    const CommandResult info = runProgram(LV2INFO_PATH, {RUMBLET_LV2_URI}, builtBundle());
    ASSERT_EQ(info.exitCode, 0) << info.err;
    for (const ControlPort& control : kControls)
    {
        // The padding must match lv2info's columns exactly, and the trailing newline keeps a
        // symbol from matching a longer one that starts with it.
        EXPECT_TRUE(has(info.out, "Symbol:      " + std::string(control.symbol) + "\n"))
            << control.symbol;
        EXPECT_TRUE(has(info.out, "Name:        " + controlName(control) + "\n")) << control.symbol;
    }
    for (int32_t i = 0; i < kVoicingCount; ++i)
    {
        std::ostringstream point;
        // A scale point as lv2info prints it: a tab, the index, " = " and the quoted name, so
        // voicing 5 is looked for as a line starting with "\t5 = ".
        point << '\t' << i << " = \"" << kVoicings[size_t(i)].name << "\"\n";
        EXPECT_TRUE(has(info.out, point.str())) << kVoicings[size_t(i)].name;
    }
    const std::vector<std::string> presets = factoryPresetNames();
    EXPECT_EQ(presets.size(), 8u);
    for (const std::string& preset : presets)
        EXPECT_TRUE(has(info.out, " " + preset + "\n")) << preset;
    EXPECT_TRUE(has(info.out, "Designation: http://lv2plug.in/ns/lv2core#enabled\n"));
    EXPECT_TRUE(has(info.out, "Has latency:       no\n"));
    EXPECT_TRUE(has(info.out, "Optional Features: http://lv2plug.in/ns/lv2core#hardRTCapable"));
}

// One setting as vst3host --set takes it, and the same as lv2apply's -c.
struct Setting
{
    std::string vst3;
    std::string symbol;
    std::string value;
};

struct Case
{
    const char* name;
    std::vector<Setting> settings;
};

// Voicings are given to vst3host by name and to lv2apply by index, as "British Lead '81" and 5;
// Bypass=1 for vst3host is enabled=0 for LV2.
const std::vector<Case> kCases{
    {"defaults", {}},
    {"knobs",
     {{"Low=1", "low", "1"},
      {"Mid=0.3", "mid", "0.3"},
      {"High=0.35", "high", "0.35"},
      {"Gain=0.6", "gain", "0.6"}}},
    {"british lead",
     {{"Voicing=British Lead '81", "voicing", "5"},
      {"Low=0.6", "low", "0.6"},
      {"Mid=0.75", "mid", "0.75"},
      {"High=0.7", "high", "0.7"}}},
    {"last voicing",
     {{"Voicing=Vintage Bright '62", "voicing", "25"}, {"Gain=0.1", "gain", "0.1"}}},
    {"off", {{"On=0", "on", "0"}, {"Low=0.9", "low", "0.9"}}},
    {"bypassed", {{"Bypass=1", "enabled", "0"}, {"High=0.1", "high", "0.1"}}},
};

// Lets gtest print a case by its name alone.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class Lv2ApplyMatchesVst3host : public testing::TestWithParam<Case>
{
};

TEST_P(Lv2ApplyMatchesVst3host, SampleForSample)
{
    ScratchFolder dir;
    const std::string input = dir / "input.wav", vst3 = dir / "vst3.wav", lv2 = dir / "lv2.wav";
    ASSERT_EQ(runVst3host({"generate", input, "--seconds", "0.5"}).exitCode, 0);
    std::vector<std::string> vst3Arguments{"process", RUMBLET_BUNDLE, input, vst3};
    std::vector<std::string> lv2Arguments{"-i", input, "-o", lv2};
    for (const Setting& setting : GetParam().settings)
    {
        vst3Arguments.insert(vst3Arguments.end(), {"--set", setting.vst3});
        lv2Arguments.insert(lv2Arguments.end(), {"-c", setting.symbol, setting.value});
    }
    lv2Arguments.push_back(RUMBLET_LV2_URI);
    const CommandResult vst3Run = runVst3host(vst3Arguments);
    ASSERT_EQ(vst3Run.exitCode, 0) << vst3Run.err;
    const CommandResult lv2Run = runProgram(LV2APPLY_PATH, lv2Arguments, builtBundle());
    ASSERT_EQ(lv2Run.exitCode, 0) << lv2Run.err;

    const AudioData fromVst3 = readAudio(vst3), fromLv2 = readAudio(lv2), dry = readAudio(input);
    ASSERT_EQ(fromLv2.channels, fromVst3.channels);
    ASSERT_EQ(fromLv2.sampleRate, fromVst3.sampleRate);
    ASSERT_EQ(fromLv2.interleaved.size(), fromVst3.interleaved.size());
    ASSERT_FALSE(fromLv2.interleaved.empty());
    size_t differing = 0;
    for (size_t i = 0; i < fromLv2.interleaved.size(); ++i)
        differing += fromLv2.interleaved[i] != fromVst3.interleaved[i];
    EXPECT_EQ(differing, 0u) << "of " << fromLv2.interleaved.size() << " samples";
    // A render that is the input itself proves nothing about the filter's settings.
    const bool dryCase =
        GetParam().name == std::string("off") || GetParam().name == std::string("bypassed");
    // Only the off and bypassed cases may render exactly the dry input; every other case must
    // change it.
    EXPECT_EQ(fromLv2.interleaved == dry.interleaved, dryCase);
}

INSTANTIATE_TEST_SUITE_P(Settings, Lv2ApplyMatchesVst3host, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info)
                         {
                             // gtest test names take letters, digits and underscores, so spaces
                             // become underscores, as "british lead" becomes "british_lead".
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

} // namespace
