#pragma once

#include "cli/arguments.h"
#include "cli/filesinuse.h"
#include "cli/settings.h"

#include "core/audiosession.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vst3host
{
class PluginInstance;
}

namespace vst3host::cli
{

// Where a command that runs the plug-in starts it from, as a host reopens a project: a saved
// state or preset, then the --set values, and the rate it is told it processes at.
struct StartingPoint
{
    std::optional<std::string> stateFile;
    std::optional<std::string> presetFile;
    std::vector<ParameterSetting> settings;
    std::optional<double> sampleRate; // --rate

    // The state or preset file, if one is given.
    std::vector<FileArgument> inputFiles() const;
};

// The options that give a starting point, for parseArguments and for usage lines.
std::set<std::string> startingPointOptions();
inline constexpr std::string_view kStartingPointUsage =
    "[--set NAME_OR_TAG=VALUE]... [--state FILE | --preset FILE.vstpreset] [--rate HZ]";

// Throws UsageError for a --set without NAME_OR_TAG=, a malformed --rate, or for both --state
// and --preset.
StartingPoint parseStartingPoint(const ParsedArguments& parsed);

// Restores the state or preset and sets the --set values on the controller, then sets up and
// activates the processor with `setup`. The --set values reach the processor as a host's
// edits do, as parameter changes with the session's first block; flushParameterChanges
// delivers them without one. Throws HostError, or UsageError for a --set the plug-in cannot
// take.
std::unique_ptr<AudioSession> startSession(PluginInstance& plugin, const StartingPoint& start,
                                           const AudioSetup& setup);

} // namespace vst3host::cli
