// The factory presets in a folder (the build's, or an installed one named by
// RUMBLET_PRESET_DIR) against the preset list: every listed preset is there, nothing else is,
// and each loads into the plug-in with exactly its listed knob values.
#include "command_runner.h"
#include "parameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <map>
#include <sstream>

using Veldrane::Kelmora::kResponseCount;
using Veldrane::Kelmora::kResponseNames;
using Veldrane::Kelmora::kVoicingCount;
using Veldrane::Kelmora::kVoicings;

namespace
{

// Defaults of the first voicing and first response stand for a line that names neither.
struct ListedPreset
{
    std::string name;
    std::map<std::string, float> values; // knob title to normalized value
    std::string voicing = kVoicings[0].name;
    std::string response = kResponseNames[0];
};

std::vector<ListedPreset> listedPresets()
{
    std::vector<ListedPreset> presets;
    std::istringstream lines(readText(FACTORY_PRESET_LIST));
    for (std::string line; std::getline(lines, line);)
    {
        if (line.empty() || line.front() == '#')
            continue;
        const size_t colon = line.find(':');
        // A line without ':' gives its whole text as the name and no settings.
        ListedPreset preset{line.substr(0, colon), {}};
        std::istringstream settings(colon == std::string::npos ? "" : line.substr(colon + 1));
        // std::quoted splits the settings at spaces but keeps a quoted one whole, as a voicing
        // name with spaces in it.
        for (std::string setting; settings >> std::quoted(setting);)
        {
            const size_t equals = setting.find('=');
            if (setting.substr(0, equals) == "Voicing")
                preset.voicing = setting.substr(equals + 1);
            else if (setting.substr(0, equals) == "Response")
                preset.response = setting.substr(equals + 1);
            else
                preset.values[setting.substr(0, equals)] = std::stof(setting.substr(equals + 1));
        }
        presets.push_back(preset);
    }
    return presets;
}

std::filesystem::path presetFolder()
{
    // The variable, when set, replaces the build's folder.
    const char* installed = std::getenv("RUMBLET_PRESET_DIR");
    return installed ? installed : BUILT_PRESET_DIR;
}

// The component state: Low, Mid, High, Gain as floats, then On, Bypass and the indices of the
// voicing and the response as integers.
struct Settings
{
    float low, mid, high, gain;
    std::int32_t on, bypass, voicing, response;
};

// Eight 4-byte fields at offsets 0 to 28, read in the machine's own byte order; a state of any
// other size records a failure and gives all zeros.
Settings decodeState(const std::string& bytes)
{
    Settings settings{};
    EXPECT_EQ(bytes.size(), 32u);
    if (bytes.size() == 32)
    {
        std::memcpy(&settings.low, bytes.data(), 4);
        std::memcpy(&settings.mid, bytes.data() + 4, 4);
        std::memcpy(&settings.high, bytes.data() + 8, 4);
        std::memcpy(&settings.gain, bytes.data() + 12, 4);
        std::memcpy(&settings.on, bytes.data() + 16, 4);
        std::memcpy(&settings.bypass, bytes.data() + 20, 4);
        std::memcpy(&settings.voicing, bytes.data() + 24, 4);
        std::memcpy(&settings.response, bytes.data() + 28, 4);
    }
    return settings;
}

TEST(FactoryPresets, FolderHoldsExactlyTheListedPresets)
{
    std::set<std::string> expected, found;
    for (const ListedPreset& preset : listedPresets())
        expected.insert(preset.name + ".vstpreset");
    // Every entry counts, so a stray file or folder makes the sets differ.
    for (const auto& entry : std::filesystem::directory_iterator(presetFolder()))
        found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected) << presetFolder();
    // Keeps an empty list from passing against an empty folder.
    EXPECT_GE(expected.size(), 4u);
}

TEST(FactoryPresets, EachLoadsBackToItsListedValues)
{
    ScratchFolder folder;
    // A short stereo input only so that process has something to run; the rendered audio is not
    // checked.
    writeAudio(folder / "in.wav", {2, 48000, 0, std::vector<float>(256, 0.1f)});
    for (const ListedPreset& preset : listedPresets())
    {
        SCOPED_TRACE(preset.name);
        const CommandResult run =
            runVst3host({"process", RUMBLET_BUNDLE, folder / "in.wav", folder / "out.wav",
                         "--preset", (presetFolder() / (preset.name + ".vstpreset")).string(),
                         "--save-state", folder / "loaded.state"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Settings loaded = decodeState(readText(folder / "loaded.state"));
        // The fallback stands for a knob the list leaves out: 0.5 for the tone knobs, 0.25 for
        // Gain, On 1 and Bypass 0.
        const auto listed = [&preset](const char* knob, float fallback)
        {
            const auto found = preset.values.find(knob);
            return found == preset.values.end() ? fallback : found->second;
        };
        EXPECT_EQ(loaded.low, listed("Low", 0.5f));
        EXPECT_EQ(loaded.mid, listed("Mid", 0.5f));
        EXPECT_EQ(loaded.high, listed("High", 0.5f));
        EXPECT_EQ(loaded.gain, listed("Gain", 0.25f));
        // The switches are stored as integers, so any listed value above zero means 1.
        EXPECT_EQ(loaded.on, listed("On", 1) > 0 ? 1 : 0);
        EXPECT_EQ(loaded.bypass, listed("Bypass", 0) > 0 ? 1 : 0);
        // Asserted before indexing, so an index outside the table stops the test instead of
        // reading past it.
        ASSERT_TRUE(loaded.voicing >= 0 && loaded.voicing < kVoicingCount);
        EXPECT_EQ(kVoicings[size_t(loaded.voicing)].name, preset.voicing);
        ASSERT_TRUE(loaded.response >= 0 && loaded.response < kResponseCount);
        EXPECT_EQ(kResponseNames[size_t(loaded.response)], preset.response);
    }
}

} // namespace
