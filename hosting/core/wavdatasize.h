#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vst3host
{

// How much sample data a WAV file's header announces and how much follows it in the file.
// libsndfile reads a file cut short as far as it goes and says nothing; a host compares
// the two.
struct WavDataSize
{
    std::uint64_t announcedBytes = 0;
    std::uint64_t presentBytes = 0;
    std::uint32_t bytesPerFrame = 0;
};

// Reads the RIFF or RF64 chunk headers up to the 'data' chunk. Nothing for another kind of
// file, one without a 'fmt ' chunk before its data, and one whose header says that the length
// was not known when it was written (a RIFF data size of 0xFFFFFFFF, as streaming writers
// leave it).
std::optional<WavDataSize> readWavDataSize(const std::filesystem::path& path);

} // namespace vst3host
