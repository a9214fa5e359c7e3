// The host tool's preset reader: any bytes as a .vstpreset file, loaded into the plug-in linked
// in. A preset loads only when its chunk list names a component chunk that lies inside the file
// and holds a state the processor takes; the processor then holds exactly that state.

#include "expect.h"
#include "linkedplugin.h"
#include "savedstate.h"
#include "scratchfile.h"

#include "core/hosterror.h"
#include "core/statefiles.h"

#include <cstring>
#include <optional>

using namespace Veldrane::Kelmora::Harness;

namespace
{

template <typename Value> Value readAt(std::span<const uint8_t> bytes, uint64_t offset)
{
    Value value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The component chunk as the file's chunk list places it, when it lies inside the file.
// Header: 'VST3', version, 32-character class id, offset of the list; list: 'List', count,
// entries of a four-character id, offset and size (all little-endian).
std::optional<std::span<const uint8_t>> componentChunk(std::span<const uint8_t> file)
{
    constexpr uint64_t kHeader = 48, kListHeader = 8, kEntry = 20;
    if (file.size() < kHeader || std::memcmp(file.data(), "VST3", 4) != 0)
        return std::nullopt;
    const int64_t list = readAt<int64_t>(file, 40);
    if (list < 0 || uint64_t(list) > file.size() - kListHeader ||
        std::memcmp(file.data() + list, "List", 4) != 0)
        return std::nullopt;
    const int32_t count = readAt<int32_t>(file, uint64_t(list) + 4);
    for (int64_t i = 0; i < count; ++i)
    {
        const uint64_t entry = uint64_t(list) + kListHeader + uint64_t(i) * kEntry;
        if (entry > file.size() - kEntry)
            return std::nullopt;
        if (std::memcmp(file.data() + entry, "Comp", 4) != 0)
            continue;
        const int64_t offset = readAt<int64_t>(file, entry + 4);
        const int64_t size = readAt<int64_t>(file, entry + 12);
        if (offset < 0 || size < 0 || uint64_t(offset) > file.size() ||
            uint64_t(size) > file.size() - uint64_t(offset))
            return std::nullopt;
        return file.subspan(uint64_t(offset), uint64_t(size));
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFile preset("fuzz.vstpreset");
    const std::span<const uint8_t> bytes(data, size);
    preset.write(bytes);
    auto plugin = createLinkedPlugin();
    try
    {
        vst3host::loadPresetFile(*plugin, preset.path());
    }
    catch (const vst3host::HostError&)
    {
        return 0;
    }
    const auto chunk = componentChunk(bytes);
    expect(chunk.has_value(), "a preset without a component chunk inside the file was loaded");
    const auto state = SavedState::decode(*chunk);
    expect(state.has_value(), "a preset whose component chunk is too short was loaded");
    const std::vector<char> held = plugin->componentState();
    expect(std::vector<uint8_t>(held.begin(), held.end()) == state->restored(),
           "the processor does not hold the loaded preset's state");
    return 0;
}
