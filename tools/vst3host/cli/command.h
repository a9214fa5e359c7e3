#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vst3host::cli
{

using Arguments = std::span<const std::string>;

// One sub-command of vst3host. Each lives in its own file and registers itself there, so a
// new command is a new file in the executable.
struct Command
{
    std::string_view name;
    std::string_view usage; // the arguments after the name
    std::string_view summary;
    // Gets the arguments after the command name; returns the exit code. Throws HostError
    // (or UsageError) for a problem to report.
    int (*run)(Arguments arguments);
};

struct CommandRegistration
{
    explicit CommandRegistration(const Command& command);
};

// Sorted by name.
std::vector<Command> registeredCommands();
const Command* findCommand(std::string_view name);

} // namespace vst3host::cli
