#pragma once

#include <filesystem>
#include <vector>

namespace vst3host
{

class PluginInstance;

// The raw component state as a file: exactly the bytes the processor's getState writes.
std::vector<char> readStateFile(const std::filesystem::path& path);

// Standard .vstpreset files holding the processor's state for its class; the controller
// follows the loaded state. Throws HostError naming the file.
void loadPresetFile(PluginInstance& plugin, const std::filesystem::path& path);
std::vector<char> presetBytes(PluginInstance& plugin);

} // namespace vst3host
