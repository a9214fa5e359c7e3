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
    std::string valueText;
};

using ResolvedSettings =
    std::vector<std::pair<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue>>;

// Every --set given; throws UsageError for one without NAME_OR_TAG=.
std::vector<ParameterSetting> parseSettings(const ParsedArguments& parsed);

// The settings by tag, in the given order. Throws UsageError naming what would have worked:
// the plug-in's parameters for one it does not have, the parameter's values or range for a
// value that fits it in neither form.
ResolvedSettings resolveSettings(const std::vector<ParameterSetting>& settings,
                                 PluginInstance& plugin);

} // namespace vst3host::cli
