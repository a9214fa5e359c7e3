#pragma once

#include <filesystem>
#include <string>

namespace VSTGUI::Test
{

// A fresh directory that is removed with everything in it when the object goes.
class TempDirectory
{
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return root; }
    // Writes a file below the directory and answers its absolute path.
    std::string write(const std::string& name, const std::string& contents) const;

private:
    std::filesystem::path root;
};

} // namespace VSTGUI::Test
