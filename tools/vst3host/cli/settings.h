#pragma once

#include "cli/arguments.h"

#include "pluginterfaces/vst/vsttypes.h"

#include <string>
#include <utility>
#include <vector>

namespace vst3host
{
class PluginInstance;
}

namespace vst3host::cli
{

// One --set NAME_OR_TAG=VALUE, the value normalized (0 to 1), or the text of one of a list
// parameter's values, which the plug-in's parameter resolves.
struct ParameterSetting
{
    std::string nameOrTag;
    Steinberg::Vst::ParamValue value = 0;
    std::string valueText; // empty when the value is a number
};

using ResolvedSettings =
    std::vector<std::pair<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue>>;

// Every --set given; throws UsageError for a malformed one.
std::vector<ParameterSetting> parseSettings(const ParsedArguments& parsed);

// The settings by tag, in the given order; throws HostError naming a parameter the plug-in
// does not have, or a value text that is none of its list values.
ResolvedSettings resolveSettings(const std::vector<ParameterSetting>& settings,
                                 PluginInstance& plugin);

} // namespace vst3host::cli
