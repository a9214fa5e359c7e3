/*
 * Reads state and preset files from disk and turns a plug-in's state into .vstpreset bytes.
 * readWholeFile does the checks and the reading for both readStateFile and loadPresetFile.
 * loadPresetFile and presetBytes work through the VST3 SDK's PresetFile on an in-memory stream,
 * passing the component and, when present, the controller.
 */
#include "core/statefiles.h"

#include "core/hosterror.h"
#include "core/plugininstance.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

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
    // The error_code overloads do not throw: on error exists reports false and file_size reports
    // the largest uintmax_t, so a failed size query is reported as too large.
    if (!fs::exists(path, error))
        throw HostError(name + ": no such file");
    if (!fs::is_regular_file(path, error))
        throw HostError(name + ": not a " + what + " file");
    if (fs::file_size(path, error) > kMaxStateBytes)
        throw HostError(name + ": too large for a " + what + " file");
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        throw HostError(name + ": cannot be read");
    std::vector<char> bytes{std::istreambuf_iterator<char>(stream),
                            std::istreambuf_iterator<char>()};
    // bad() catches a read error partway through; reaching the end of the file only sets eof,
    // which is not treated as an error.
    if (stream.bad())
        throw HostError(name + ": cannot be read");
    return bytes;
}

} // namespace

std::vector<char> readStateFile(const fs::path& path)
{
    return readWholeFile(path, "state");
}

void loadPresetFile(PluginInstance& plugin, const fs::path& path)
{
    std::vector<char> bytes = readWholeFile(path, "preset");
    IPtr<MemoryStream> stream =
        owned(new MemoryStream(bytes.data(), static_cast<TSize>(bytes.size())));
    if (!PresetFile::loadPreset(stream, plugin.processorClassId(), &plugin.component(),
                                plugin.controller()))
        throw HostError(quoted(path) + ": not a preset of this plug-in, or the plug-in refused it");
}

// The controller's own state goes in only when it has one (kNotImplemented means none).
std::vector<char> presetBytes(PluginInstance& plugin)
{
    IPtr<MemoryStream> componentState = owned(new MemoryStream());
    if (plugin.component().getState(componentState) != kResultOk)
        throw HostError("the plug-in did not give its state");
    // Rewound so savePreset reads the state from its start rather than from where getState left
    // the position.
    componentState->seek(0, IBStream::kIBSeekSet, nullptr);

    IPtr<MemoryStream> controllerState;
    if (IEditController* controller = plugin.controller())
    {
        controllerState = owned(new MemoryStream());
        if (controller->getState(controllerState) == kResultOk)
            controllerState->seek(0, IBStream::kIBSeekSet, nullptr);
        else
            controllerState = nullptr;
    }

    IPtr<MemoryStream> preset = owned(new MemoryStream());
    if (!PresetFile::savePreset(preset, plugin.processorClassId(), componentState,
                                controllerState.get()))
        throw HostError("the preset could not be written");
    return std::vector<char>(preset->getData(), preset->getData() + preset->getSize());
}

} // namespace vst3host
