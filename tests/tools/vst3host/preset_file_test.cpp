// vst3host process --preset with presets written by hand: a good one from another writer loads
// like the settings it holds; a damaged one, whatever its chunk list says, ends with one line
// naming the damage, exit code 1 and the existing output untouched, before the plug-in reads
// a byte through it.
#include "command_runner.h"
#include "little_endian_bytes.h"

#include "plugids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <utility>

namespace
{

std::string processorClassId()
{
    // toString writes 32 hex digits and a terminating null, so the buffer needs 33 bytes.
    char text[33] = {};
    Veldrane::Kelmora::MyProcessorUID.toString(text);
    return text;
}

// Builds the 24-byte component state: four floats as their bit patterns, then on and bypass as
// 32-bit integers, all little-endian.
std::string stateBytes(float low, float mid, float high, float gain, std::int32_t on,
                       std::int32_t bypass)
{
    std::string bytes;
    for (const float knob : {low, mid, high, gain})
    {
        std::uint32_t bits = 0;
        // memcpy moves the float's bits into an integer, so littleEndian can lay them out byte by
        // byte.
        std::memcpy(&bits, &knob, 4);
        bytes += littleEndian(bits);
    }
    return bytes + littleEndian(on) + littleEndian(bypass);
}

using Chunks = std::vector<std::pair<std::string, std::string>>; // id, contents

// Header, the chunks' contents one after another, then the chunk list, as the format lays it out.
std::string presetFile(const Chunks& chunks, const std::string& classId = processorClassId())
{
    // The list opens with "List" and a 32-bit count; each entry then adds a 4-byte id, a 64-bit
    // offset and a 64-bit size, 20 bytes in all.
    std::string contents, list = "List" + littleEndian(std::int32_t(chunks.size()));
    // 48 = 4 bytes of "VST3" + 4 of version + 32 of class id + 8 of list offset.
    const std::int64_t headerSize = 48;
    for (const auto& [id, data] : chunks)
    {
        // A chunk's offset is the header size plus the contents written so far, so chunks lie back
        // to back right after the header.
        list += id + littleEndian(headerSize + std::int64_t(contents.size())) +
                littleEndian(std::int64_t(data.size()));
        contents += data;
    }
    // The header's last field points past all contents, to the list.
    return "VST3" + littleEndian(std::int32_t(1)) + classId +
           littleEndian(headerSize + std::int64_t(contents.size())) + contents + list;
}

// Arbitrary knob values with on 1 and bypass 0; the --set run below uses the same four knob
// values.
const std::string kState = stateBytes(0.9f, 0.2f, 0.65f, 0.4f, 1, 0);
// One 'Comp' chunk of 24 bytes: the list starts at 72, its one entry at 80.
const std::string kPreset = presetFile({{"Comp", kState}});
// kListOffsetAt is 4 + 4 + 32 = 40, and the count follows "List" at 76.
constexpr size_t kListOffsetAt = 40, kListAt = 72, kCountAt = kListAt + 4;
// In the entry at 80 the id takes 4 bytes, so its offset is at 84 and its size at 92, and the file
// ends at 100.
constexpr size_t kEntryOffsetAt = kListAt + 12, kEntrySizeAt = kEntryOffsetAt + 8;

void put(std::string& bytes, size_t at, const std::string& value)
{
    // Overwrites in place and keeps the file's length as long as value fits before the end.
    bytes.replace(at, value.size(), value);
}

struct DamagedPreset
{
    const char* name;
    // Built on demand, so each run writes freshly made bytes.
    std::function<std::string()> bytes;
    // A fragment that must appear in standard error.
    const char* message;

    friend void PrintTo(const DamagedPreset& c, std::ostream* os) { *os << c.name; }
};

DamagedPreset damaged(const char* name, std::function<void(std::string&)> damage,
                      const char* message)
{
    // The lambda keeps its own copy of damage and applies it to a fresh copy of kPreset on each
    // call.
    return {name,
            [damage]
            {
                std::string bytes = kPreset;
                damage(bytes);
                return bytes;
            },
            message};
}

class PresetFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 4000 interleaved samples, 2000 stereo frames, between -0.50 and 0.50: for i = 3, 111 %
        // 101 = 10, which gives -0.40.
        std::vector<float> samples;
        for (int i = 0; i < 4000; ++i)
            samples.push_back(float((i * 37 % 101) - 50) / 100.0f);
        writeAudio(folder / "in.wav", {2, 44100, 0, samples});
    }

    CommandResult process(const std::string& out, std::vector<std::string> options)
    {
        std::vector<std::string> arguments{"process", RUMBLET_BUNDLE, folder / "in.wav",
                                           folder / out};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return runVst3host(arguments);
    }

    void write(const std::string& name, const std::string& bytes)
    {
        // Binary mode keeps the bytes unchanged; the temporary stream is closed at the end of the
        // statement, before any run reads the file.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    ScratchFolder folder;
};

// Written by another host: extra chunks around the state, the controller's own state among
// them, which this plug-in's controller does not keep.
TEST_F(PresetFileTest, AnotherWritersPresetLoadsAsItsSettings)
{
    write("other.vstpreset", presetFile({{"Info", "<?xml version=\"1.0\"?><MetaInfo/>\n"},
                                         {"Cont", "controller"},
                                         {"Comp", kState}}));
    const CommandResult loaded = process("preset.wav", {"--preset", folder / "other.vstpreset"});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    // Names only the four knobs; the comparison needs both runs to produce identical samples.
    const CommandResult set = process("set.wav", {"--set", "Low=0.9", "--set", "Mid=0.2", "--set",
                                                  "High=0.65", "--set", "Gain=0.4"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // The samples, not the files: their headers carry the second they were written in.
    const AudioData fromPreset = readAudio(folder / "preset.wav");
    ASSERT_FALSE(fromPreset.interleaved.empty());
    EXPECT_EQ(fromPreset.interleaved, readAudio(folder / "set.wav").interleaved);
}

class DamagedPresetTest : public PresetFileTest, public ::testing::WithParamInterface<DamagedPreset>
{
};

TEST_P(DamagedPresetTest, ReportsTheDamageAndLeavesTheOutputAlone)
{
    write("damaged.vstpreset", GetParam().bytes());
    // An earlier output must survive a refused preset byte for byte.
    write("out.wav", "an earlier result");
    // Taken after both writes, so a leftover temporary file shows up as a new name.
    const auto before = folder.names();
    const CommandResult run = process("out.wav", {"--preset", folder / "damaged.vstpreset"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // Exactly one newline, so the damage is reported in a single line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(folder.names(), before);
    EXPECT_EQ(readText(folder / "out.wav"), "an earlier result");
}

// Used so that offset plus size passes the largest 64-bit value.
constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

// With kPreset's layout the file is 100 bytes. Offset 100 starts at the end, and size 53 from 48
// ends at 101. Offset 2^63 - 4, or size 2^63 - 1 from 48, overflows offset plus size. A list at 96
// leaves only 4 of its 8 header bytes, and a list at 48 lands on the state. A count of 2 needs 40
// entry bytes, where 20 remain after 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPresetTest,
    ::testing::Values(
        DamagedPreset{"CrashingChunkList",
                      []
                      { return readText(std::string(FIXTURES_DIR) + "/chunk-offset.vstpreset"); },
                      "its chunk list counts 7 chunks, the file has room for 1"},
        damaged(
            "OffsetPastTheEnd",
            [](std::string& b) { put(b, kEntryOffsetAt, littleEndian(std::int64_t(b.size()))); },
            "chunk 'Comp' at offset 100 with size 24 lies outside the file (100 bytes)"),
        damaged(
            "ChunkRunsPastTheEnd",
            [](std::string& b) { put(b, kEntrySizeAt, littleEndian(std::int64_t(53))); },
            "chunk 'Comp' at offset 48 with size 53 lies outside the file"),
        damaged(
            "NegativeOffset",
            [](std::string& b) { put(b, kEntryOffsetAt, littleEndian(std::int64_t(-8))); },
            "chunk 'Comp' at offset -8 with size 24 lies outside"),
        damaged(
            "OffsetNearTwoToThe63",
            [](std::string& b) { put(b, kEntryOffsetAt, littleEndian(kLargest - 3)); },
            "lies outside the file"),
        damaged(
            "SizeOverflowsTheOffset",
            [](std::string& b) { put(b, kEntrySizeAt, littleEndian(kLargest)); },
            "chunk 'Comp' at offset 48 with size 9223372036854775807 lies outside"),
        damaged(
            "NegativeSize",
            [](std::string& b) { put(b, kEntrySizeAt, littleEndian(-std::int64_t(1))); },
            "with size -1 lies outside"),
        damaged(
            "TruncatedHeader", [](std::string& b) { b.resize(30); },
            "not a preset file: 30 bytes, less than a preset's header of 48"),
        damaged(
            "WrongMagic", [](std::string& b) { put(b, 0, "VST2"); },
            "it does not begin with 'VST3'"),
        damaged(
            "UnknownVersion", [](std::string& b) { put(b, 4, littleEndian(std::int32_t(2))); },
            "preset format version 2, this host reads version 1"),
        damaged(
            "ClassIdNotHex", [](std::string& b) { put(b, 8, "not hex"); },
            "its class id is not 32 hexadecimal digits"),
        damaged(
            "ListOffsetPastTheEnd",
            [](std::string& b) { put(b, kListOffsetAt, littleEndian(std::int64_t(96))); },
            "its chunk list at offset 96 lies outside the file (100 bytes)"),
        damaged(
            "ListOffsetInTheHeader",
            [](std::string& b) { put(b, kListOffsetAt, littleEndian(std::int64_t(-1))); },
            "its chunk list at offset -1 lies outside"),
        damaged(
            "ListOffsetMissesTheList",
            [](std::string& b) { put(b, kListOffsetAt, littleEndian(std::int64_t(48))); },
            "no chunk list ('List') at offset 48"),
        damaged(
            "CountTooLarge",
            [](std::string& b) { put(b, kCountAt, littleEndian(std::int32_t(2))); },
            "its chunk list counts 2 chunks, the file has room for 1"),
        damaged(
            "NegativeCount",
            [](std::string& b) { put(b, kCountAt, littleEndian(std::int32_t(-1))); },
            "its chunk list counts -1 chunks"),
        damaged(
            "ComponentChunkMissing", [](std::string& b) { put(b, kListAt + 8, "Cont"); },
            "it holds no component state (no 'Comp' chunk)"),
        DamagedPreset{"AnotherPluginsClass",
                      [] {
                          // Thirty-two 'A' characters are valid hex digits, so the class id passes
                          // the format check and only the mismatch with this plug-in's processor
                          // is reported.
                          return presetFile({{"Comp", kState}}, std::string(32, 'A'));
                      },
                      "not a preset of this plug-in (it is for class AAAA"},
        DamagedPreset{"StateTheProcessorRefuses",
                      [] {
                          // Keeps 20 of the 24 state bytes; the file is well formed, so only the
                          // plug-in can refuse it.
                          return presetFile({{"Comp", kState.substr(0, 20)}});
                      },
                      "damaged.vstpreset': the plug-in refused this state"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
