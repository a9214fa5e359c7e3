/*
 * Creates a uniquely named directory under the system temporary directory with mkdtemp, writes
 * files into it, and removes the whole tree when the object is destroyed.
 */
#include "tempdirectory.h"
#include <fstream>
#include <stdexcept>
#include <stdlib.h>

namespace VSTGUI::Test
{

TempDirectory::TempDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vstgui-test-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so afterwards pattern holds the name it
    // created.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    root = pattern;
}

TempDirectory::~TempDirectory()
{
    // Errors are ignored because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::string TempDirectory::write(const std::string& name, const std::string& contents) const
{
    const auto file = root / name;
    // Names may contain subdirectories, and an existing file is overwritten.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
    return file.string();
}

} // namespace VSTGUI::Test
