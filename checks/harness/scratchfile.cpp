/*
 * Gives each reader that takes a path its own file inside a new temporary folder; the folder and
 * everything in it are removed when the object goes.
 */
#include "scratchfile.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace Veldrane::Kelmora::Harness
{

namespace fs = std::filesystem;

namespace
{

fs::path freshFolder()
{
    std::string pattern = (fs::temp_directory_path() / "rumblet-fuzz-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so `pattern` becomes
    // its path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder for the fuzzer's files");
    return pattern;
}

} // namespace

ScratchFile::ScratchFile(const std::string& name) : directory(freshFolder()), file(directory / name)
{
}

ScratchFile::~ScratchFile()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing if removal fails.
    fs::remove_all(directory, ignored);
}

void ScratchFile::write(std::span<const uint8_t> bytes) const
{
    // Truncation keeps a shorter input from leaving the tail of the previous one behind.
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!stream)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace Veldrane::Kelmora::Harness
