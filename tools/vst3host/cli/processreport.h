#pragma once

#include <filesystem>
#include <string>

namespace Steinberg::Vst
{
class IEditController;
}

namespace vst3host::cli
{

// The line a finished `process` prints: the files, the frames and rate, every parameter as
// the plug-in shows it (NAME=TEXT, as --set takes them), and the peaks of input and output.
// Reads both files again for their peaks, so it is called once the output is in place.
std::string processReport(const std::filesystem::path& input, const std::filesystem::path& output,
                          Steinberg::Vst::IEditController* controller);

} // namespace vst3host::cli
