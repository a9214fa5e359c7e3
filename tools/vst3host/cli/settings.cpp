/*
 * Turns --set NAME_OR_TAG=VALUE options into pairs of parameter tag and normalized value.
 * parseSettings only splits the text, so it needs no plug-in. resolveSettings then reads the
 * controller's parameters, finds each one by name or tag, and converts its value, which is either
 * a number from 0 to 1 or one of a list parameter's value names. Every failure is a UsageError
 * that says what would have been accepted.
 */
#include "cli/settings.h"

#include "core/descriptions.h"
#include "core/plugininstance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace vst3host::cli
{

namespace
{

// Splits at the first '=', so the value itself may contain '=': "Mix=0.5" gives Mix and 0.5. An
// empty name such as "=0.5" is rejected, but an empty value is not.
ParameterSetting parseSetting(const std::string& text)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError("--set " + text + ": expected NAME_OR_TAG=VALUE");
    return {text.substr(0, equals), text.substr(equals + 1)};
}

// Accepts only text that from_chars reads in full as a finite number. "0.5" passes, while "",
// "0.5x", "inf" and "+0.5" give nullopt, because from_chars does not take a leading '+'.
std::optional<double> number(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

std::string parameterList(const std::vector<ParameterDescription>& parameters)
{
    std::vector<std::string> names;
    for (const ParameterDescription& parameter : parameters)
        names.push_back(parameter.title + " (" + std::to_string(parameter.tag) + ")");
    return joined(names);
}

// What the parameter takes, for a value it does not.
std::string accepted(const ParameterDescription& parameter)
{
    if (parameter.valueStrings.empty())
        return parameter.title + " takes a normalized value, 0 to 1";
    return parameter.title + " takes 0 to 1 or one of its values: " +
           joined(parameter.valueStrings);
}

// A whole number given for a list was most likely meant as the index of one of its values.
std::string asAnIndex(double value, const ParameterDescription& parameter)
{
    const std::vector<std::string>& names = parameter.valueStrings;
    if (value != std::floor(value) || value < 0 || value >= double(names.size()))
        return {};
    return " (value " + std::to_string(int(value)) + " of the list is \"" + names[size_t(value)] +
           "\")";
}

double resolvedValue(const ParameterSetting& setting, const ParameterDescription& parameter)
{
    const std::string what = "--set " + setting.nameOrTag + ": ";
    // Numbers are tried first, so a value text that reads as a number is never looked up as a list
    // name.
    if (const auto value = number(setting.valueText))
    {
        // The range is inclusive: both 0 and 1 are accepted.
        if (*value < 0 || *value > 1)
            throw UsageError(what + setting.valueText + " lies outside the normalized range 0 to 1" +
                             asAnIndex(*value, parameter) + "; " + accepted(parameter));
        return *value;
    }
    if (const auto value = findListValue(parameter, setting.valueText))
        return *value;
    if (parameter.valueStrings.empty())
        throw UsageError(what + "'" + setting.valueText + "' is not a number; " +
                         accepted(parameter));
    throw UsageError(what + "'" + setting.valueText +
                     "' is neither a normalized value nor one of the parameter's values; " +
                     accepted(parameter));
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
    // With no settings the controller is never queried.
    if (settings.empty())
        return resolved;
    Steinberg::Vst::IEditController* controller = plugin.controller();
    const auto parameters =
        controller ? describeParameters(*controller) : std::vector<ParameterDescription>{};
    for (const ParameterSetting& setting : settings)
    {
        const auto tag = findParameter(parameters, setting.nameOrTag);
        if (!tag)
            throw UsageError("--set: the plug-in has no parameter '" + setting.nameOrTag +
                             "'; its parameters: " +
                             (parameters.empty() ? "none" : parameterList(parameters)));
        // Looks up the full description for the matched tag, so the value can be checked against
        // that parameter's list.
        const auto parameter =
            std::find_if(parameters.begin(), parameters.end(),
                         [&](const ParameterDescription& p) { return p.tag == *tag; });
        // Settings keep their command-line order, and a parameter set twice appears twice.
        resolved.emplace_back(*tag, resolvedValue(setting, *parameter));
    }
    return resolved;
}

} // namespace vst3host::cli
