#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Veldrane::Kelmora::Harness
{

// A file of this process's own in a fresh temporary folder, rewritten for every input of readers
// that take a path; the folder goes with the object.
// Threads: one caller at a time.
class ScratchFile
{
public:
    explicit ScratchFile(const std::string& name);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& path() const { return file; }
    const std::filesystem::path& folder() const { return directory; }
    void write(std::span<const uint8_t> bytes) const;

private:
    std::filesystem::path directory;
    std::filesystem::path file;
};

} // namespace Veldrane::Kelmora::Harness
