/*
 * Holds the list of sub-commands, to which each command file adds its own through a static
 * CommandRegistration, and answers lookups by name as well as a listing sorted by name.
 */
#include "cli/command.h"

#include <algorithm>

namespace vst3host::cli
{

namespace
{

// Filled during static initialisation, before main reads it.
std::vector<Command>& registry()
{
    // As a function-local static it is built on first use, so it exists whichever file's
    // registration runs first.
    static std::vector<Command> commands;
    return commands;
}

} // namespace

CommandRegistration::CommandRegistration(const Command& command)
{
    registry().push_back(command);
}

std::vector<Command> registeredCommands()
{
    std::vector<Command> sorted = registry();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return sorted;
}

const Command* findCommand(std::string_view name)
{
    // The search is linear; if two commands share a name, the first one registered is returned.
    for (const Command& command : registry())
        if (command.name == name)
            return &command;
    return nullptr;
}

} // namespace vst3host::cli
