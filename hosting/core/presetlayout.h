#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vst3host
{

// The table of contents of a .vstpreset file. The header: 'VST3', an int32 format version,
// the processor's class id as 32 ASCII hex digits and the int64 offset of the chunk list;
// the chunk list: 'List', an int32 count and per chunk a 4-byte id, an int64 offset and an
// int64 size; all little-endian.
struct PresetChunk
{
    std::string id;
    std::int64_t offset = 0;
    std::int64_t size = 0;
};

struct PresetLayout
{
    std::string classId;
    std::vector<PresetChunk> chunks;

    // The first chunk with this id, or null.
    const PresetChunk* find(std::string_view id) const;
    // The bytes of a chunk of this layout.
    static std::span<const char> contents(std::span<const char> file, const PresetChunk& chunk);
};

// Reads the header and the chunk list, checking every offset and size against the file, so
// that nothing read through them leaves it, and that the component state is there. Throws
// HostError starting with `origin` for anything else.
PresetLayout readPresetLayout(std::span<const char> file, const std::string& origin);

} // namespace vst3host
