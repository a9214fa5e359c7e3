/*
 * Reads raw state files and preset files from disk, and builds preset bytes from a plug-in. Every
 * read goes through readWholeFile, which rejects missing, non-regular and oversized files before
 * loading anything. loadPresetFile checks the preset's layout and class against the plug-in, then
 * restores the component state and any controller state. presetBytes gathers both states into
 * memory streams and hands them to the SDK's preset writer.
 */
#include "core/statefiles.h"

#include "core/hosterror.h"
#include "core/plugininstance.h"
#include "core/presetlayout.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace vst3host
{

namespace fs = std::filesystem;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// States and presets are small; anything larger is not one of them.
constexpr std::uintmax_t kMaxStateBytes = 64 * 1024 * 1024;

std::vector<char> readWholeFile(const fs::path& path, const char* what)
{
    const std::string name = quoted(path);
    std::error_code error;
    if (!fs::exists(path, error))
        throw HostError(name + ": no such file");
    if (!fs::is_regular_file(path, error))
        throw HostError(name + ": not a " + what + " file");
    // The size is checked before reading, so an oversized file is never loaded. If the size query
    // fails it returns the all-ones error value, and the file is refused as too large.
    if (fs::file_size(path, error) > kMaxStateBytes)
        throw HostError(name + ": too large for a " + what + " file");
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        throw HostError(name + ": cannot be read");
    std::vector<char> bytes{std::istreambuf_iterator<char>(stream),
                            std::istreambuf_iterator<char>()};
    // This tests bad rather than fail, because reaching the end of the file sets failbit, which is
    // expected here.
    if (stream.bad())
        throw HostError(name + ": cannot be read");
    return bytes;
}

} // namespace

std::vector<char> readStateFile(const fs::path& path)
{
    return readWholeFile(path, "state");
}

// The preset's chunks are read here, not by the SDK's preset reader, which trusts every offset
// in the file and counts a state the plug-in answers kNotImplemented as restored.
void loadPresetFile(PluginInstance& plugin, const fs::path& path)
{
    const std::vector<char> bytes = readWholeFile(path, "preset");
    const std::string name = quoted(path);
    const PresetLayout layout = readPresetLayout(bytes, name);
    // The buffer is 33 bytes because toString writes 32 hex digits plus a terminating NUL.
    char processorClass[33] = {};
    plugin.processorClassId().toString(processorClass);
    // The comparison runs over the layout's 32 digits, which readPresetLayout guarantees, and
    // ignores letter case, so hex digits match in either case.
    if (!std::equal(layout.classId.begin(), layout.classId.end(), processorClass,
                    [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
        throw HostError(name + ": not a preset of this plug-in (it is for class " + layout.classId +
                        ")");
    // find("Comp") cannot be null here, because readPresetLayout refused any file without that
    // chunk.
    plugin.restoreComponentState(PresetLayout::contents(bytes, *layout.find("Comp")), name);
    if (const PresetChunk* controllerState = layout.find("Cont"))
        plugin.restoreControllerState(PresetLayout::contents(bytes, *controllerState), name);
}

// The controller's own state goes in only when it has one (kNotImplemented means none).
std::vector<char> presetBytes(PluginInstance& plugin)
{
    IPtr<MemoryStream> componentState = owned(new MemoryStream());
    if (plugin.component().getState(componentState) != kResultOk)
        throw HostError("the plug-in did not give its state");
    // Rewound so the preset writer reads each state from its start.
    componentState->seek(0, IBStream::kIBSeekSet, nullptr);

    IPtr<MemoryStream> controllerState;
    if (IEditController* controller = plugin.controller())
    {
        controllerState = owned(new MemoryStream());
        // If getState fails, controllerState is set to null and null is what reaches savePreset.
        if (controller->getState(controllerState) == kResultOk)
            controllerState->seek(0, IBStream::kIBSeekSet, nullptr);
        else
            controllerState = nullptr;
    }

    IPtr<MemoryStream> preset = owned(new MemoryStream());
    if (!PresetFile::savePreset(preset, plugin.processorClassId(), componentState,
                                controllerState.get()))
        throw HostError("the preset could not be written");
    // Copies the preset stream's whole buffer from its start into the returned bytes.
    return std::vector<char>(preset->getData(), preset->getData() + preset->getSize());
}

} // namespace vst3host
