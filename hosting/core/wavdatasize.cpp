/*
 * Finds how much sample data a WAV file's header announces and how much is actually present,
 * reading only chunk headers. It first checks the 12-byte RIFF or RF64 header, then walks the
 * chunks from offset 12. Along the way it takes the 64-bit data size from ds64 and the block align
 * from 'fmt ', and it stops at the first 'data' chunk. The present size counts everything from the
 * data contents to the end of the file, so any chunk that follows the data is counted as present.
 */
#include "core/wavdatasize.h"

#include "core/littleendian.h"

#include <array>
#include <fstream>
#include <span>
#include <string_view>

namespace vst3host
{

namespace
{

// A stored 32-bit data size with this value means the real length is not in that field.
constexpr std::uint32_t kUnknownLength = 0xFFFFFFFF;
constexpr std::streamoff kChunkHeaderSize = 8;
// nBlockAlign follows the format tag (2 bytes), the channel count (2), the sample rate (4) and the
// byte rate (4).
constexpr std::streamoff kBlockAlignInFmt = 12;
// The ds64 contents start with the 8-byte RIFF size, followed by the 8-byte data size.
constexpr std::streamoff kDataSizeInDs64 = 8;

// Callers keep at + 4 within bytes: the offsets used are 0 and 8 of 12, and 0 of 8.
std::string_view idAt(std::span<const char> bytes, size_t at)
{
    return std::string_view(bytes.data() + at, 4);
}

} // namespace

std::optional<WavDataSize> readWavDataSize(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // False where the file ends first.
    const auto readAt = [&file](std::streamoff at, std::span<char> bytes)
    {
        file.seekg(at);
        return bool(file.read(bytes.data(), std::streamsize(bytes.size())));
    };
    std::array<char, 12> riff{};
    if (!readAt(0, riff) || idAt(riff, 8) != "WAVE")
        return std::nullopt;
    const bool rf64 = idAt(riff, 0) == "RF64";
    if (!rf64 && idAt(riff, 0) != "RIFF")
        return std::nullopt;
    std::error_code error;
    const std::uint64_t fileSize = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;

    WavDataSize size;
    std::uint64_t rf64DataSize = 0;
    std::array<char, 8> header{}, field{};
    std::uint32_t chunkSize = 0;
    // Each step skips the 8-byte header, the contents and a pad byte when the size is odd. A
    // 16-byte 'fmt ' at 12 puts the next chunk at 36; a size of 25 at 12 puts it at 46.
    for (std::streamoff at = 12; readAt(at, header);
         at += kChunkHeaderSize + std::streamoff(chunkSize) + std::streamoff(chunkSize & 1))
    {
        const std::string_view id = idAt(header, 0);
        chunkSize = readLittleEndian<std::uint32_t>(header, 4);
        const std::streamoff contents = at + kChunkHeaderSize;
        if (id == "ds64" && readAt(contents + kDataSizeInDs64, field))
            rf64DataSize = readLittleEndian<std::uint64_t>(field, 0);
        else if (id == "fmt " && readAt(contents + kBlockAlignInFmt, std::span(field).first(2)))
            size.bytesPerFrame = readLittleEndian<std::uint16_t>(field, 0);
        else if (id == "data")
        {
            // A 'data' chunk with no 'fmt ' before it gives nothing, and so does a plain RIFF file
            // whose length was unknown when written.
            if (size.bytesPerFrame == 0 || (!rf64 && chunkSize == kUnknownLength))
                return std::nullopt;
            // RF64 takes the ds64 value only when the 32-bit field holds the marker; with no ds64
            // seen before the data, that value stays 0.
            size.announcedBytes = rf64 && chunkSize == kUnknownLength ? rf64DataSize : chunkSize;
            // For example, a 1000-byte file with its data chunk at 36 has contents at 44, giving
            // 956 present bytes.
            size.presentBytes = fileSize - std::uint64_t(contents);
            return size;
        }
    }
    // The chunks ran out before any 'data' chunk was found.
    return std::nullopt;
}

} // namespace vst3host
