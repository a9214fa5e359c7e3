/*
 * Parses the header and chunk list of a .vstpreset held in memory, and refuses any file whose
 * fields would point outside it. readPresetLayout checks, in order: the header size, the 'VST3'
 * id, the version, the class id digits, the list offset, the list id, the chunk count, each
 * chunk's range, and finally that a 'Comp' chunk exists. Every offset and size in a returned
 * layout lies within the file it was read from, which contents depends on.
 */
#include "core/presetlayout.h"

#include "core/hosterror.h"
#include "core/littleendian.h"

#include <algorithm>
#include <cctype>

namespace vst3host
{

namespace
{

constexpr std::size_t kIdSize = 4;
constexpr std::size_t kClassIdSize = 32;
// Byte positions in the header: the class id starts at 8 and the list offset at 40, and the header
// ends at 48. A list header is 8 bytes and each list entry is 20 bytes.
constexpr std::size_t kClassIdAt = kIdSize + 4;
constexpr std::size_t kListOffsetAt = kClassIdAt + kClassIdSize;
constexpr std::size_t kHeaderSize = kListOffsetAt + 8;
constexpr std::size_t kListHeaderSize = kIdSize + 4;
constexpr std::size_t kEntrySize = kIdSize + 8 + 8;
constexpr std::int32_t kFormatVersion = 1;

std::string idAt(std::span<const char> file, std::size_t at)
{
    // Callers must first make sure four bytes remain from at onward; this function reads them
    // unchecked.
    return std::string(file.data() + at, kIdSize);
}

// Ids as error messages show them: in quotes, any byte that is not printable as '?'.
std::string shownId(std::string id)
{
    std::replace_if(
        id.begin(), id.end(), [](char c) { return !std::isprint(static_cast<unsigned char>(c)); },
        '?');
    return "'" + id + "'";
}

bool isClassId(std::string_view text)
{
    // An empty text would pass this check, but the caller always hands in exactly 32 characters.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

} // namespace

const PresetChunk* PresetLayout::find(std::string_view id) const
{
    // A linear search that stops at the first match, so a duplicated id resolves to its earliest
    // entry.
    const auto found = std::find_if(chunks.begin(), chunks.end(),
                                    [id](const PresetChunk& chunk) { return chunk.id == id; });
    return found == chunks.end() ? nullptr : &*found;
}

std::span<const char> PresetLayout::contents(std::span<const char> file, const PresetChunk& chunk)
{
    // There is no check here. The offset and size are in range only for the file this layout was
    // read from.
    return file.subspan(static_cast<std::size_t>(chunk.offset),
                        static_cast<std::size_t>(chunk.size));
}

PresetLayout readPresetLayout(std::span<const char> file, const std::string& origin)
{
    // fail always throws, with a message that begins with origin, so no code after a failed check
    // ever runs.
    const auto fail = [&origin](const std::string& problem) { throw HostError(origin + problem); };
    const auto fileSize = static_cast<std::int64_t>(file.size());
    const std::string sizeText = std::to_string(fileSize) + " bytes";
    if (file.size() < kHeaderSize)
        fail(": not a preset file: " + sizeText + ", less than a preset's header of " +
             std::to_string(kHeaderSize));
    if (idAt(file, 0) != "VST3")
        fail(": not a preset file: it does not begin with 'VST3'");
    if (const auto version = readLittleEndian<std::int32_t>(file, kIdSize);
        version != kFormatVersion)
        fail(": preset format version " + std::to_string(version) + ", this host reads version " +
             std::to_string(kFormatVersion));

    PresetLayout layout;
    layout.classId.assign(file.data() + kClassIdAt, kClassIdSize);
    if (!isClassId(layout.classId))
        fail(": damaged preset: its class id is not 32 hexadecimal digits");

    const auto listOffset = readLittleEndian<std::int64_t>(file, kListOffsetAt);
    // The upper bound leaves room for the list's own 8-byte header, and it subtracts from fileSize
    // so no addition can overflow. For a 100-byte file, the list may start anywhere from 48 to 92.
    if (listOffset < std::int64_t(kHeaderSize) ||
        listOffset > fileSize - std::int64_t(kListHeaderSize))
        fail(": damaged preset: its chunk list at offset " + std::to_string(listOffset) +
             " lies outside the file (" + sizeText + ")");
    const auto listAt = static_cast<std::size_t>(listOffset);
    if (idAt(file, listAt) != "List")
        fail(": damaged preset: no chunk list ('List') at offset " + std::to_string(listOffset));
    const auto count = readLittleEndian<std::int32_t>(file, listAt + kIdSize);
    // Counts how many 20-byte entries fit after the list header. For example, a 100-byte file with
    // its list at 48 has room for (100 - 48 - 8) / 20 = 2 entries, so a count of 3 is refused.
    // This cannot underflow, because listAt is at most the file size minus 8.
    const std::size_t room = (file.size() - listAt - kListHeaderSize) / kEntrySize;
    if (count < 0 || std::size_t(count) > room)
        fail(": damaged preset: its chunk list counts " + std::to_string(count) +
             " chunks, the file has room for " + std::to_string(room));

    for (std::size_t i = 0; i < std::size_t(count); ++i)
    {
        // Given the room check above, each entry read here lies within the file for every i below
        // count.
        const std::size_t at = listAt + kListHeaderSize + i * kEntrySize;
        PresetChunk chunk{idAt(file, at), readLittleEndian<std::int64_t>(file, at + kIdSize),
                          readLittleEndian<std::int64_t>(file, at + kIdSize + 8)};
        // Subtracting, so that no sum of two file-given values can overflow.
        if (chunk.offset < 0 || chunk.size < 0 || chunk.offset > fileSize ||
            chunk.size > fileSize - chunk.offset)
            fail(": damaged preset: chunk " + shownId(chunk.id) + " at offset " +
                 std::to_string(chunk.offset) + " with size " + std::to_string(chunk.size) +
                 " lies outside the file (" + sizeText + ")");
        layout.chunks.push_back(std::move(chunk));
    }
    // 'Comp' is required only at this point, so callers may dereference find("Comp") on any layout
    // this function returns.
    if (!layout.find("Comp"))
        fail(": not a usable preset: it holds no component state (no 'Comp' chunk)");
    return layout;
}

} // namespace vst3host
