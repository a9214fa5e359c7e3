#include "cli/settings.h"

#include "core/descriptions.h"
#include "core/hosterror.h"
#include "core/plugininstance.h"

#include <algorithm>
#include <charconv>

namespace vst3host::cli
{

namespace
{

ParameterSetting parseSetting(const std::string& text)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError("--set " + text + ": expected NAME_OR_TAG=VALUE");
    ParameterSetting setting{text.substr(0, equals), 0, {}};
    const std::string what = "--set " + setting.nameOrTag;
    const std::string value = text.substr(equals + 1);
    // What does not read as a number may be a list value's text, which only the plug-in knows.
    double number = 0;
    const char* end = value.data() + value.size();
    if (!value.empty() && std::from_chars(value.data(), end, number).ptr != end)
    {
        setting.valueText = value;
        return setting;
    }
    setting.value = parseNumber(value, what);
    if (setting.value < 0 || setting.value > 1)
        throw UsageError(what + ": " + text.substr(equals + 1) +
                         " lies outside the normalized range 0 to 1");
    return setting;
}

} // namespace

std::vector<ParameterSetting> parseSettings(const ParsedArguments& parsed)
{
    std::vector<ParameterSetting> settings;
    for (const std::string& setting : parsed.all("--set"))
        settings.push_back(parseSetting(setting));
    return settings;
}

ResolvedSettings resolveSettings(const std::vector<ParameterSetting>& settings,
                                 PluginInstance& plugin)
{
    ResolvedSettings resolved;
    if (settings.empty())
        return resolved;
    Steinberg::Vst::IEditController* controller = plugin.controller();
    const auto parameters =
        controller ? describeParameters(*controller) : std::vector<ParameterDescription>{};
    for (const ParameterSetting& setting : settings)
    {
        const auto tag = findParameter(parameters, setting.nameOrTag);
        if (!tag)
            throw HostError("--set: the plug-in has no parameter '" + setting.nameOrTag + "'");
        if (setting.valueText.empty())
        {
            resolved.emplace_back(*tag, setting.value);
            continue;
        }
        const auto parameter =
            std::find_if(parameters.begin(), parameters.end(),
                         [&](const ParameterDescription& p) { return p.tag == *tag; });
        if (parameter->valueStrings.empty())
            parseNumber(setting.valueText, "--set " + setting.nameOrTag); // throws as usage
        const auto value = findListValue(*parameter, setting.valueText);
        if (!value)
            throw HostError("--set " + setting.nameOrTag + ": '" + setting.valueText +
                            "' is neither a normalized value nor one of the parameter's values");
        resolved.emplace_back(*tag, *value);
    }
    return resolved;
}

} // namespace vst3host::cli
