#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vst3host
{

// A failure the user can act on; its message is one line naming the problem.
class HostError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A path as error messages show it: in single quotes.
inline std::string quoted(const std::filesystem::path& path)
{
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

} // namespace vst3host
