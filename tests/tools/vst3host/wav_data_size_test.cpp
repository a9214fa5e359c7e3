// What a WAV file's header announces against what the file holds, on files laid out by hand:
// chunks of odd size with their pad byte, RF64 with its sizes in 'ds64', chunks after the
// data, and the lengths a streaming writer leaves unknown.
#include "command_runner.h"
#include "little_endian_bytes.h"

#include "core/wavdatasize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// Writes a RIFF chunk: the id, a little-endian 32-bit size, the contents, and a zero pad byte when
// the contents are odd. The size counts the contents but never the pad. declaredSize replaces that
// size, so a test can announce a length the contents do not have, such as 0xFFFFFFFF.
std::string chunk(const std::string& id, const std::string& contents,
                  std::optional<std::uint32_t> declaredSize = std::nullopt)
{
    std::string bytes = id + littleEndian(declaredSize.value_or(std::uint32_t(contents.size())));
    bytes += contents;
    if (contents.size() % 2)
        bytes += '\0';
    return bytes;
}

// Stereo 16-bit PCM at 48 kHz: four bytes a frame.
const std::string kFmt =
    chunk("fmt ", littleEndian(std::uint16_t(1)) + littleEndian(std::uint16_t(2)) +
                      littleEndian(std::uint32_t(48000)) + littleEndian(std::uint32_t(192000)) +
                      littleEndian(std::uint16_t(4)) + littleEndian(std::uint16_t(16)));
const std::string kFrames(400, '\x01'); // 100 frames

// The size field covers "WAVE" plus all chunks. For kFmt and a 400-byte data chunk that is 4 + 24
// + 408 = 436.
std::string riff(const std::string& chunks)
{
    return "RIFF" + littleEndian(std::uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

// Puts 0xFFFFFFFF in the outer size field and the real sizes in a leading ds64 chunk: a RIFF size
// of 0, the data size, a frame count of dataSize / 4 for four-byte frames, and a table length of
// 0. The data chunk is given 0xFFFFFFFF as well, so only ds64 tells its length.
std::string rf64(std::uint64_t dataSize, const std::string& chunks)
{
    const std::string ds64 = chunk("ds64", littleEndian(std::uint64_t(0)) + littleEndian(dataSize) +
                                               littleEndian(std::uint64_t(dataSize / 4)) +
                                               littleEndian(std::uint32_t(0)));
    return "RF64" + littleEndian(std::uint32_t(0xFFFFFFFF)) + "WAVE" + ds64 + chunks;
}

struct Layout
{
    const char* name;
    std::string bytes;
    std::optional<std::uint64_t> announced; // none: nothing to compare
    // Bytes actually in the file after the data chunk's header, counted up to the end of the file.
    std::uint64_t present = 0;

    friend void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }
};

class WavDataSizeTest : public ::testing::TestWithParam<Layout>
{
protected:
    ScratchFolder folder;
};

TEST_P(WavDataSizeTest, ComparesTheAnnouncedDataWithTheFile)
{
    const std::string path = folder / "file.wav";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // they are read.
    std::ofstream(path, std::ios::binary) << GetParam().bytes;
    const auto size = vst3host::readWavDataSize(path);
    // A layout with nothing to compare must yield no value, and a layout with an announced size
    // must yield one.
    ASSERT_EQ(size.has_value(), GetParam().announced.has_value());
    if (!size)
        return;
    EXPECT_EQ(size->announcedBytes, *GetParam().announced);
    EXPECT_EQ(size->presentBytes, GetParam().present);
    // Taken from the block align of kFmt.
    EXPECT_EQ(size->bytesPerFrame, 4u);
}

// CutShort keeps the 12-byte RIFF header, the 24-byte fmt chunk and the 8-byte data header, 44
// bytes in all, then 150 of the 400 data bytes. ChunkAfterTheData expects 412 present because the
// trailing 12-byte LIST chunk is counted too. The odd LIST chunk carries a pad byte that must be
// skipped to find the data. An unknown plain-RIFF length, data before fmt, a missing data chunk, a
// non-WAV form and an empty file all give no result.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WavDataSizeTest,
    ::testing::Values(
        Layout{"Complete", riff(kFmt + chunk("data", kFrames)), 400, 400},
        Layout{"CutShort", riff(kFmt + chunk("data", kFrames)).substr(0, 44 + 150), 400, 150},
        Layout{"OddChunkBeforeTheData", riff(kFmt + chunk("LIST", "odd") + chunk("data", kFrames)),
               400, 400},
        Layout{"ChunkAfterTheData", riff(kFmt + chunk("data", kFrames) + chunk("LIST", "INFO")),
               400, 412},
        Layout{"RF64Complete", rf64(400, kFmt + chunk("data", kFrames, 0xFFFFFFFF)), 400, 400},
        Layout{"RF64CutShort", rf64(4000, kFmt + chunk("data", kFrames, 0xFFFFFFFF)), 4000, 400},
        Layout{"LengthLeftUnknown", riff(kFmt + chunk("data", kFrames, 0xFFFFFFFF)), std::nullopt},
        Layout{"DataBeforeFormat", riff(chunk("data", kFrames) + kFmt), std::nullopt},
        Layout{"NoDataChunk", riff(kFmt), std::nullopt},
        Layout{"NotAWav", "FORM" + littleEndian(std::uint32_t(4)) + "AIFF", std::nullopt},
        Layout{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
