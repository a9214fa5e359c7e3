#pragma once

#include <filesystem>

namespace vst3host
{

// Whether two paths lead to one file: by device and inode where both exist, so through
// symbolic and hard links and "./" alike; else by their absolute forms with the links that
// exist resolved, for two names of a file yet to be written.
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace vst3host
