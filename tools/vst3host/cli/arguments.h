#pragma once

#include "cli/command.h"
#include "core/hosterror.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vst3host::cli
{

// Wrong command-line use: reported with the command's usage line.
class UsageError : public HostError
{
public:
    using HostError::HostError;
};

// Positional arguments and --options, each option either a flag or taking one value
// ("--name value" or "--name=value"); value options may repeat.
struct ParsedArguments
{
    std::vector<std::string> positional;
    std::multimap<std::string, std::string> values;
    std::set<std::string> flags;

    // The last value given for an option, if any.
    const std::string* last(const std::string& option) const;
    std::vector<std::string> all(const std::string& option) const;
};

ParsedArguments parseArguments(Arguments arguments, const std::set<std::string>& valueOptions,
                               const std::set<std::string>& flagOptions);

// Whole-string numbers; `what` names the argument in the error.
double parseNumber(const std::string& text, const std::string& what);
int parseInteger(const std::string& text, const std::string& what);

} // namespace vst3host::cli
