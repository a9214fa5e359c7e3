#include "resourcedirectory.h"
#include <dlfcn.h>
#include <filesystem>

namespace VSTGUI
{

namespace
{

std::string& explicitDirectory()
{
    static std::string directory;
    return directory;
}

// The shared object (or program) that this function was linked into.
std::filesystem::path moduleDirectory()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&moduleDirectory), &info) == 0 || !info.dli_fname)
        return {};
    std::filesystem::path module(info.dli_fname);
    std::error_code error;
    // The main program is reported by the name it was started with, which may be relative.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!module.is_absolute() && !error && program.filename() == module.filename())
        module = program;
    return std::filesystem::absolute(module, error).parent_path();
}

} // namespace

void setResourceDirectory(const std::string& directory)
{
    explicitDirectory() = directory;
}

std::string getResourceDirectory()
{
    if (!explicitDirectory().empty())
        return explicitDirectory();
    const auto module = moduleDirectory();
    if (module.empty())
        return {};
    return (module / ".." / "Resources").lexically_normal().string();
}

std::string resolveResourcePath(UTF8StringPtr name)
{
    if (!name || !*name)
        return {};
    const std::filesystem::path path(name);
    if (path.is_absolute())
        return path.string();
    return (std::filesystem::path(getResourceDirectory()) / path).string();
}

} // namespace VSTGUI
